#include "app/foundation/WeatherSymbols.h"

namespace vexlo {

QString temperatureSymbolName(double celsius)
{
    if (celsius < 10)
        return QStringLiteral("thermometer.low");
    if (celsius < 32)
        return QStringLiteral("thermometer.medium");
    return QStringLiteral("thermometer.high");
}

std::pair<QString, QString> temperaturePalette(double celsius)
{
    if (celsius < 0)
        return {QStringLiteral("blue"), QStringLiteral("indigo")};
    if (celsius < 10)
        return {QStringLiteral("teal"), QStringLiteral("blue")};
    if (celsius < 20)
        return {QStringLiteral("green"), QStringLiteral("teal")};
    if (celsius < 28)
        return {QStringLiteral("yellow"), QStringLiteral("green")};
    if (celsius < 35)
        return {QStringLiteral("orange"), QStringLiteral("yellow")};
    return {QStringLiteral("red"), QStringLiteral("orange")};
}

std::pair<QString, QString> humidityPalette(double percent)
{
    if (percent < 30)
        return {QStringLiteral("yellow"), QStringLiteral("orange")};
    if (percent < 45)
        return {QStringLiteral("green"), QStringLiteral("teal")};
    if (percent < 60)
        return {QStringLiteral("teal"), QStringLiteral("cyan")};
    if (percent < 80)
        return {QStringLiteral("blue"), QStringLiteral("teal")};
    return {QStringLiteral("indigo"), QStringLiteral("blue")};
}

} // namespace vexlo
