#pragma once

#include "app/settings/SettingsFollower.h"
// The streak screen's state: one load of the stored days each time the screen appears, worked out off the GUI
// thread by the streak computations, and everything the screen shows of it.
#include "app/home/streaks/StreakListModels.h"
#include "app/home/streaks/StreakPresenter.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vexlo {

class DataStore;
class SettingsManager;
class Timer;

class StreakModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The store the days come from and the settings the palette and the grid follow, set by the view.
    Q_PROPERTY(QObject* dataStore READ dataStoreObject WRITE setDataStoreObject NOTIFY sourcesChanged REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY sourcesChanged REQUIRED)
    /// True until the first load has answered; the screen shows its figures from then on.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

    Q_PROPERTY(qint64 streakCount READ streakCount NOTIFY valuesChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY valuesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY valuesChanged)
    Q_PROPERTY(QString averageText READ averageText NOTIFY valuesChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY valuesChanged)
    /// The tier the streak reached, whose colours the hero laurels take; -1 below the first tier (grey laurels).
    Q_PROPERTY(int laurelTier READ laurelTier NOTIFY valuesChanged)

    /// The today card's form: once a load finds today's goal done it stays completed while the screen lives.
    Q_PROPERTY(bool showCompletedState READ showCompletedState NOTIFY showCompletedStateChanged)
    /// Turns true shortly after the first load, which lets the progress bar grow from empty.
    Q_PROPERTY(bool animateProgress READ animateProgress NOTIFY animateProgressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY valuesChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY valuesChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY valuesChanged)
    Q_PROPERTY(QString completedTitle READ completedTitle NOTIFY valuesChanged)
    Q_PROPERTY(QString completedSubtitle READ completedSubtitle NOTIFY valuesChanged)

    Q_PROPERTY(QColor inProgressColor READ inProgressColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor completedColor READ completedColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor restDayColor READ restDayColor NOTIFY paletteChanged)
    Q_PROPERTY(QList<QColor> legendColors READ legendColors NOTIFY paletteChanged)

    Q_PROPERTY(vexlo::StreakHeatmapModel* heatmap READ heatmap CONSTANT)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY weekdaySymbolsChanged)
    /// The stored record of the tapped day, while a day with a record is selected.
    Q_PROPERTY(bool hasSelectedRecord READ hasSelectedRecord NOTIFY selectionChanged)
    Q_PROPERTY(vexlo::streak::DayRecordRow selectedRecord READ selectedRecord NOTIFY selectionChanged)

    Q_PROPERTY(bool hasNextMilestone READ hasNextMilestone NOTIFY valuesChanged)
    Q_PROPERTY(int nextTier READ nextTier NOTIFY valuesChanged)
    Q_PROPERTY(QString nextMilestoneTitle READ nextMilestoneTitle NOTIFY valuesChanged)
    Q_PROPERTY(QString nextMilestoneSubtitle READ nextMilestoneSubtitle NOTIFY valuesChanged)
    Q_PROPERTY(vexlo::StreakMilestoneModel* milestones READ milestones CONSTANT)

    Q_PROPERTY(bool showsPersonalBest READ showsPersonalBest NOTIFY valuesChanged)
    Q_PROPERTY(QString personalBestPrefix READ personalBestPrefix NOTIFY valuesChanged)
    Q_PROPERTY(QString personalBestDays READ personalBestDays NOTIFY valuesChanged)
    Q_PROPERTY(QString personalBestRange READ personalBestRange NOTIFY valuesChanged)

    /// The rules sheet is shown; the footer link sets it, the sheet's closing clears it.
    Q_PROPERTY(bool showsRules READ showsRules WRITE setShowsRules NOTIFY showsRulesChanged)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString averageLabel READ averageLabel CONSTANT)
    Q_PROPERTY(QString totalLabel READ totalLabel CONSTANT)
    Q_PROPERTY(QString heatmapTitle READ heatmapTitle CONSTANT)
    Q_PROPERTY(QString legendLow READ legendLow CONSTANT)
    Q_PROPERTY(QString legendHigh READ legendHigh CONSTANT)
    Q_PROPERTY(QString milestonesTitle READ milestonesTitle CONSTANT)
    Q_PROPERTY(QString rulesLinkText READ rulesLinkText CONSTANT)
    Q_PROPERTY(QString todayBadgeText READ todayBadgeText CONSTANT)
    Q_PROPERTY(QString stepsUnitText READ stepsUnitText CONSTANT)
    Q_PROPERTY(QString caloriesUnitText READ caloriesUnitText CONSTANT)

