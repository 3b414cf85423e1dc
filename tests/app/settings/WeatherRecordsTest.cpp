/*
 * Checks how weather records and workout start locations are resolved from text and coded to and
 * from JSON. Condition texts go through resolveWeatherCondition, directly or by way of
 * WeatherData::weatherCondition, and anything unresolved is nullopt. The coding tests push a
 * record through Json::encode and compare the exact string, then decode it and compare the whole
 * record. Failures on either side surface as an empty optional. Most of the records share one
 * fixed noon timestamp, so the expected strings hold a constant number.
 */
#include "app/settings/WeatherRecords.h"
#include "app/foundation/JsonCoding.h"
#include "tests/support/TestPrinting.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;

namespace {

// 8831 days lie between 1 January 2001 and 7 March 2025, and 8831 * 86400 + 43200 gives the number
// that the JSON strings below repeat. Changing this moment means changing every one of them.
const QDateTime march7Noon({2025, 3, 7}, {12, 0}, QTimeZone::utc()); // 763041600 s after 2001

WeatherData sampleWeather()
{
    return {21.5,
            QStringLiteral("mostlyClear"),
            QStringLiteral("Mostly Clear"),
            QStringLiteral("52.52, 13.405"),
            march7Noon,
            64.0};
}

} // namespace

