// The stats sheet's texts: the grid's cards and their show rules for each kind, the distance, pace, elevation,
// step and duration formats, the header's place, date and weather, and a presenter that follows the settings.
#include "app/activity/detail/WorkoutStats.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/WorkoutStatsPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// Checks the texts and cards of a workout's statistics, first through the free functions that
// build them and then through the presenter that combines them. Most tests start from the fixed
// record of workout(), set the one or two fields they are about and compare the exact strings. The
// presenter tests pass the same records as QVariants, then change settings and expect the results
// to follow without setting the workout again. This start time is in UTC, so the expected clock
// times depend only on the time zone a test asks for.
const QDateTime start(QDate(2025, 6, 4), QTime(7, 5), QTimeZone::utc());

// The figures are chosen to show rounding: 1841 s reads as 30m 41s, 5430 m as 5.43 km, 312.6 kcal
// as 313 and 401.2 as 401. Pace, climb, place and weather are not set here; a test that needs them
// fills them in itself.
WorkoutData workout(const char* type)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = start;
    w.endDate = start.addSecs(1841);
    w.duration = 1841;
    w.distance = 5430;
    w.activeEngery = 312.6;
    w.totalEngery = 401.2;
    return w;
}

// Keeps the order of the cards, so comparing the result checks the sequence as well as the
// selection. Hidden cards are listed too.
QStringList keysOf(const QList<StatCardModel>& cards)
{
    QStringList keys;
    for (const StatCardModel& card : cards)
        keys.append(card.key);
    return keys;
}

// Returns a pointer into the given list, or null when no card has the key. It is valid only as
// long as the list: keep the list in a variable, or use the result within the same expression.
const StatCardModel* cardOf(const QList<StatCardModel>& cards, const QString& key)
{
    for (const StatCardModel& card : cards) {
        if (card.key == key)
            return &card;
    }
    return nullptr;
}

TEST(WorkoutStatCards, EachKindShowsTheCardsItsRulesAllow)
{
    struct Case
    {
        const char* name;
        const char* type;
        std::optional<double> pace;
        std::optional<double> elevation;
        std::optional<qint64> steps;
        QStringList keys;
    };
    // These four cards come first for each kind in the table; only the ones after them depend on
    // the kind and its values.
    const QStringList base{"duration", "distance", "activeEnergy", "totalEnergy"};
    // Pace needs a positive value and is left out for hikes even at 14.0. Elevation needs a
    // positive gain, except for hikes, which keep the card without one. Steps need a count above
    // zero and a run, walk or hike: the 800 steps of the ride and the 200 of the unknown kind are
    // dropped. That unknown kind still gets its pace and elevation.
    const Case cases[] = {
        {"a run with everything", "Running", 5.6, 42, 6123, base + QStringList{"pace", "elevation", "steps"}},
        {"a walk without elevation", "Walking", 11.2, std::nullopt, 5000, base + QStringList{"pace", "steps"}},
        {"a walk with no gain", "Walking", 11.2, 0.0, 5000, base + QStringList{"pace", "steps"}},
        {"a hike with a pace", "Hiking", 14.0, 310, 9000, base + QStringList{"elevation", "steps"}},
        {"a hike without elevation", "Hiking", std::nullopt, std::nullopt, std::nullopt,
         base + QStringList{"elevation"}},
        {"a ride with counted steps", "Cycling", 2.1, 120, 800, base + QStringList{"pace", "elevation"}},
        {"a run with zero steps", "Running", 5.0, std::nullopt, 0, base + QStringList{"pace"}},
        {"a run without a positive pace", "Running", 0.0, std::nullopt, std::nullopt, base},
        {"strength training", "Traditional Strength Training", std::nullopt, std::nullopt, 300, base},
        {"an unknown kind", "Parkour", 6.0, 12, 200, base + QStringList{"pace", "elevation"}},
    };
    for (const Case& c : cases) {
        WorkoutData w = workout(c.type);
        w.averagePace = c.pace;
        w.elevationGain = c.elevation;
        EXPECT_EQ(keysOf(statCards(w, c.steps, UnitSystem::metric)), c.keys) << c.name;
    }
}

