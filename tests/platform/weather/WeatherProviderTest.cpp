#include "platform/weather/WeatherProvider.h"

#include "platform/defaults/DefaultsSuite.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace vexlo::weather;

namespace {

using vexlo::test::LoopbackHttpServer;
using vexlo::test::LoopbackResponse;

/// A server that answers every request with `status` and `body`.
void answerWith(LoopbackHttpServer& server, int status, const QByteArray& body)
{
    server.setHandler([status, body](const auto&) { return LoopbackResponse{status, body}; });
}

QByteArray answer(const char* temperatureUnit, double temperature, double humidity, int code)
{
    return QStringLiteral(R"({"latitude":52.52,"longitude":13.41,"generationtime_ms":0.03,"utc_offset_seconds":0,
        "timezone":"GMT","timezone_abbreviation":"GMT","elevation":38.0,
        "current_units":{"time":"iso8601","interval":"seconds","temperature_2m":"%1",
                         "relative_humidity_2m":"%%","weather_code":"wmo code"},
        "current":{"time":"2024-06-01T09:00","interval":900,"temperature_2m":%2,
                   "relative_humidity_2m":%3,"weather_code":%4}})")
        .arg(QString::fromUtf8(temperatureUnit))
        .arg(temperature)
        .arg(humidity)
        .arg(code)
        .toUtf8();
}

WeatherResult ask(OpenMeteoWeatherProvider& provider, double lat = 52.52, double lon = 13.405)
{
    std::optional<WeatherResult> result;
    provider.currentWeather(lat, lon, [&](WeatherResult r) { result = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    return result.value_or(WeatherResult{});
}

} // namespace

TEST(OpenMeteoWeather, AsksForTheCurrentConditionsAndConvertsThemOnce)
{
    LoopbackHttpServer server;
    answerWith(server, 200, answer("°C", 18.4, 62, 2));
    OpenMeteoWeatherProvider provider(QUrl(server.baseUrl()));
    const auto result = ask(provider);
    ASSERT_TRUE(result.weather) << result.error.toStdString();
    EXPECT_DOUBLE_EQ(result.weather->temperatureCelsius, 18.4);
    EXPECT_DOUBLE_EQ(result.weather->humidity, 62.0) << "percent, as the service gives it";
    EXPECT_EQ(result.weather->condition, QStringLiteral("partlyCloudy"));
    EXPECT_EQ(result.weather->conditionDescription, QStringLiteral("Partly Cloudy"));
    EXPECT_EQ(result.weather->date, QDateTime(QDate(2024, 6, 1), QTime(9, 0), QTimeZone::utc()));

    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    ASSERT_EQ(request.path(), QStringLiteral("/v1/forecast")) << request.target.constData();
    const QUrlQuery query(request.query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("latitude")), QStringLiteral("52.52000"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("longitude")), QStringLiteral("13.40500"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("current")),
              QStringLiteral("temperature_2m,relative_humidity_2m,weather_code"));
}

TEST(OpenMeteoWeather, FahrenheitAnswersBecomeCelsius)
{
    const auto result = OpenMeteoWeatherProvider::parse(answer("°F", 50, 100, 0));
    ASSERT_TRUE(result.weather);
    EXPECT_DOUBLE_EQ(result.weather->temperatureCelsius, 10.0);
    EXPECT_DOUBLE_EQ(result.weather->humidity, 100.0);
    EXPECT_EQ(result.weather->condition, QStringLiteral("clear"));
}

TEST(OpenMeteoWeather, HumidityIsThePercentTheServiceGivesHeldToZeroToHundred)
{
    const std::pair<double, double> cases[] = {{1, 1}, {0, 0}, {0.5, 0.5}, {62, 62}, {100, 100}, {130, 100}, {-4, 0}};
    for (const auto& [given, kept] : cases) {
        const auto result = OpenMeteoWeatherProvider::parse(answer("°C", 10, given, 0));
        ASSERT_TRUE(result.weather) << given;
        EXPECT_DOUBLE_EQ(result.weather->humidity, kept) << given;
    }
}

TEST(OpenMeteoWeather, BadAnswersAreErrorsNotWeather)
{
    LoopbackHttpServer server;
    OpenMeteoWeatherProvider provider(QUrl(server.baseUrl()));
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
    };
    for (const auto& c : {Case{"server error", 500, "{}"}, Case{"not JSON", 200, "<html>busy</html>"},
                          Case{"no current block", 200, R"({"latitude":1})"},
                          Case{"text temperature", 200,
                               R"({"current":{"temperature_2m":"warm","relative_humidity_2m":5,"weather_code":0}})"},
                          Case{"unknown unit", 200, answer("K", 290, 50, 0)}}) {
        answerWith(server, c.status, c.body);
        const auto result = ask(provider);
        EXPECT_FALSE(result.weather) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
    }
}

