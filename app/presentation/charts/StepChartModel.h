#pragma once
// What the week and month step charts share: bars from day records, the bound date selection, the goal in force
// and the theme colours from the settings, per-bar fill, opacity and outline, and the tap rules.
#include "app/foundation/DayCalendar.h"
#include "app/presentation/charts/StepChartPresenter.h"
#include "app/presentation/charts/StepsChartInteraction.h"
#include "app/steps/StepDailyRecord.h"
#include "platform/ui/charts/ChartProxy.h"
#include "platform/ui/charts/ChartSeries.h"

#include "platform/ui/Services.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::presentation {

/// One bar of a step chart.
struct StepChartBar
{
    /// The bar's x value and identity: the day of month (month chart) or the position (week chart), as text.
    QString id;
    /// The day of month as text, what the x axis shows.
    QString day;
    qint64 steps = 0;
    /// None for a day of the month without a record.
    std::optional<QDateTime> date;

    bool operator==(const StepChartBar&) const = default;
};

/// A list of bars for the chart's bar marks. The view binds `stepRecords`, `chartDateSelection` and
/// `interaction`, sends taps to `tap`, and writes the selection its caller owns from
/// `chartDateSelectionEdited` (the selection shown follows the bound value, not the tap).
class StepChartModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    /// What plays the feedback (the view hands in the `Haptics` singleton); while none is set there is none.
    Q_PROPERTY(vexlo::ui::Haptics* haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged REQUIRED)
    /// The settings whose goal and colour changes redraw it (a SettingsManager), set by its view; none draws with
    /// the settings as they were when it was made.
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsManagerChanged REQUIRED)
    /// A list of StepDailyRecord as the data store hands it out; anything else reads as no records. A QVariant:
    /// the chart views hand it through a `var` that starts as an empty script array.
    Q_PROPERTY(QVariant stepRecords READ stepRecordsVariant WRITE setStepRecordsVariant NOTIFY stepRecordsChanged)
    /// The caller's selected day: a Date, or undefined (a QVariant for that).
    Q_PROPERTY(QVariant chartDateSelection READ chartDateSelectionVariant WRITE setChartDateSelectionVariant NOTIFY
                   chartDateSelectionChanged)
    Q_PROPERTY(vexlo::presentation::StepsChartInteraction* interaction READ interaction WRITE setInteraction NOTIFY
                   interactionChanged)
    /// The id of the selected bar, "" when none is selected.
    Q_PROPERTY(QString selectedBarId READ selectedBarIdText NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The bars as the Chart item takes them (x: the id, y: the steps, colour and opacity), in drawing order.
    Q_PROPERTY(QList<vexlo::ui::ChartBar> chartBars READ chartBars NOTIFY chartBarsChanged)
    /// The selected bar's x value for the Chart's outline: its id, or null when none is selected (a QVariant,
    /// as the Chart takes it).
    Q_PROPERTY(QVariant selectedX READ selectedX NOTIFY selectionChanged)
    Q_PROPERTY(QColor inProgressColor READ inProgressColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor completedColor READ completedColor NOTIFY colorsChanged)
    /// The y domain and mark stride of `stepCountScale` for the tallest bar.
    Q_PROPERTY(vexlo::ui::ChartDomain yDomain READ yDomain NOTIFY chartBarsChanged)
    Q_PROPERTY(qreal yStride READ yStride NOTIFY chartBarsChanged)
    /// The day the keys move from while no bar is selected or picked (the screen's date: a Date, or undefined
    /// for the latest bar); a QVariant for that.
    Q_PROPERTY(QVariant currentDate READ currentDateVariant WRITE setCurrentDateVariant NOTIFY currentDateChanged)
    /// What a screen reader says for the chart: the selected day and its steps, or what the chart shows.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY chartBarsChanged)

public:
    ui::Haptics* haptics() const { return haptics_; }
    void setHaptics(ui::Haptics* haptics)
    {
        if (haptics == haptics_)
            return;
        haptics_ = haptics;
        Q_EMIT hapticsChanged();
    }
    enum Role {
        IdRole = Qt::UserRole + 1,
        DayRole,
        StepsRole,
        DateRole,
        GoalReachedRole,
        ColorRole,
        OpacityRole,
        OutlineOpacityRole,
    };
    Q_ENUM(Role)

    explicit StepChartModel(QObject* parent = nullptr);

    QObject* settingsObject() const { return follower_.manager(); }
    void setSettingsObject(QObject* settings);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<StepDailyRecord>& stepRecords() const { return records_; }
    void setStepRecords(const QList<StepDailyRecord>& records);
    QVariant stepRecordsVariant() const { return QVariant::fromValue(records_); }
    void setStepRecordsVariant(const QVariant& records) { setStepRecords(records.value<QList<StepDailyRecord>>()); }
    std::optional<QDateTime> chartDateSelection() const { return chartDateSelection_; }
    void setChartDateSelection(const std::optional<QDateTime>& date);
    QVariant chartDateSelectionVariant() const { return dateVariant(chartDateSelection_); }
    void setChartDateSelectionVariant(const QVariant& date) { setChartDateSelection(optionalDate(date)); }
    StepsChartInteraction* interaction() const { return interaction_; }
    void setInteraction(StepsChartInteraction* interaction);

    const QList<StepChartBar>& bars() const { return bars_; }
    int count() const { return static_cast<int>(bars_.size()); }
    const std::optional<QString>& selectedBarId() const { return selectedId_; }
    QString selectedBarIdText() const { return selectedId_.value_or(QString()); }
    QVariant selectedX() const { return selectedId_ ? QVariant(*selectedId_) : QVariant::fromValue(nullptr); }
    QList<ui::ChartBar> chartBars() const;
    StepCountScale yScale() const;
    ui::ChartDomain yDomain() const { return {0.0, yScale().upper}; }
    qreal yStride() const { return yScale().stride; }
    QColor inProgressColor() const { return settings_.inProgress; }
    QColor completedColor() const { return settings_.completed; }

    /// Whether a bar's day reached the goal in force that day; a bar without a date never did.
    bool isGoalReached(const StepChartBar& bar) const;
    QColor barColor(const StepChartBar& bar) const;
    /// 1 with no selection and for the selected bar, 0.3 for the others.
    double barOpacity(const StepChartBar& bar) const;
    /// 1 for the selected bar's outline, 0 for the others.
    double outlineOpacity(const StepChartBar& bar) const;

    /// The x label of an axis value (a category's text); "" for a value without a label.
    Q_INVOKABLE virtual QString xLabel(const QVariant& value) const = 0;
    /// Whether the x label of the value is the selected day's.
    Q_INVOKABLE virtual bool isXLabelBold(const QVariant& value) const = 0;
    /// The x label as the Chart's axis takes it: its text, bold for the selected day, at least 20 points wide;
    /// an empty text for none.
    Q_INVOKABLE vexlo::ui::ChartAxisLabel xAxisLabel(const QVariant& value) const;
    /// The shared step-count y label ("5K"; "0" below 1000).
    Q_INVOKABLE QString yLabel(double value) const { return stepCountAxisLabel(value); }

    /// A tap at `position` in the chart's coordinates: PickDay plays the selection haptic and reports the day or
    /// the background tap; SelectBar asks for the tapped bar's day to be selected, or for none when the tapped
    /// bar is the selected one.
    void tap(QPointF position, const ui::ChartProxy& chart);
    /// The same for the chart item of the view, which implements the chart proxy; nothing for another object.
    Q_INVOKABLE void tap(qreal x, qreal y, QObject* chart);

    /// The keys of the focused chart: Left and Right pick the day before or after, Page Up and Page Down a week
    /// back or on, Home and End the first or the latest day, as a tap on its bar would (counted from the picked or
    /// selected day, else from `currentDate`; from none, back starts at the latest and on at the first); Space and
    /// Return press the chart (`press`). False for a key it leaves to its screen.
    Q_INVOKABLE bool keyPressed(int key);
    /// The day `delta` days on (back when negative) among the bars, stopping at the first and the latest.
    void stepSelection(int delta);
    /// Space and Return: PickDay reports a background tap (the range picker); SelectBar drops the selection, or
    /// selects the latest bar when there is none.
    void press();

    std::optional<QDateTime> currentDate() const { return currentDate_; }
    void setCurrentDate(const std::optional<QDateTime>& date);
    QVariant currentDateVariant() const { return dateVariant(currentDate_); }
    void setCurrentDateVariant(const QVariant& date) { setCurrentDate(optionalDate(date)); }
    QString accessibleName() const;

    /// Reads the goal log, the current goal and the colour theme anew; the model does so itself when they change.
    void reloadSettings();

Q_SIGNALS:
    void hapticsChanged();
    void settingsManagerChanged();
    void stepRecordsChanged();
    void chartDateSelectionChanged();
    void interactionChanged();
    void selectionChanged();
    void countChanged();
    void colorsChanged();
    void chartBarsChanged();
    void currentDateChanged();
    /// The chart asks its caller to set the bound selection to `date` (a Date, or undefined).
    void chartDateSelectionEdited(const QVariant& date);

protected:
    /// The bars for `records`, in drawing order.
    virtual QList<StepChartBar> buildBars(const QList<StepDailyRecord>& records, const DayCalendar& calendar) const = 0;
    /// The id of the selection for the first record (at `index`) on the target day.
    virtual QString selectionIdFor(qsizetype index, const StepDailyRecord& record,
                                   const DayCalendar& calendar) const = 0;
    /// The bar under a tap: its id and its day; none when the tap hits no bar.
    struct TappedBar
    {
        QString id;
        QDateTime date;
    };
    virtual std::optional<TappedBar> barAt(QPointF position, const ui::ChartProxy& chart, bool checkHeight,
                                           const DayCalendar& calendar) const = 0;

    /// Rebuilds the bars and syncs the selection; subclasses call it when an input of theirs changes.
    void rebuild();

private:
    QPointer<ui::Haptics> haptics_;
    void syncSelection();
    void refreshLooks();
    /// The records' days up to today, one a day, oldest first: the keys never pick a day to come.
    QList<QDateTime> days() const;
    /// The day the keys start from: the picked or selected one, else `currentDate`.
    std::optional<QDateTime> keyDay() const;
    /// Picks `day` as a tap on its bar would.
    void pick(const QDateTime& day);

    QList<StepDailyRecord> records_;
    std::optional<QDateTime> chartDateSelection_;
    QPointer<StepsChartInteraction> interaction_;
    QList<StepChartBar> bars_;
    std::optional<QString> selectedId_;
    std::optional<QDateTime> currentDate_;
    StepChartSettings settings_;
    SettingsFollower follower_;
};

