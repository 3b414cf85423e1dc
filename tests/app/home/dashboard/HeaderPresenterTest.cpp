/*
 * Checks the line at the top of the dashboard, from the rules for its weather text up to the
 * presenter that follows the stored settings, and the fixed texts of the home sheets. The weather
 * rules are free functions tried on tables of made-up records, with no settings involved. The
 * presenter tests write settings and then read the header's texts and signals, so they start from
 * reset keys. In the other direction the header stores the calendar mode chosen in its period
 * menu.
 */
#include "app/home/dashboard/HeaderPresenter.h"
#include "app/home/HomeSheets.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

WeatherData weather(double celsius, const char* condition, const char* description = "")
{
    WeatherData data;
    data.temperature = celsius;
    data.condition = QString::fromLatin1(condition);
    data.conditionDescription = QString::fromLatin1(description);
    data.location = QStringLiteral("52.52, 13.405");
    data.timestamp = QDateTime(QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc()); // old: age plays no part
    return data;
}

TEST(HeaderWeather, ShowsTheWeatherOnlyWhenOnAndTheRecordNamesACondition)
{
    struct Case
    {
        const char* name;
        bool showWeather;
        std::optional<WeatherData> record;
        std::optional<HeaderWeather> expected;
    };
    // A record with an empty condition falls back on its description, so "Blowing Snow" yields the
    // name blowingSnow. When neither text is known, the weather is left out even though a
    // temperature exists.
    const Case cases[] = {
        {"off", false, weather(21.6, "heavyRain"), std::nullopt},
        {"no record", true, std::nullopt, std::nullopt},
        {"unresolvable", true, weather(21.6, "sunnyWithMeatballs", "also unknown"), std::nullopt},
        {"condition", true, weather(21.6, "heavyRain"), HeaderWeather{"Heavy Rain", "heavyRain", "22°C"}},
        {"description", true, weather(3, "", "Blowing Snow"), HeaderWeather{"Blowing Snow", "blowingSnow", "3°C"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerWeather(c.showWeather, c.record, TemperatureUnit::automatic, UnitSystem::metric), c.expected)
            << c.name;
}

TEST(HeaderWeather, TemperatureFollowsTheUnitAndRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double celsius;
        TemperatureUnit unit;
        UnitSystem system;
        const char* text;
    };
    // An explicit unit wins over the unit system, which decides for automatic: 20 x 9/5 + 32 = 68
    // °F. -0.4 rounds to 0 and must not keep its minus sign, while -2.5 becomes -3.
    const Case cases[] = {
        {21.6, TemperatureUnit::automatic, UnitSystem::metric, "22°C"},
        {20, TemperatureUnit::automatic, UnitSystem::imperial, "68°F"},
        {20, TemperatureUnit::celsius, UnitSystem::imperial, "20°C"},
        {20, TemperatureUnit::fahrenheit, UnitSystem::metric, "68°F"},
        {-0.4, TemperatureUnit::automatic, UnitSystem::metric, "0°C"},
        {20.5, TemperatureUnit::automatic, UnitSystem::metric, "21°C"},
        {-2.5, TemperatureUnit::celsius, UnitSystem::metric, "-3°C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerTemperatureText(c.celsius, c.unit, c.system), QString::fromUtf8(c.text)) << c.celsius;
}

class HeaderPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Values written by an earlier test would otherwise decide the starting texts. settings_
        // already exists at this point, since members are built before SetUp runs.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }
    SettingsManager settings_;
};

TEST_F(HeaderPresenterTest, FollowsTheSettingsAndWritesOnlyTheCalendarMode)
{
    HeaderPresenter header(settings_);
    header.setProperty("welcomeMessage", QStringLiteral("Good morning"));
    EXPECT_FALSE(header.showsWeather());
    EXPECT_EQ(header.leadingText(), QStringLiteral("Good morning"));

    QSignalSpy content(&header, &HeaderPresenter::contentChanged);
    settings_.setShowWeather(true);
    Settings::currentWeatherData().write(weather(-0.4, "mostlyClear"));
    // Both writes have to be announced; a write that signals more than once is accepted.
    EXPECT_GE(content.count(), 2);
    EXPECT_TRUE(header.showsWeather());
    EXPECT_EQ(header.conditionName(), QStringLiteral("Mostly Clear"));
    EXPECT_EQ(header.temperatureText(), QStringLiteral("0°C"));
    // The leading text switches from the welcome message to the weather as soon as there is
    // weather to show.
    EXPECT_EQ(header.leadingText(), QStringLiteral("Mostly Clear 0°C"));

    EXPECT_EQ(header.periodTitle(), QStringLiteral("Day"));
    QSignalSpy period(&header, &HeaderPresenter::periodChanged);
    header.choosePeriod(QStringLiteral("monthly"));
    EXPECT_EQ(settings_.calendarViewMode(), QStringLiteral("monthly"));
    EXPECT_EQ(header.periodTitle(), QStringLiteral("Month"));
    EXPECT_EQ(header.periodMenuAccessibleName(), QStringLiteral("Period, Month"));
    EXPECT_EQ(period.count(), 1);
    // A mode that is not known leaves the stored one in place, so the title stays "Month".
    header.choosePeriod(QStringLiteral("yearly"));
    EXPECT_EQ(settings_.calendarViewMode(), QStringLiteral("monthly")) << "an unknown mode is ignored";
    EXPECT_EQ(HeaderPresenter::widestPeriodTitle(), QStringLiteral("Month"));
}

// The sheets fall into two groups: placeholders, which must have a description to show, and the
// rest, among them None, which must not be taken for placeholders.
TEST(HomeSheets, PlaceholdersSayWhatTheyWouldShowAndThatTheyAreNotInThisVersion)
{
    for (const HomeSheet::Kind sheet : {HomeSheet::Leaderboard, HomeSheet::Settings}) {
        EXPECT_TRUE(HomeSheets::isPlaceholder(sheet)) << sheet;
        EXPECT_FALSE(HomeSheets::placeholderDescription(sheet).isEmpty()) << sheet;
    }
    for (const HomeSheet::Kind sheet : {HomeSheet::History, HomeSheet::Streaks, HomeSheet::None})
        EXPECT_FALSE(HomeSheets::isPlaceholder(sheet)) << sheet;
    EXPECT_EQ(HomeSheets::title(HomeSheet::Leaderboard), QStringLiteral("Trodboard"));
    EXPECT_EQ(HomeSheets::loadFailure(HomeSheet::History), QStringLiteral("History could not be shown."));
    EXPECT_EQ(HomeSheets::notInThisVersion(), QStringLiteral("This screen is not in this version of Vexlo."));
}

} // namespace