TEST(WorkoutStatCards, CardsCarryTheirTitlesFormatsSymbolsAndColours)
{
    WorkoutData run = workout("Running");
    run.averagePace = 6.5;
    run.elevationGain = 41.6;
    const auto cards = statCards(run, 12345, UnitSystem::metric);
    const QList<StatCardModel> expected{
        {"duration", "Duration", "30m 41s", "", "timer", "indigo", false},
        {"distance", "Distance", "5.43", "km", "point.bottomleft.forward.to.point.topright.scurvepath", "teal", false},
        {"activeEnergy", "Active Energy", "313", "kcal", "flame.fill", "orange", false},
        {"totalEnergy", "Total Energy", "401", "kcal", "flame.fill", "orange", false},
        {"pace", "Average Pace", "6:30", "/km", "speedometer", "cyan", false},
        {"elevation", "Elevation", "42", "m", "mountain.2.fill", "green", false},
        {"steps", "Steps", "12,345", "steps", "figure.walk", "blue", false},
    };
    // Compares whole cards in order, so a changed title, symbol, colour name or position fails
    // here as well as a changed value.
    EXPECT_EQ(cards, expected);

    // Imperial: miles for the distance and the pace, feet for the climb.
    const auto imperial = statCards(run, 12345, UnitSystem::imperial);
    // Values are converted from the stored metres and rounded only afterwards: 5430 / 1609.344 =
    // 3.374 miles.
    EXPECT_EQ(cardOf(imperial, "distance")->value, "3.37");
    EXPECT_EQ(cardOf(imperial, "distance")->unit, "miles");
    // 6.5 min/km * 1.609344 = 10.461 min/mile; the 0.461 min are 27.6 s, which are cut to 27 and
    // not rounded up.
    EXPECT_EQ(cardOf(imperial, "pace")->value, "10:27");
    EXPECT_EQ(cardOf(imperial, "pace")->unit, "/miles");
    EXPECT_EQ(cardOf(imperial, "elevation")->unit, "ft");
    // 41.6 m are 136.5 ft, shown as 136. Converting the already rounded 42 m would give 138, so
    // this also proves the order of converting and rounding.
    EXPECT_EQ(cardOf(imperial, "elevation")->value, "136") << "41.6 m";
}

TEST(WorkoutStatCards, WithoutADistanceTheCellStaysButIsHidden)
{
    // A negative distance counts as none, just like zero.
    for (double meters : {0.0, -5.0}) {
        WorkoutData lift = workout("Traditional Strength Training");
        lift.distance = meters;
        const auto cards = statCards(lift, std::nullopt, UnitSystem::metric);
        ASSERT_EQ(cards.size(), 4) << meters;
        EXPECT_EQ(cards[1].key, "distance");
        // The card is marked hidden instead of being left out, because the position in the list
        // decides the grid cell. Without it, active energy would move up beside the duration.
        EXPECT_TRUE(cards[1].hidden) << meters;
        // The energy cards stay in the second row of the two-column grid.
        EXPECT_EQ(cards[2].key, "activeEnergy");
        EXPECT_EQ(cards[3].key, "totalEnergy");
        EXPECT_FALSE(cards[2].hidden);
    }
    // A hike keeps its elevation card without a measurement, so the card needs a text: an em dash.
    EXPECT_EQ(cardOf(statCards(workout("Hiking"), std::nullopt, UnitSystem::metric), "elevation")->value, "\u2014");
}

