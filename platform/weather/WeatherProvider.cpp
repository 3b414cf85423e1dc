/*
 * Fetches the current temperature, humidity and condition for a position from an HTTP forecast
 * service and turns the JSON answer into a WeatherResult. The service address is vetted when the
 * settings are read and again before a request, and an empty URL from that check means nothing is
 * sent. A request's finished handler hands a 200 answer to the parser, which maps the numeric
 * weather code to an identifier and a readable text. Refused addresses, bad positions, transport
 * errors and unusable answers come back as a result without weather but with an error text.
 */
#include "platform/weather/WeatherProvider.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <cmath>

namespace vexlo::weather {
namespace {

const auto tag = u"Weather";
constexpr int timeoutMs = 15000;

// Refusals found before any request go through the dispatcher, so currentWeather returns before
// the completion runs, just as it does when the network is asked. An empty completion is allowed
// and ignored.
void answerLater(const WeatherProvider::Completion& completion, WeatherResult result)
{
    MainThread::dispatch([completion, result = std::move(result)] {
        if (completion)
            completion(result);
    });
}

WeatherResult failure(const QString& error)
{
    return {std::nullopt, error};
}

} // namespace

QUrl legalAttributionAddress()
{
    return QUrl(QStringLiteral("https://open-meteo.com/en/licence"));
}

// Several codes share one condition: 61, 63, 80 and 81 give "rain", while 65 and 82 give
// "heavyRain". A code with no case, such as 4, gives "unknown" instead of failing, so the
// temperature and humidity of that answer are still used.
std::pair<QString, QString> conditionForWmoCode(int code)
{
    switch (code) {
    case 0:
        return {QStringLiteral("clear"), QStringLiteral("Clear")};
    case 1:
        return {QStringLiteral("mostlyClear"), QStringLiteral("Mostly Clear")};
    case 2:
        return {QStringLiteral("partlyCloudy"), QStringLiteral("Partly Cloudy")};
    case 3:
        return {QStringLiteral("cloudy"), QStringLiteral("Cloudy")};
    case 45:
    case 48:
        return {QStringLiteral("foggy"), QStringLiteral("Foggy")};
    case 51:
    case 53:
    case 55:
        return {QStringLiteral("drizzle"), QStringLiteral("Drizzle")};
    case 56:
    case 57:
        return {QStringLiteral("freezingDrizzle"), QStringLiteral("Freezing Drizzle")};
    case 61:
    case 63:
    case 80:
    case 81:
        return {QStringLiteral("rain"), QStringLiteral("Rain")};
    case 65:
    case 82:
        return {QStringLiteral("heavyRain"), QStringLiteral("Heavy Rain")};
    case 66:
    case 67:
        return {QStringLiteral("freezingRain"), QStringLiteral("Freezing Rain")};
    case 71:
    case 73:
        return {QStringLiteral("snow"), QStringLiteral("Snow")};
    case 75:
    case 86:
        return {QStringLiteral("heavySnow"), QStringLiteral("Heavy Snow")};
    case 77:
    case 85:
        return {QStringLiteral("flurries"), QStringLiteral("Flurries")};
    case 95:
    case 96:
        return {QStringLiteral("thunderstorms"), QStringLiteral("Thunderstorms")};
    case 99:
        return {QStringLiteral("hail"), QStringLiteral("Hail")};
    default:
        return {QStringLiteral("unknown"), QStringLiteral("Unknown")};
    }
}

// The address is stored unchecked, because currentWeather vets it. A manager passed in stays the
// caller's and must outlive this object's requests; with null, one is created as a child and is
// deleted with the provider.
OpenMeteoWeatherProvider::OpenMeteoWeatherProvider(QUrl baseAddress, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), baseAddress_(std::move(baseAddress)),
      network_(network ? network : new QNetworkAccessManager(this))
{
}

std::unique_ptr<OpenMeteoWeatherProvider> OpenMeteoWeatherProvider::fromSettings(const DefaultsSuite& settings)
{
    const QString setting = settings.stringValue(QStringLiteral("weatherServiceBaseAddress")).value_or(QString());
    QString error;
    const QUrl address = acceptedBaseAddress(setting, &error);
    // An empty setting is the normal offline state and is not logged; only an address that was set
    // and refused is. Either way the provider is built, with an empty URL that makes its requests
    // fail early.
    if (!setting.isEmpty() && address.isEmpty())
        Log::line(tag, error);
    return std::make_unique<OpenMeteoWeatherProvider>(address);
}

QUrl OpenMeteoWeatherProvider::acceptedBaseAddress(const QString& text, QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return QUrl();
    };
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("Weather is off: no weather service address is set."));
    // The address may carry a user name, a password or a key in its query: the messages name it without them.
    QUrl url(text.trimmed(), QUrl::StrictMode);
    // Text without a scheme, such as a bare host name, can parse as a valid relative URL whose
    // host is empty, so validity alone is not enough.
    if (!url.isValid() || url.host().isEmpty()) {
        // A strict parse that fails leaves nothing to show, so the text is parsed again
        // tolerantly, for the message only.
        const QString shown = Log::address(QUrl(text.trimmed(), QUrl::TolerantMode));
        return refuse(shown.isEmpty()
                          ? QStringLiteral("The weather service address is not a valid address.")
                          : QStringLiteral("The weather service address is not a valid address: %1").arg(shown));
    }
    // QHostAddress understands numeric addresses and does not look names up, so "localhost" needs
    // its own comparison.
    const bool loopback = QHostAddress(url.host()).isLoopback() || url.host() == QLatin1String("localhost");
    if (url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && loopback))
        return url;
    return refuse(QStringLiteral("The weather service address must use https: %1").arg(Log::address(url)));
}