TEST(WeatherCondition, ResolvesStoredTexts)
{
    struct Case
    {
        const char* text;
        std::optional<WeatherCondition> condition;
    };
    // Matching ignores surrounding whitespace, letter case, inner spaces and hyphens, and drops a
    // leading type prefix, so "Partly-Cloudy" and "partly cloudy" meet at the same condition. An
    // underscore is not ignored, which is why "mostly_clear" stays unresolved. A prefix with
    // nothing after it resolves to nothing, and a plausible word such as "sunny" is no synonym.
    const Case cases[] = {
        {"mostlyClear", WeatherCondition::mostlyClear},
        {"clear", WeatherCondition::clear},
        {"  RAIN\n", WeatherCondition::rain},
        {"WeatherKit.WeatherCondition.heavyRain", WeatherCondition::heavyRain},
        {"weathercondition.HEAVYRAIN", WeatherCondition::heavyRain},
        {"WEATHERKIT.heavyRain", WeatherCondition::heavyRain},
        {"partly cloudy", WeatherCondition::partlyCloudy},
        {"Partly-Cloudy", WeatherCondition::partlyCloudy},
        {"wintryMix", WeatherCondition::sleet},
        {"Wintry Mix", WeatherCondition::sleet},
        {"Overcast", WeatherCondition::cloudy},
        {"Foggy", WeatherCondition::foggy},
        {"fog", WeatherCondition::foggy},
        {"Hazy", WeatherCondition::haze},
        {"smoke", WeatherCondition::smoky},
        {"Light Drizzle", WeatherCondition::drizzle},
        {"sun and rain", WeatherCondition::sunShowers},
        {"Severe Storms", WeatherCondition::strongStorms},
        {"storms", WeatherCondition::thunderstorms},
        {"snowy", WeatherCondition::snow},
        {"dusty", WeatherCondition::blowingDust},
        {"blowingDust", WeatherCondition::blowingDust},
        {"tropical-storm", WeatherCondition::tropicalStorm},
        {"hot", WeatherCondition::hot},
        {"frigid", WeatherCondition::frigid},
        {"hail", WeatherCondition::hail},
        {"hurricane", WeatherCondition::hurricane},
        {"", std::nullopt},
        {" \t\n ", std::nullopt},
        {"sunny", std::nullopt},
        {"mostly_clear", std::nullopt},
        {"weatherkit.", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveWeatherCondition(QString::fromUtf8(c.text)), c.condition) << c.text;
}

TEST(WeatherCondition, EveryConditionResolvesFromItsRawText)
{
    // Going through allCases means a newly added condition is tested at once: its raw text must
    // lead back to itself unless a synonym catches it first.
    for (const WeatherCondition condition : allCases<WeatherCondition>()) {
        // The synonym table folds the wintry mix into sleet, whatever the letter case.
        const auto expected = condition == WeatherCondition::wintryMix ? WeatherCondition::sleet : condition;
        EXPECT_EQ(resolveWeatherCondition(rawValue(condition)), expected) << rawValue(condition).toStdString();
        EXPECT_EQ(resolveWeatherCondition(rawValue(condition).toUpper()), expected);
    }
    // The count is pinned, so adding or removing a condition fails here until the number is
    // updated on purpose.
    EXPECT_EQ(allCases<WeatherCondition>().size(), 34);
}

TEST(WeatherData, ConditionFallsBackToTheDescription)
{
    WeatherData weather = sampleWeather();
    // The description is consulted only because this condition resolves to nothing. With the
    // description cleared as well, no source is left and the result is nullopt.
    weather.condition = QStringLiteral("unknownThing");
    weather.conditionDescription = QStringLiteral("Drizzle");
    EXPECT_EQ(weather.weatherCondition(), WeatherCondition::drizzle);
    weather.conditionDescription.clear();
    EXPECT_EQ(weather.weatherCondition(), std::nullopt);
    // The description is still empty at this point, so the answer can come from the condition
    // alone.
    weather.condition = QStringLiteral("Snow");
    EXPECT_EQ(weather.weatherCondition(), WeatherCondition::snow);
}

TEST(WeatherData, CodesToJsonByFieldName)
{
    // Keys come out in alphabetical order with no spaces between them, whatever the order of the
    // fields in the struct. A whole double such as 64.0 is written as 64.
    EXPECT_EQ(Json::encode(sampleWeather()),
              QStringLiteral(R"({"condition":"mostlyClear","conditionDescription":"Mostly Clear","humidity":64,)"
                             R"("location":"52.52, 13.405","temperature":21.5,"timestamp":763041600})"));
    WeatherData withoutHumidity = sampleWeather();
    // An unset humidity drops its key altogether instead of writing null.
    withoutHumidity.humidity.reset();
    EXPECT_EQ(Json::encode(withoutHumidity),
              QStringLiteral(R"({"condition":"mostlyClear","conditionDescription":"Mostly Clear",)"
                             R"("location":"52.52, 13.405","temperature":21.5,"timestamp":763041600})"));
    // Encoding returns an optional, so it is dereferenced here. The comparisons above have already
    // established that it holds a string.
    EXPECT_EQ(Json::decode<WeatherData>(*Json::encode(sampleWeather())), sampleWeather());
    EXPECT_EQ(Json::decode<WeatherData>(*Json::encode(withoutHumidity)), withoutHumidity);
}

TEST(WeatherData, DecodingNeedsTheFirstFiveKeys)
{
    // This fragment has no braces and no location, so each row can close the object in its own way
    // and decide which key is missing or malformed.
    const QString base = QStringLiteral(R"("temperature":21.5,"condition":"mostlyClear",)"
                                        R"("conditionDescription":"Mostly Clear","timestamp":763041600)");
    struct Case
    {
        QString json;
        bool readable;
        std::optional<double> humidity;
    };
    // A null or absent humidity reads as unset, but one of the wrong type spoils the whole record:
    // "55" is refused, not treated as missing. Required keys accept neither null nor a number in
    // quotes, and the timestamp must be a number, so ISO text fails. Unknown keys such as uvIndex
    // are ignored.
    const Case cases[] = {
        {u'{' + base + QStringLiteral(R"(,"location":"52.52, 13.405"})"), true, std::nullopt},
        {u'{' + base + QStringLiteral(R"(,"location":"x","humidity":null})"), true, std::nullopt},
        {u'{' + base + QStringLiteral(R"(,"location":"x","humidity":55.5,"uvIndex":3})"), true, 55.5},
        {u'{' + base + u'}', false, std::nullopt},
        {u'{' + base + QStringLiteral(R"(,"location":null})"), false, std::nullopt},
        {u'{' + base + QStringLiteral(R"(,"location":"x","humidity":"55"})"), false, std::nullopt},
        {QStringLiteral(R"({"temperature":"21.5","condition":"c","conditionDescription":"d","location":"x",)"
                        R"("timestamp":763041600})"),
         false, std::nullopt},
        {QStringLiteral(R"({"temperature":21.5,"condition":"c","conditionDescription":"d","location":"x",)"
                        R"("timestamp":"2025-03-07T12:00:00Z"})"),
         false, std::nullopt},
        {QStringLiteral("not json"), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto weather = Json::decode<WeatherData>(c.json);
        // The assertion ends the test at the first row that disagrees, and the trace above names
        // its JSON.
        ASSERT_EQ(weather.has_value(), c.readable);
        if (weather) {
            EXPECT_EQ(weather->humidity, c.humidity);
            EXPECT_EQ(weather->timestamp, march7Noon);
        }
    }
}

TEST(WeatherRecords, DatesAreSecondsSince2001WithMillisecondPrecision)
{
    // The half second must survive as .5 in the encoded number, and decoding must restore it
    // exactly for the records to compare equal.
    const QDateTime withFraction({2025, 6, 1}, {8, 30, 15, 500}, QTimeZone::utc());
    const WorkoutStartLocation location{52.52, 13.405, withFraction};
    EXPECT_EQ(Json::encode(location),
              QStringLiteral(R"({"capturedAt":770459415.5,"latitude":52.52,"longitude":13.405})"));
    EXPECT_EQ(Json::decode<WorkoutStartLocation>(*Json::encode(location)), location);

    // Moments before the reference date are valid and simply negative: one second before 2001 is
    // -1.
    const QDateTime beforeReference({2000, 12, 31}, {23, 59, 59}, QTimeZone::utc());
    EXPECT_EQ(Json::secondsSinceReferenceDate(beforeReference), -1.0);
    EXPECT_EQ(Json::dateFromSecondsSinceReferenceDate(0), QDateTime({2001, 1, 1}, {0, 0}, QTimeZone::utc()));
    // A moment in another zone codes by its instant.
    EXPECT_EQ(Json::secondsSinceReferenceDate(march7Noon.toTimeZone(QTimeZone("Asia/Tokyo"))), 763041600.0);
    // A number of seconds too large for a date, or not a number at all, gives no date. The decode
    // below shows that this makes the whole record unreadable instead of leaving an invalid
    // timestamp in it.
    EXPECT_EQ(Json::dateFromSecondsSinceReferenceDate(1e300), std::nullopt);
    EXPECT_EQ(Json::dateFromSecondsSinceReferenceDate(std::nan("")), std::nullopt);
    EXPECT_EQ(Json::decode<WorkoutStartLocation>(u"{\"latitude\":1,\"longitude\":2,\"capturedAt\":1e300}"),
              std::nullopt);
}

TEST(WorkoutStartLocation, NeedsEveryKey)
{
    EXPECT_EQ(Json::decode<WorkoutStartLocation>(u"{\"latitude\":1,\"longitude\":2}"), std::nullopt);
    EXPECT_EQ(Json::decode<WorkoutStartLocation>(u"{\"latitude\":1,\"capturedAt\":5}"), std::nullopt);
    EXPECT_EQ(Json::decode<WorkoutStartLocation>(u"{\"latitude\":\"1\",\"longitude\":2,\"capturedAt\":5}"),
              std::nullopt);
    // Negative coordinates are ordinary values, and a capturedAt of 5 is five seconds past
    // midnight on 1 January 2001. The expected record stands in parentheses because the macro
    // would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(Json::decode<WorkoutStartLocation>(u"{\"latitude\":-33.9,\"longitude\":151.2,\"capturedAt\":5}"),
              (WorkoutStartLocation{-33.9, 151.2, QDateTime({2001, 1, 1}, {0, 0, 5}, QTimeZone::utc())}));
}

TEST(ManualWeatherData, OptionalValuesOnlyWhenPresent)
{
    const ManualWeatherData both{18.0, 70.5, march7Noon};
    const ManualWeatherData neither{std::nullopt, std::nullopt, march7Noon};
    EXPECT_EQ(Json::encode(both), QStringLiteral(R"({"humidity":70.5,"temperature":18,"timestamp":763041600})"));
    EXPECT_EQ(Json::encode(neither), QStringLiteral(R"({"timestamp":763041600})"));
    EXPECT_EQ(Json::decode<ManualWeatherData>(*Json::encode(both)), both);
    // An explicit null counts as absent, so this equals the record without values. Only the
    // timestamp is required, yet an optional value of the wrong type still makes decoding fail.
    EXPECT_EQ(Json::decode<ManualWeatherData>(u"{\"timestamp\":763041600,\"temperature\":null}"), neither);
    EXPECT_EQ(Json::decode<ManualWeatherData>(u"{\"temperature\":18}"), std::nullopt);
    EXPECT_EQ(Json::decode<ManualWeatherData>(u"{\"timestamp\":763041600,\"humidity\":\"high\"}"), std::nullopt);
}

TEST(WeatherRecords, NumbersJsonCannotCarryAreNotEncoded)
{
    WeatherData weather = sampleWeather();
    weather.temperature = std::nan("");
    EXPECT_EQ(Json::encode(weather), std::nullopt);
    // Starting again from the sample removes the NaN. Otherwise the second check would succeed
    // because of the temperature and say nothing about an infinite humidity.
    weather = sampleWeather();
    weather.humidity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Json::encode(weather), std::nullopt);
}