TEST(WorkoutStatFormats, DistancePaceElevationStepsAndDuration)
{
    EXPECT_EQ(formattedDistance(5000, UnitSystem::imperial), (FormattedDistance{"3.11", "miles"}));
    EXPECT_EQ(formattedDistance(5000, UnitSystem::metric), (FormattedDistance{"5.00", "km"}));
    // Zero distance still formats as a number, unlike zero pace, elevation or steps, which give a
    // dash. Hiding it is the card's task, not the formatter's.
    EXPECT_EQ(formattedDistance(0, UnitSystem::metric), (FormattedDistance{"0.00", "km"}));

    struct PaceCase
    {
        std::optional<double> pace;
        UnitSystem units;
        const char* text;
    };
    // 4.999 min are 299.94 s, which must give 4:59: seconds are cut, so a pace never looks slower
    // than it was. Zero, negative and absent paces all give the dash, in either unit system.
    const PaceCase paces[] = {
        {6.5, UnitSystem::metric, "6:30"},    {6.5, UnitSystem::imperial, "10:27"},
        {4.999, UnitSystem::metric, "4:59"},  {0.0, UnitSystem::metric, "\u2014"},
        {-3.0, UnitSystem::metric, "\u2014"}, {std::nullopt, UnitSystem::imperial, "\u2014"},
    };
    for (const PaceCase& c : paces)
        EXPECT_EQ(formattedPace(c.pace, c.units), c.text) << c.pace.value_or(-1);

    EXPECT_EQ(formattedElevation(123.4), "123");
    // 94 m are 308.4 ft. The calls without a unit system show that metres are the default.
    EXPECT_EQ(formattedElevation(94.0, UnitSystem::imperial), "308");
    EXPECT_EQ(formattedElevation(0.0, UnitSystem::imperial), "\u2014");
    EXPECT_EQ(formattedElevation(0.0), "\u2014");
    EXPECT_EQ(formattedElevation(std::nullopt), "\u2014");

    EXPECT_EQ(formattedSteps(1), "1");
    EXPECT_EQ(formattedSteps(1234567), "1,234,567");
    EXPECT_EQ(formattedSteps(0), "\u2014");
    EXPECT_EQ(formattedSteps(std::nullopt), "\u2014");

    EXPECT_EQ(formattedDuration(3723), "1h 2m 3s");
    // Parts that are zero are dropped, so a full hour has neither minutes nor seconds.
    EXPECT_EQ(formattedDuration(3600), "1h");
    EXPECT_EQ(formattedDuration(45), "45s");
}

TEST(WorkoutStatsHeader, PlaceOnlyForTheKindsWhosePlaceMatters)
{
    struct Case
    {
        const char* type;
        std::optional<bool> indoor;
        const char* place;
    };
    // The flag alone is not enough: hiking, yoga and the unknown kind give an empty label whatever
    // it says. A run whose flag is absent gives an empty label too, rather than being taken for
    // outdoor.
    const Case cases[] = {
        {"Walking", true, "Indoor"},    {"Running", false, "Outdoor"}, {"Cycling", true, "Indoor"},
        {"Swimming", false, "Outdoor"}, {"Rowing", true, "Indoor"},    {"Running", std::nullopt, ""},
        {"Hiking", true, ""},           {"Yoga", false, ""},           {"Parkour", true, ""},
    };
    for (const Case& c : cases) {
        WorkoutData w = workout(c.type);
        w.isIndoor = c.indoor;
        EXPECT_EQ(workoutPlaceLabel(w), c.place) << c.type;
    }
}

