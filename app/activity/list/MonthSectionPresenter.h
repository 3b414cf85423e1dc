#pragma once
// QML's side of a month section: the month's title, the kinds row and the totals line of its workouts, and the
// pinned offset of the split layout's header column.
#include "app/activity/list/MonthSummary.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// One kind of the kinds row: its symbol in its colour, and the count after it.
struct MonthKindEntry
{
    Q_GADGET
    QML_VALUE_TYPE(monthKindEntry)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString countText MEMBER countText)

public:
    QString icon;
    QColor color;
    QString countText;

    bool operator==(const MonthKindEntry&) const = default;
};

/// Follows a WorkoutListModel: calls `changed` whenever its list is replaced, and forgets a model that goes.
class WorkoutListWatch
{
public:
    void watch(QObject* owner, WorkoutListModel* model, const std::function<void()>& changed);
    WorkoutListModel* model() const { return model_; }
    QList<WorkoutData> workouts() const { return model_ ? model_->workouts() : QList<WorkoutData>(); }

private:
    QPointer<WorkoutListModel> model_;
    QList<QMetaObject::Connection> connections_;
};

/// The month's title and the header column's pinned offset.
class MonthSectionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// An instant inside the month shown.
    Q_PROPERTY(QDateTime monthDate READ monthDate WRITE setMonthDate NOTIFY monthDateChanged)
    /// "March 2025".
    Q_PROPERTY(QString title READ title NOTIFY monthDateChanged)

public:
    using QObject::QObject;

    QDateTime monthDate() const { return monthDate_; }
    void setMonthDate(const QDateTime& value);
    QString title() const { return title_; }

    /// `stickyHeaderOffset` for QML.
    Q_INVOKABLE static double headerOffset(bool isSplit, double sectionHeight, double columnHeight, double columnTop)
    {
        return stickyHeaderOffset(isSplit, sectionHeight, columnHeight, columnTop);
    }

Q_SIGNALS:
    void monthDateChanged();

private:
    QDateTime monthDate_;
    QString title_;
};

/// The kinds row and the totals line of one month's workouts, in the unit setting and the appearance in force.
class MonthSummaryPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(vexlo::activity::WorkoutListModel* workouts READ workouts WRITE setWorkouts NOTIFY workoutsChanged)
    /// The totals on two lines: the counts, then time, energy and distance.
    Q_PROPERTY(bool isStacked READ isStacked WRITE setIsStacked NOTIFY isStackedChanged)
    /// The kinds row, one entry a kind in order.
    Q_PROPERTY(QList<vexlo::activity::MonthKindEntry> kinds READ kinds NOTIFY kindsChanged)
    Q_PROPERTY(QString accessibilitySummary READ accessibilitySummary NOTIFY kindsChanged)
    Q_PROPERTY(QStringList lines READ lines NOTIFY linesChanged)

public:
    explicit MonthSummaryPresenter(QObject* parent = nullptr);

    WorkoutListModel* workouts() const { return watch_.model(); }
    void setWorkouts(WorkoutListModel* model);
    bool isStacked() const { return isStacked_; }
    void setIsStacked(bool value);

    QList<MonthKindEntry> kinds() const { return kinds_; }
    QString accessibilitySummary() const { return accessibilitySummary_; }
    QStringList lines() const { return lines_; }

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    bool dark() const { return dark_; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged();
    void settingsChanged();
    void workoutsChanged();
    void isStackedChanged();
    void kindsChanged();
    void linesChanged();

private:
    bool dark_ = false;
    void refreshKinds();
    void refreshLines();

    WorkoutListWatch watch_;
    bool isStacked_ = false;
    QList<MonthKindEntry> kinds_;
    QString accessibilitySummary_;
    QStringList lines_;
    SettingsFollower settings_;
};

} // namespace vexlo::activity