// Takes effect with the next currentWeather call; a request already under way keeps the URL it was
// built with.
void OpenMeteoWeatherProvider::setBaseAddress(QUrl baseAddress)
{
    baseAddress_ = std::move(baseAddress);
}

void OpenMeteoWeatherProvider::currentWeather(double latitude, double longitude, Completion completion)
{
    QString error;
    // Checked here because the constructor and setBaseAddress accept any URL, including the empty
    // one that stands for weather being off.
    const QUrl base = acceptedBaseAddress(baseAddress_.toString(), &error);
    if (base.isEmpty()) {
        answerLater(completion, failure(error));
        return;
    }
    // The finite test is needed because comparisons with NaN are false, so NaN would pass the
    // range tests. The limits themselves, 90 and 180, are accepted.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180) {
        answerLater(completion, failure(QStringLiteral("No weather for an invalid position.")));
        return;
    }
    QUrl url = base;
    // Keeps a path prefix and avoids a double slash: "/mirror" and "/mirror/" both become
    // "/mirror/v1/forecast", and an empty path becomes "/v1/forecast".
    url.setPath(base.path().endsWith(u'/') ? base.path() + QStringLiteral("v1/forecast")
                                           : base.path() + QStringLiteral("/v1/forecast"));
    QUrlQuery query;
    // Fixed notation keeps small values out of exponent form: 0.00001 is sent as "0.00001", not
    // "1e-05".
    query.addQueryItem(QStringLiteral("latitude"), QString::number(latitude, 'f', 5));
    query.addQueryItem(QStringLiteral("longitude"), QString::number(longitude, 'f', 5));
    query.addQueryItem(QStringLiteral("current"), QStringLiteral("temperature_2m,relative_humidity_2m,weather_code"));
    query.addQueryItem(QStringLiteral("temperature_unit"), QStringLiteral("celsius"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("GMT"));
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // Redirects are followed, but not from https down to http, which would undo the scheme check
    // on the base address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    auto* reply = network_->get(request);
    // With this as the context object, the handler is disconnected when the provider is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, completion] {
        // The reply is still emitting its signal here, so its deletion must wait for the event
        // loop.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        WeatherResult result;
        // Status 0 means no HTTP answer arrived. Qt also reports an error for answers such as 404,
        // and those fall to the next branch so the message gives the status.
        if (reply->error() != QNetworkReply::NoError && status == 0)
            result = failure(QStringLiteral("The weather service cannot be reached: %1").arg(reply->errorString()));
        else if (status != 200)
            result = failure(QStringLiteral("The weather service answered with status %1").arg(status));
        else
            result = parse(reply->readAll());
        if (!result.weather)
            Log::line(tag, result.error);
        if (completion)
            completion(result);
    });
}

WeatherResult OpenMeteoWeatherProvider::parse(const QByteArray& body)
{
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(body, &parseError);
    if (!document.isObject())
        return failure(QStringLiteral("The weather service's answer is not JSON: %1").arg(parseError.errorString()));
    // A missing object reads as an empty one, whose values are not numbers, so an answer without
    // "current" is refused by the type check below.
    const auto current = document.object().value(QStringLiteral("current")).toObject();
    const auto units = document.object().value(QStringLiteral("current_units")).toObject();
    const auto temperature = current.value(QStringLiteral("temperature_2m"));
    const auto humidity = current.value(QStringLiteral("relative_humidity_2m"));
    const auto code = current.value(QStringLiteral("weather_code"));
    if (!temperature.isDouble() || !humidity.isDouble() || !code.isDouble())
        return failure(QStringLiteral("The weather service's answer lacks the current conditions."));

    CurrentWeather weather;
    weather.temperatureCelsius = temperature.toDouble();
    const QString temperatureUnit = units.value(QStringLiteral("temperature_2m")).toString();
    // The unit is searched for a letter, so a degree sign in front does no harm. For example, 68
    // °F gives (68 - 32) * 5 / 9 = 20. A missing unit is taken as Celsius, which the request asks
    // for.
    if (temperatureUnit.contains(u'F'))
        weather.temperatureCelsius = (weather.temperatureCelsius - 32.0) * 5.0 / 9.0;
    else if (!temperatureUnit.isEmpty() && !temperatureUnit.contains(u'C'))
        return failure(QStringLiteral("The weather service's temperature unit is unknown: %1").arg(temperatureUnit));
    // The service gives a percentage, which is what the app keeps.
    weather.humidity = std::clamp(humidity.toDouble(), 0.0, 100.0);
    std::tie(weather.condition, weather.conditionDescription) = conditionForWmoCode(code.toInt());
    weather.date = QDateTime::fromString(current.value(QStringLiteral("time")).toString(), Qt::ISODate);
    // The request asks for GMT, and a time without an offset parses as local time. Setting the
    // zone keeps the clock reading, so 12:15 becomes 12:15 UTC rather than being shifted.
    if (weather.date.isValid())
        weather.date.setTimeZone(QTimeZone::utc());
    else
        weather.date = Clock::now();
    return {weather, QString()};
}

} // namespace vexlo::weather