TEST(WorkoutStatsHeader, DateLineJoinsDateAndTimeWithAt)
{
    const CalendarSettings us{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
    EXPECT_EQ(workoutDateText(start, us), "Wednesday, June 4, 2025");
    EXPECT_EQ(workoutTimeText(start, us), "7:05\u202fAM");
    EXPECT_EQ(workoutDateLine(start, us), "Wednesday, June 4, 2025 at\u00a07:05\u202fAM");
    const CalendarSettings berlin{QTimeZone("Europe/Berlin"), QLocale(QLocale::German, QLocale::Germany), Qt::Monday};
    // Berlin is two hours ahead of UTC in June, so 07:05 becomes 09:05, in the 24-hour form of the
    // German locale.
    EXPECT_EQ(workoutTimeText(start, berlin), "09:05");
    // An invalid date gives an empty line, not a lone "at".
    EXPECT_TRUE(workoutDateLine(QDateTime(), us).isEmpty());
}

TEST(WorkoutStatsHeader, TemperatureFollowsTheUnitSettingsAndHumidityItsPercentage)
{
    struct Case
    {
        TemperatureUnit unit;
        UnitSystem units;
        const char* text;
    };
    // With automatic, the unit system picks the scale; an explicit choice wins over it in both
    // directions. 21.2 °C rounds to 21, and 21.2 * 1.8 + 32 = 70.16 rounds to 70.
    const Case cases[] = {
        {TemperatureUnit::automatic, UnitSystem::metric, "21°C"},
        {TemperatureUnit::automatic, UnitSystem::imperial, "70°F"},
        {TemperatureUnit::celsius, UnitSystem::imperial, "21°C"},
        {TemperatureUnit::fahrenheit, UnitSystem::metric, "70°F"},
    };
    WorkoutData w = workout("Running");
    w.temperature = 21.2;
    for (const Case& c : cases) {
        const auto item = temperatureItem(w, c.unit, c.units);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text, QString::fromUtf8(c.text));
        // Symbol and colours come from the Celsius value whatever unit shows.
        EXPECT_EQ(item->symbol, "thermometer.medium");
        EXPECT_EQ(item->primaryColorName, "yellow");
        EXPECT_EQ(item->secondaryColorName, "green");
    }
    w.temperature = -4;
    EXPECT_EQ(temperatureItem(w, TemperatureUnit::automatic, UnitSystem::metric),
              (WeatherItem{"thermometer.low", "-4°C", "blue", "indigo"}));
    w.temperature = std::nullopt;
    // A missing reading gives no item at all, so the header has nothing to draw, rather than an
    // item with an empty text.
    EXPECT_FALSE(temperatureItem(w, TemperatureUnit::automatic, UnitSystem::metric));

    // Humidity is stored as a percentage, not as a fraction: 64.6 rounds to 65%.
    w.humidity = 64.6;
    EXPECT_EQ(humidityItem(w), (WeatherItem{"humidity.fill", "65%", "blue", "teal"}));
    w.humidity = std::nullopt;
    EXPECT_FALSE(humidityItem(w));

    EXPECT_EQ(recordedByText({"Apple Watch Series 9", "applewatch"}), "Recorded on Apple Watch Series 9");
}

// Resets the settings on both sides of each test, so none inherits a unit from an earlier one or
// leaves its own behind. GoogleTest builds a new fixture per test and destroys it after the body,
// so the settings member outlives the presenters that hold a pointer to it.
class WorkoutStatsPresenterTest : public ::testing::Test
{
protected:
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    SettingsManager settings;
};

