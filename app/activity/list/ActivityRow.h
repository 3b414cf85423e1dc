#pragma once
// What the card of one workout shows: the kind's symbol and colour, its name (with where it took place for the
// kinds that can be indoors), the start time, one main value with its unit and the date label.
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"

#include <QString>
#include <QVariant>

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

/// The symbol's glyph in the icon font and how far it is turned, as `Symbol` draws a known name; nothing for an
/// unknown one.
struct RowSymbolGlyph
{
    QString text;
    int rotation = 0;
};
RowSymbolGlyph rowSymbolGlyph(const QString& symbolName);

/// The height of a card at the text size `scale`: every card has the same lines, so a grid can place cards it has
/// not created yet.
qreal activityCardHeight(qreal scale);
/// The card's fonts and `activityCardHeight` at the text size `scale`, {subheadline, caption, value, height}, with
/// the symbols' glyph boxes and fonts {symbolBox, symbolFont, chevronBox, chevronFont} and the chevron's glyph
/// {chevron, chevronRotation}: a list measures them once and hands them to all its cards.
QVariantMap activityCardMetrics(qreal scale);

} // namespace vexlo::activity
