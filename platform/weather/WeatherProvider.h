#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::weather {

/// The weather now at one place, in the units the phone platform's weather service gives.
struct CurrentWeather
{
    double temperatureCelsius = 0;
    /// Relative humidity in percent, from 0 to 100 (65 for 65 %), the one unit the app keeps it in.
    double humidity = 0;
    /// The condition's raw identifier ("clear", "partlyCloudy", "rain" ...).
    QString condition;
    /// The condition as a person reads it ("Partly Cloudy").
    QString conditionDescription;
    QDateTime date;
    bool operator==(const CurrentWeather&) const = default;
};

/// Either the weather or why there is none.
struct WeatherResult
{
    std::optional<CurrentWeather> weather;
    QString error;
};

/// The weather service the app asks for the current weather.
class WeatherProvider
{
public:
    using Completion = std::function<void(WeatherResult)>;
    virtual ~WeatherProvider() = default;
    /// Calls `completion` later on the GUI thread, once.
    virtual void currentWeather(double latitude, double longitude, Completion completion) = 0;
};

/// The page of the forecast service's data licence, which the weather credit links to. Fixed, whatever base
/// address the setting names: mirrors serve the same service's data under the same licence.
QUrl legalAttributionAddress();

/// The condition identifier and description for a WMO weather code as forecast services report it.
std::pair<QString, QString> conditionForWmoCode(int code);

/// A keyless public forecast service that answers in Open-Meteo's forecast format. Its base address is the
/// "weatherServiceBaseAddress" setting of the standard defaults, empty by default: then every request fails
/// at once without touching the network, so the app runs offline. Only https addresses are used (plain http
/// only to this machine, for tests and local mirrors).
class OpenMeteoWeatherProvider final : public QObject, public WeatherProvider
{
    Q_OBJECT
public:
    OpenMeteoWeatherProvider(QUrl baseAddress, QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);

    /// A provider with the address of the "weatherServiceBaseAddress" setting of `settings` (a refused address is
    /// logged and the default used).
    static std::unique_ptr<OpenMeteoWeatherProvider> fromSettings(const DefaultsSuite& settings);
    /// The address that would be used for `text`, or an empty URL (with `error` set) when it is refused.
    static QUrl acceptedBaseAddress(const QString& text, QString* error = nullptr);

    void setBaseAddress(QUrl baseAddress);
    QUrl baseAddress() const { return baseAddress_; }

    void currentWeather(double latitude, double longitude, Completion completion) override;

    /// Reads one answer of the service; exposed for tests.
    static WeatherResult parse(const QByteArray& body);

private:
    QUrl baseAddress_;
    QNetworkAccessManager* network_;
};

} // namespace vexlo::weather