TEST_F(WorkoutStatsPresenterTest, ShowsTheWorkoutAndFollowsTheUnitSettingsLive)
{
    WorkoutData run = workout("Running");
    run.isIndoor = false;
    run.averagePace = 6.5;
    run.temperature = 10;
    WorkoutStatsPresenter presenter;
    presenter.setSettings(&settings);
    EXPECT_FALSE(presenter.hasWorkout());
    EXPECT_FALSE(presenter.splitsTable()->shown());

    presenter.setWorkout(workoutValue(run));
    presenter.setStepCount(6123);
    presenter.setRecordingDevice(recordingDeviceValue(WorkoutRecordingDevice{"Apple Watch Ultra", "applewatch"}));
    EXPECT_TRUE(presenter.hasWorkout());
    EXPECT_EQ(presenter.placeLabel(), "Outdoor");
    EXPECT_EQ(presenter.kindName(), "Run");
    EXPECT_EQ(presenter.symbolName(), "figure.run");
    EXPECT_EQ(presenter.kindColor(), QColor(0xAF, 0x52, 0xDE));
    EXPECT_EQ(presenter.dateLine(), "Wednesday, June 4, 2025 at\u00a07:05\u202fAM");
    EXPECT_EQ(presenter.temperature().toMap().value("text").toString(), "10°C");
    EXPECT_FALSE(presenter.humidity().isValid());
    EXPECT_TRUE(presenter.hasRecordingDevice());
    EXPECT_EQ(presenter.recordedByText(), "Recorded on Apple Watch Ultra");
    EXPECT_EQ(presenter.deviceSymbol(), "applewatch");
    const auto cards = presenter.cards();
    // The four base cards, then pace at index 4 and steps at index 5. This run has no climb, so
    // there is no elevation card between them; the indexes used below rest on that.
    ASSERT_EQ(cards.size(), 6);
    EXPECT_EQ(cards[5].toMap().value("value").toString(), "6,123");

    QList<WorkoutSplit> splits;
    for (int i = 0; i < 3; ++i) {
        // The splits follow one another without a gap, each 330 s for 1000 m, so the second runs
        // from 330 s to 660 s after the start.
        splits.append({i + 1, 1000, 330, false, start.addSecs(330 * i), start.addSecs(330 * (i + 1))});
    }
    presenter.setSplits(splitValues(splits));
    EXPECT_TRUE(presenter.splitsTable()->shown());
    EXPECT_EQ(presenter.splitsTable()->paceHeader(), "PACE /km");
    EXPECT_FALSE(presenter.splitsTable()->showHR());
    // One sample, 60 s in and thus inside the first split, is enough to bring up the heart rate
    // column.
    presenter.setHeartRateSamples(heartRateSampleValues({{start.addSecs(60), 140}}));
    EXPECT_TRUE(presenter.splitsTable()->showHR());

    // Created after all the setters, so it counts only what the settings cause. At least one
    // signal is required, not exactly one, because one write may be reported more than once.
    QSignalSpy changes(&presenter, &WorkoutStatsPresenter::changed);
    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_GE(changes.size(), 1);
    EXPECT_EQ(presenter.cards()[1].toMap().value("unit").toString(), "miles");
    EXPECT_EQ(presenter.cards()[4].toMap().value("value").toString(), "10:27");
    EXPECT_EQ(presenter.temperature().toMap().value("text").toString(), "50°F");
    EXPECT_EQ(presenter.splitsTable()->paceHeader(), "PACE /mi");

    changes.clear();
    // The unit system is still imperial here, so the return from 50°F to 10°C can come only from
    // the explicit temperature unit.
    Settings::temperatureUnit().write(TemperatureUnit::celsius);
    EXPECT_GE(changes.size(), 1);
    EXPECT_EQ(presenter.temperature().toMap().value("text").toString(), "10°C");

    // A swim has no splits table even with splits; a value that is no workout clears everything.
    run.workoutType = QStringLiteral("Swimming");
    presenter.setWorkout(workoutValue(run));
    // The splits set earlier are still in place; the kind of workout alone hides the table.
    EXPECT_FALSE(presenter.splitsTable()->shown());
    // A value of the wrong type must clear the earlier workout instead of leaving its cards on
    // screen. The step count is still set, yet no card remains.
    presenter.setWorkout(QVariant(QStringLiteral("nothing")));
    EXPECT_FALSE(presenter.hasWorkout());
    EXPECT_TRUE(presenter.cards().isEmpty());
    EXPECT_TRUE(presenter.kindName().isEmpty());
    presenter.setRecordingDevice(recordingDeviceValue(std::nullopt));
    EXPECT_FALSE(presenter.hasRecordingDevice());
}

TEST_F(WorkoutStatsPresenterTest, ReadsValuesThatArriveAsScriptObjects)
{
    // What a QML `var` property hands on: the record wrapped as a script value.
    QJSEngine engine;
    WorkoutStatsPresenter presenter;
    presenter.setSettings(&settings);
    presenter.setWorkout(workoutValue(workout("Walking")));
    // The device goes into the script engine and back, as when passing through QML, and must still
    // be recognised by the presenter.
    presenter.setRecordingDevice(engine.fromScriptValue<RecordingDeviceValue>(
        engine.toScriptValue(recordingDeviceValue(WorkoutRecordingDevice{"iPhone 15", "iphone"}))));
    EXPECT_TRUE(presenter.hasRecordingDevice());
    EXPECT_EQ(presenter.recordedByText(), "Recorded on iPhone 15");
    // Here the number stays wrapped as a QJSValue inside the QVariant, so the presenter has to
    // unwrap it before it can count the steps.
    presenter.setStepCount(QVariant::fromValue(engine.toScriptValue(4321)));
    EXPECT_EQ(presenter.cards().last().toMap().value("value").toString(), "4,321");
    // A variant that wraps no script value must come back unchanged.
    EXPECT_EQ(plainValue(QVariant(7)), QVariant(7));
}

} // namespace
} // namespace vexlo::activity
