#pragma once
// The symbols and colours a temperature and a humidity are drawn in, wherever a workout shows its weather.
#include <QString>

#include <utility>

namespace vexlo {

/// "thermometer.low" below 10 °C, "thermometer.medium" below 32 °C, "thermometer.high" from 32 °C.
QString temperatureSymbolName(double celsius);
/// The thermometer's two colours (colour names of `Colors`), primary first.
std::pair<QString, QString> temperaturePalette(double celsius);
/// The humidity drop's two colours for a percentage.
std::pair<QString, QString> humidityPalette(double percent);

} // namespace vexlo