public:
    /// Loads nothing until its view hands in the store.
    explicit StreakModel(QObject* parent = nullptr);
    StreakModel(DataStore& store, SettingsManager& settings, QObject* parent = nullptr);
    ~StreakModel() override;

    QObject* dataStoreObject() const;
    void setDataStoreObject(QObject* store);
    QObject* settingsObject() const;
    void setSettingsObject(QObject* settings);

    /// The screen appeared: loads the stored days again. An answer of an earlier load that arrives later is
    /// dropped, as is every answer once the model is gone.
    Q_INVOKABLE void appeared();
    /// The pool the load runs on: the global one unless a test gives its own (which must outlive the loads).
    void setThreadPool(QThreadPool* pool) { pool_ = pool; }
    /// A tap on a grid cell: selects its day, or clears the selection when it was the selected day.
    Q_INVOKABLE void tapCell(int row);

    bool loading() const { return !loaded_; }
    /// The last load's figures.
    const StreakSummary& summary() const { return summary_; }
    /// The selected day (an invalid date: none).
    QDate selectedDate() const { return selected_; }

    qint64 streakCount() const { return headline_.count; }
    int laurelTier() const;
    QString countText() const { return headline_.countText; }
    QString subtitle() const { return headline_.subtitle; }
    QString averageText() const { return headline_.averageText; }
    QString totalText() const { return headline_.totalText; }
    bool showCompletedState() const { return showCompletedState_; }
    bool animateProgress() const { return animateProgress_; }
    double progress() const { return headline_.progress; }
    QString remainingText() const { return headline_.remainingText; }
    QString progressText() const { return headline_.progressText; }
    QString completedTitle() const { return headline_.completedTitle; }
    QString completedSubtitle() const { return headline_.completedSubtitle; }

    QColor inProgressColor() const { return palette_.inProgress; }
    QColor completedColor() const { return palette_.completed; }
    QColor restDayColor() const { return palette_.restDay; }
    QList<QColor> legendColors() const;

    StreakHeatmapModel* heatmap() { return &heatmap_; }
    QStringList weekdaySymbols() const { return weekdaySymbols_; }
    bool hasSelectedRecord() const { return selectedRecord_.has_value(); }
    streak::DayRecordRow selectedRecord() const { return selectedRecord_.value_or(streak::DayRecordRow{}); }

    bool hasNextMilestone() const { return next_.has_value(); }
    int nextTier() const { return next_ ? BadgeTiers::rawValue(next_->tier) : -1; }
    QString nextMilestoneTitle() const { return next_ ? next_->title : QString(); }
    QString nextMilestoneSubtitle() const { return next_ ? next_->subtitle : QString(); }
    StreakMilestoneModel* milestones() { return &milestones_; }

    bool showsPersonalBest() const { return best_.has_value(); }
    QString personalBestPrefix() const { return best_ ? best_->prefix : QString(); }
    QString personalBestDays() const { return best_ ? best_->days : QString(); }
    QString personalBestRange() const { return best_ ? best_->range : QString(); }

    bool showsRules() const { return showsRules_; }
    void setShowsRules(bool shown);

    static QString title();
    static QString averageLabel();
    static QString totalLabel();
    static QString heatmapTitle();
    static QString legendLow();
    static QString legendHigh();
    static QString milestonesTitle();
    static QString rulesLinkText();
    static QString todayBadgeText();
    static QString stepsUnitText();
    static QString caloriesUnitText();

Q_SIGNALS:
    void sourcesChanged();
    void loadingChanged();
    void valuesChanged();
    void showCompletedStateChanged();
    void animateProgressChanged();
    void paletteChanged();
    void weekdaySymbolsChanged();
    void selectionChanged();
    void showsRulesChanged();
    /// A load finished (tests wait on it).
    void loaded();
    /// The review manager chose to ask for a store rating after a streak milestone.
    void reviewRequested();

private:
    void apply(StreakSummary summary, QList<StepDailyRecord> records, StepStreak::Rules rules);
    void relayGrid();
    void refreshPalette();
    void refreshSelectedRecord(bool selectionMoved = false);

    QPointer<DataStore> store_;
    SettingsFollower colorSettings_;
    SettingsFollower weekSettings_;
    QThreadPool* pool_ = QThreadPool::globalInstance();
    quint64 generation_ = 0;
    bool loaded_ = false;

    StreakSummary summary_;
    QList<StepDailyRecord> records_;
    StepStreak::Rules rules_;

    streak::StreakHeadline headline_;
    std::optional<streak::NextMilestone> next_;
    std::optional<streak::PersonalBest> best_;
    streak::StreakPalette palette_;
    QStringList weekdaySymbols_;

    bool showCompletedState_ = false;
    bool animateProgress_ = false;
    bool showsRules_ = false;
    QDate selected_;
    std::optional<streak::DayRecordRow> selectedRecord_;

    StreakHeatmapModel heatmap_;
    StreakMilestoneModel milestones_;
    std::unique_ptr<Timer> growTimer_;
};

} // namespace vexlo
