#pragma once
// The weather beside a workout's title (countdown and session screens): the thermometer in colours of the
// temperature, the temperature in the user's unit, and the humidity in colours of its percentage.
#include "app/foundation/Units.h"
#include "app/foundation/WeatherSymbols.h"
#include "app/settings/WeatherRecords.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

namespace vexlo {

/// What the weather row shows; `shown` is false without stored weather.
struct WorkoutWeatherRow
{
    Q_GADGET
    QML_VALUE_TYPE(weatherRow)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString temperatureText MEMBER temperatureText)
    Q_PROPERTY(QString temperatureSymbol MEMBER temperatureSymbol)
    Q_PROPERTY(QString temperatureColor MEMBER temperatureColor)
    Q_PROPERTY(QString temperatureSecondaryColor MEMBER temperatureSecondaryColor)
    Q_PROPERTY(bool hasHumidity MEMBER hasHumidity)
    Q_PROPERTY(QString humidityText MEMBER humidityText)
    Q_PROPERTY(QString humidityColor MEMBER humidityColor)
    Q_PROPERTY(QString humiditySecondaryColor MEMBER humiditySecondaryColor)
    Q_PROPERTY(QString accessibleText MEMBER accessibleText)

public:
    bool shown = false;
    QString temperatureText;
    QString temperatureSymbol;
    QString temperatureColor;
    QString temperatureSecondaryColor;
    bool hasHumidity = false;
    QString humidityText;
    QString humidityColor;
    QString humiditySecondaryColor;
    QString accessibleText;

    bool operator==(const WorkoutWeatherRow&) const = default;

    /// The row for the stored weather under the unit settings ("%.0f" and the suffix; "%.0f" and "%").
    static WorkoutWeatherRow of(const std::optional<WeatherData>& weather, UnitSystem units,
                                TemperatureUnit temperatureUnit);
};

} // namespace vexlo

Q_DECLARE_METATYPE(vexlo::WorkoutWeatherRow)
