#pragma once
// What the detail screen's stats sheet says about a workout outside its sections: the header (kind, place, date,
// weather), the grid of stat cards with their show rules and formats, and the device that recorded it.
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecordingDevice.h"
#include "platform/core/Clock.h"

#include <QList>
#include <QString>

#include <optional>

namespace vexlo::activity {

/// A distance as its value and unit texts: "3.11" and "miles".
struct FormattedDistance
{
    QString value;
    QString unit;

    bool operator==(const FormattedDistance&) const = default;
};

/// Metres as kilometres, or miles for imperial, with two decimals; the unit "km" or "miles".
FormattedDistance formattedDistance(double meters, UnitSystem units);
/// Minutes and seconds per kilometre or mile, both cut ("6:30", "10:27"); "—" without a positive pace.
QString formattedPace(std::optional<double> minutesPerKilometer, UnitSystem units);
/// Whole metres; "—" without a positive gain.
QString formattedElevation(std::optional<double> meters, UnitSystem units = UnitSystem::metric);
/// The count with the locale's grouping ("12,345"); "—" without a count of at least 1.
QString formattedSteps(std::optional<qint64> stepCount);
/// Hours, minutes and seconds abbreviated, zero units left out ("1h 2m 3s").
QString formattedDuration(double seconds);

/// "Wednesday, June 4, 2025" in the locale's order.
QString workoutDateText(const QDateTime& start, const CalendarSettings& calendar = Calendar::current());
/// "7:05 AM" in the locale's hour cycle.
QString workoutTimeText(const QDateTime& start, const CalendarSettings& calendar = Calendar::current());
/// The date and the time joined by the localized "at".
QString workoutDateLine(const QDateTime& start, const CalendarSettings& calendar = Calendar::current());
/// "Indoor" or "Outdoor" for walks, runs, rides, swims and rows whose record knows it; empty otherwise.
QString workoutPlaceLabel(const WorkoutData& workout);

/// One cell of the stats grid; a `hidden` cell keeps its place but shows nothing and is not read aloud.
struct StatCardModel
{
    QString key; ///< "duration", "distance", ... for finding a card
    QString title;
    QString value;
    QString unit;
    QString icon;
    QString colorName; ///< a palette colour by name
    bool hidden = false;

    bool operator==(const StatCardModel&) const = default;
};

/// The grid's cards in order: duration, distance (hidden without a distance), both energies, then the pace,
/// elevation and steps cards where their rules show them.
QList<StatCardModel> statCards(const WorkoutData& workout, std::optional<qint64> stepCount, UnitSystem units);

/// One item of the weather line: a symbol drawn in two palette colours and its text.
struct WeatherItem
{
    QString symbol;
    QString text;
    QString primaryColorName;
    QString secondaryColorName;

    bool operator==(const WeatherItem&) const = default;
};

/// The temperature in °C or °F as the settings choose, with the thermometer and colours of the Celsius value.
std::optional<WeatherItem> temperatureItem(const WorkoutData& workout, TemperatureUnit unit, UnitSystem units);
/// The relative humidity in percent with its colours.
std::optional<WeatherItem> humidityItem(const WorkoutData& workout);

/// "Recorded on Apple Watch Series 9".
QString recordedByText(const WorkoutRecordingDevice& device);

} // namespace vexlo::activity