/// The bars of one month: the recorded days first, in record order, then the days of `allDays` that have no
/// record, in that order, at zero steps.
class MonthlyStepsChartModel : public vexlo::presentation::StepChartModel
{
    Q_OBJECT
    QML_ELEMENT
    /// Day labels that always get a bar; callers pass "1" to "31".
    Q_PROPERTY(QStringList allDays READ allDays WRITE setAllDays NOTIFY allDaysChanged)

public:
    explicit MonthlyStepsChartModel(QObject* parent = nullptr) : StepChartModel(parent) {}

    const QStringList& allDays() const { return allDays_; }
    void setAllDays(const QStringList& days);

    /// Shown for 1 and the multiples of 5 only: the value's own text.
    QString xLabel(const QVariant& value) const override;
    bool isXLabelBold(const QVariant& value) const override;

Q_SIGNALS:
    void allDaysChanged();

protected:
    QList<StepChartBar> buildBars(const QList<StepDailyRecord>& records, const DayCalendar& calendar) const override;
    QString selectionIdFor(qsizetype index, const StepDailyRecord& record, const DayCalendar& calendar) const override;
    std::optional<TappedBar> barAt(QPointF position, const ui::ChartProxy& chart, bool checkHeight,
                                   const DayCalendar& calendar) const override;

private:
    QStringList allDays_;
};

/// One bar per record, identified by its position; the axis shows each bar's day of month.
class WeeklyStepsChartModel : public vexlo::presentation::StepChartModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WeeklyStepsChartModel(QObject* parent = nullptr) : StepChartModel(parent) {}

    /// The day of month of the bar at the position the value names; "" for other values.
    QString xLabel(const QVariant& value) const override;
    bool isXLabelBold(const QVariant& value) const override;

protected:
    QList<StepChartBar> buildBars(const QList<StepDailyRecord>& records, const DayCalendar& calendar) const override;
    QString selectionIdFor(qsizetype index, const StepDailyRecord& record, const DayCalendar& calendar) const override;
    std::optional<TappedBar> barAt(QPointF position, const ui::ChartProxy& chart, bool checkHeight,
                                   const DayCalendar& calendar) const override;
};

} // namespace vexlo::presentation