TEST(OpenMeteoWeather, OffUntilAnAcceptableAddressIsSet)
{
    QNetworkAccessManager network;
    int requests = 0;
    QObject::connect(&network, &QNetworkAccessManager::finished, [&] { ++requests; });
    OpenMeteoWeatherProvider provider(QUrl(), &network);
    auto result = ask(provider);
    EXPECT_FALSE(result.weather);
    EXPECT_EQ(result.error, QStringLiteral("Weather is off: no weather service address is set."));

    provider.setBaseAddress(QUrl(QStringLiteral("http://forecast.example.com")));
    result = ask(provider);
    EXPECT_EQ(result.error, QStringLiteral("The weather service address must use https: http://forecast.example.com"));
    result = ask(provider, 91, 0);
    EXPECT_FALSE(result.weather);
    EXPECT_EQ(requests, 0);

    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (const auto& c :
         {Case{"https://api.open-meteo.com", true}, Case{"http://127.0.0.1:8080", true},
          Case{"http://localhost:1", true}, Case{"http://api.open-meteo.com", false}, Case{"ftp://127.0.0.1", false},
          Case{"file:///etc/passwd", false}, Case{"not a url", false}, Case{"", false}})
        EXPECT_EQ(!OpenMeteoWeatherProvider::acceptedBaseAddress(QString::fromLatin1(c.text)).isEmpty(), c.accepted)
            << c.text;
}

TEST(OpenMeteoWeather, RefusedAddressesAreNamedWithoutCredentialsOrQuery)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"http://me:s3cret@forecast.example.com/v1?apikey=s3cret#s3cret",
         "The weather service address must use https: http://forecast.example.com/v1"},
        {"ftp://s3cret@127.0.0.1/?key=s3cret", "The weather service address must use https: ftp://127.0.0.1/"},
        {"https://me:s3cret@/?apikey=s3cret", "The weather service address is not a valid address: https:///"},
        {"not a url", "The weather service address is not a valid address: not%20a%20url"},
        {"https://me:s3cret@[::1/?apikey=s3cret", "The weather service address is not a valid address."},
        {"https://me:s3cret@forecast.example.com/a b?apikey=s3cret",
         "The weather service address is not a valid address: https://forecast.example.com/a%20b"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(OpenMeteoWeatherProvider::acceptedBaseAddress(QString::fromUtf8(c.text), &error).isEmpty())
            << c.text;
        EXPECT_EQ(error.toStdString(), c.error) << c.text;
    }

    // The setting read at start is logged the same way.
    vexlo::test::LogCapture log;
    vexlo::DefaultsSuite* settings = vexlo::DefaultsSuite::named(QStringLiteral("weather-provider-test"));
    ASSERT_NE(settings, nullptr);
    settings->setValue(QStringLiteral("weatherServiceBaseAddress"), QString::fromUtf8(cases[0].text));
    EXPECT_TRUE(OpenMeteoWeatherProvider::fromSettings(*settings)->baseAddress().isEmpty());
    EXPECT_EQ(log.linesContaining(QStringLiteral("[Weather]")),
              QStringList{QStringLiteral("[Weather] ") + QString::fromUtf8(cases[0].error)});
    EXPECT_TRUE(log.linesContaining(QStringLiteral("s3cret")).isEmpty());

    // An accepted address is the one used, from the suite handed in.
    settings->setValue(QStringLiteral("weatherServiceBaseAddress"), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(OpenMeteoWeatherProvider::fromSettings(*settings)->baseAddress(), QUrl("http://127.0.0.1:8080"));
    settings->remove(QStringLiteral("weatherServiceBaseAddress"));
    EXPECT_TRUE(OpenMeteoWeatherProvider::fromSettings(*settings)->baseAddress().isEmpty());
}

TEST(OpenMeteoWeather, UnreachableServiceIsAnError)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const auto port = closed.serverPort();
    closed.close();
    OpenMeteoWeatherProvider provider(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    const auto result = ask(provider);
    EXPECT_FALSE(result.weather);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("The weather service cannot be reached")))
        << result.error.toStdString();
}

TEST(WmoCodes, MapToTheConditionsTheAppPresents)
{
    const std::vector<std::tuple<int, const char*>> cases{
        {0, "clear"},    {1, "mostlyClear"},      {2, "partlyCloudy"}, {3, "cloudy"},         {45, "foggy"},
        {53, "drizzle"}, {57, "freezingDrizzle"}, {63, "rain"},        {65, "heavyRain"},     {67, "freezingRain"},
        {73, "snow"},    {75, "heavySnow"},       {77, "flurries"},    {95, "thunderstorms"}, {99, "hail"},
        {42, "unknown"},
    };
    for (const auto& [code, condition] : cases)
        EXPECT_EQ(conditionForWmoCode(code).first, QString::fromLatin1(condition)) << code;
}
