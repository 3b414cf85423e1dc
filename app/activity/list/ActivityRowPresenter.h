#pragma once
// What the card of one workout shows: the kind's symbol and colour, its name (with where it took place for the
// kinds that can be indoors), the start time, one main value with its unit and the date label.
#include "app/activity/ActivityNavigation.h"
#include "app/foundation/Units.h"
#include "app/settings/SettingsFollower.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// The card's texts and look, formatted in the calendar's locale.
struct ActivityRowValues
{
    WorkoutType kind = WorkoutType::other;
    QString symbolName;
    /// "Indoor" or "Outdoor" before the name; empty where it does not matter or is not known.
    QString placeLabel;
    QString kindName;
    /// "7:05 AM".
    QString startTime;
    /// The distance, or the active calories for kinds without a meaningful distance.
    bool showsDistance = false;
    QString valueText;
    QString unitText;
    QString dateLabel;
    QString accessibilityLabel;

    friend bool operator==(const ActivityRowValues&, const ActivityRowValues&) = default;
};

/// Whether the card's main value is the distance: walks, runs, rides, swims, hikes and football, but not a
/// ride known to be indoors.
bool showsDistance(const WorkoutData& workout);
/// Metres as kilometres or miles with exactly two decimals and a point ("1.00"), whatever the locale.
QString rowDistanceText(double meters, UnitSystem units);
/// Whole kilocalories, the fraction dropped ("245"); "—" for a value that is no finite whole number.
QString rowCaloriesText(double kilocalories);
/// "Today", else the weekday, month and day, with the year when it is not the year of `now`.
QString rowDateLabel(const QDateTime& start, const QDateTime& now, const CalendarSettings& calendar);

/// The card of `workout` seen at `now`, with distances in `units`.
ActivityRowValues activityRowValues(const WorkoutData& workout, UnitSystem units, const QDateTime& now,
                                    const CalendarSettings& calendar = Calendar::current());

/// QML's presenter of `ActivityRowView`: reads the `workout` value of a list model row, follows the unit
/// setting and the appearance, and opens the workout through the navigation its view hands it.
class ActivityRowPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// What opens the workout, set by its view; while it has none, nothing opens.
    Q_PROPERTY(vexlo::activity::ActivityNavigation* navigation READ navigation WRITE setNavigation NOTIFY
                   navigationChanged REQUIRED)
    /// A value of `workoutValue`; anything else shows an empty card.
    Q_PROPERTY(QVariant workout READ workout WRITE setWorkout NOTIFY workoutChanged)
    Q_PROPERTY(QString workoutId READ workoutId NOTIFY valuesChanged)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY valuesChanged)
    /// The symbol's glyph in the icon font and how far it is turned, as `Symbol` draws `symbolName`.
    Q_PROPERTY(QString symbolGlyph READ symbolGlyph NOTIFY valuesChanged)
    Q_PROPERTY(int symbolRotation READ symbolRotation NOTIFY valuesChanged)
    Q_PROPERTY(QColor kindColor READ kindColor NOTIFY valuesChanged)
    Q_PROPERTY(QString placeLabel READ placeLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString kindName READ kindName NOTIFY valuesChanged)
    Q_PROPERTY(QString startTime READ startTime NOTIFY valuesChanged)
    Q_PROPERTY(bool showsDistance READ showsDistance NOTIFY valuesChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY valuesChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY valuesChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel NOTIFY valuesChanged)

public:
    explicit ActivityRowPresenter(QObject* parent = nullptr);

    QVariant workout() const { return workoutValue_; }
    void setWorkout(const QVariant& value);

    QString workoutId() const { return workoutId_; }
    QString symbolName() const { return values_.symbolName; }
    QString symbolGlyph() const { return symbolGlyph_; }
    int symbolRotation() const { return symbolRotation_; }
    QColor kindColor() const { return kindColor_; }
    QString placeLabel() const { return values_.placeLabel; }
    QString kindName() const { return values_.kindName; }
    QString startTime() const { return values_.startTime; }
    bool showsDistance() const { return values_.showsDistance; }
    QString valueText() const { return values_.valueText; }
    QString unitText() const { return values_.unitText; }
    QString dateLabel() const { return values_.dateLabel; }
    QString accessibilityLabel() const { return values_.accessibilityLabel; }

    /// The card's tap: opens the workout shown; false while there is none or nothing opens workouts.
    Q_INVOKABLE bool open() const;

    /// The height of a card at the text size `scale`: every card has the same lines, so a grid can place
    /// cards it has not created yet.
    Q_INVOKABLE static qreal cardHeight(qreal scale);
    /// The card's fonts and `cardHeight` at the text size `scale`, {subheadline, caption, value, height}, with the
    /// symbols' glyph boxes and fonts {symbolBox, symbolFont, chevronBox, chevronFont} and the chevron's glyph
    /// {chevron, chevronRotation}: a list measures them once and hands them to all its cards.
    Q_INVOKABLE static QVariantMap cardMetrics(qreal scale);

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    bool dark() const { return dark_; }
    void setDark(bool dark);

    ActivityNavigation* navigation() const { return navigation_; }
    void setNavigation(ActivityNavigation* navigation);

Q_SIGNALS:
    void darkChanged();
    void navigationChanged();
    void settingsChanged();
    void workoutChanged();
    void valuesChanged();

private:
    bool dark_ = false;
    void refresh();

    QVariant workoutValue_;
    std::optional<WorkoutData> workout_;
    QString workoutId_;
    ActivityRowValues values_;
    QColor kindColor_;
    QString symbolGlyph_;
    int symbolRotation_ = 0;
    SettingsFollower settings_;
    QPointer<ActivityNavigation> navigation_;
};

} // namespace vexlo::activity
