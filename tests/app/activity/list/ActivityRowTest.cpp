// The workout card: which value it shows for each kind and place, the distance and calorie texts, the date label
// around today and the turn of the year, and the cards' texts a workout list hands out, following the unit
// setting, the appearance and the day.
#include "app/activity/list/ActivityRow.h"
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/WorkoutStats.h"
#include "app/activity/list/MonthSummary.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include "tests/app/steps/DataTestSupport.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// Walks the registered setting keys and resets them one by one. The fixture runs this before and
// after its tests, so a unit system written in one test can't reach the next, not even when a
// fatal assertion ends the test early.
void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

// Passing zone, locale and first weekday explicitly keeps expected texts such as "Tuesday, June
// 17" independent of the machine that runs the tests.
const CalendarSettings utc{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};

QDateTime utcAt(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

WorkoutData workout(const char* type, std::optional<bool> indoor, double meters = 5230, double kcal = 245.9)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = utcAt(2025, 6, 18, 7, 5);
    w.duration = 1800;
    w.distance = meters;
    w.activeEngery = kcal;
    // An empty optional means the place is not known, which is a third state beside indoor and
    // outdoor and gets its own rows in the table below.
    w.isIndoor = indoor;
    return w;
}

TEST(ActivityRow, EachKindAndPlaceShowsItsNameSymbolAndValue)
{
    struct Case
    {
        const char* type;
        std::optional<bool> indoor;
        const char* place;
        const char* name;
        const char* symbol;
        const char* value;
        const char* unit;
    };
    // The place decides the value for cycling: indoors it shows calories, outdoors or unset the
    // distance. Rowing shows calories in both places. Hiking, soccer and strength training carry a
    // place in the data but show no label for it. Type names match case-sensitively, so "running"
    // ends up as "Other" just as the unknown "Parkour" does.
    const Case cases[] = {
        {"Running", false, "Outdoor", "Run", "figure.run", "5.23", "km"},
        {"Running", true, "Indoor", "Run", "figure.run.treadmill", "5.23", "km"},
        {"Walking", std::nullopt, "", "Walk", "figure.walk", "5.23", "km"},
        {"Cycling", true, "Indoor", "Cycle", "figure.indoor.cycle", "246", "cal"},
        {"Cycling", false, "Outdoor", "Cycle", "figure.outdoor.cycle", "5.23", "km"},
        {"Cycling", std::nullopt, "", "Cycle", "figure.outdoor.cycle", "5.23", "km"},
        {"Swimming", true, "Indoor", "Swim", "figure.pool.swim", "5.23", "km"},
        {"Rowing", true, "Indoor", "Row", "figure.rower", "246", "cal"},
        {"Rowing", false, "Outdoor", "Row", "figure.rower", "246", "cal"},
        {"Hiking", true, "", "Hiking", "figure.hiking", "5.23", "km"},
        {"Soccer", false, "", "Soccer", "figure.soccer", "5.23", "km"},
        {"Traditional Strength Training", true, "", "Traditional Strength Training",
         "figure.strengthtraining.traditional", "246", "cal"},
        {"Parkour", true, "", "Other", "figure.mixed.cardio", "246", "cal"},
        {"running", false, "", "Other", "figure.mixed.cardio", "246", "cal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.indoor ? (*c.indoor ? " indoor" : " outdoor") : " unset"));
        const auto values =
            activityRowValues(workout(c.type, c.indoor), UnitSystem::metric, utcAt(2025, 6, 18, 9), utc);
        EXPECT_EQ(values.placeLabel, c.place);
        EXPECT_EQ(values.kindName, c.name);
        EXPECT_EQ(values.symbolName, c.symbol);
        EXPECT_EQ(values.valueText, c.value);
        EXPECT_EQ(values.unitText, c.unit);
        // The table is read in metric units throughout, so "km" marks exactly the rows that show a
        // distance.
        EXPECT_EQ(values.showsDistance, QString::fromLatin1(c.unit) == "km");
        // U+202F is the narrow no-break space that the English time format puts before AM and PM;
        // an ordinary space here would fail the comparison.
        EXPECT_EQ(values.startTime, "7:05\u202fAM");
    }
}

TEST(ActivityRow, DistanceHasTwoDecimalsWithAPointInEveryLocale)
{
    // One mile is 1609.344 m, so this input has to come out as exactly 1.00.
    EXPECT_EQ(rowDistanceText(1609.344, UnitSystem::imperial), "1.00");
    EXPECT_EQ(rowDistanceText(0, UnitSystem::metric), "0.00");
    EXPECT_EQ(rowDistanceText(12345.6, UnitSystem::metric), "12.35");
    EXPECT_EQ(rowDistanceText(1234567, UnitSystem::metric), "1234.57"); // no grouping
    // A default-constructed QLocale copies the current default. That default belongs to the whole
    // process, so it is put back below before other tests format numbers.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 10000 / 1609.344 is 6.2137, written "6.21"; a text formed with the German default would read
    // "6,21".
    EXPECT_EQ(rowDistanceText(10000, UnitSystem::imperial), "6.21");
    QLocale::setDefault(saved);

    const auto values =
        activityRowValues(workout("Running", false, 1609.344), UnitSystem::imperial, utcAt(2025, 6, 18, 9), utc);
    EXPECT_EQ(values.valueText, "1.00");
    EXPECT_EQ(values.unitText, "miles");
}

TEST(ActivityRow, CaloriesDropTheirFraction)
{
    // The fraction goes by rounding to the nearest whole number, not by cutting: 245.9 becomes 246
    // and, below, -3.7 becomes -4.
    EXPECT_EQ(rowCaloriesText(245.9), "246") << "rounded as the detail and the month line round it";
    EXPECT_EQ(rowCaloriesText(88.6), "89");
    EXPECT_EQ(rowCaloriesText(0), "0");
    // Calories group their thousands, unlike the distance text, which writes 1234.57 without a
    // separator.
    EXPECT_EQ(rowCaloriesText(12345.2), "12,345");
    EXPECT_EQ(rowCaloriesText(-3.7), "-4");
    // A value that is no number, or is far beyond the range of integers like 1e300, gives a dash
    // instead of digits.
    EXPECT_EQ(rowCaloriesText(std::nan("")), "\u2014");
    EXPECT_EQ(rowCaloriesText(1e300), "\u2014");
}

TEST(ActivityRow, DateLabelNamesTodayOrTheDayWithTheYearOfOtherYears)
{
    struct Case
    {
        QDateTime start;
        QDateTime now;
        const char* label;
    };
    // "Today" compares calendar days, not elapsed time: 23 hours 58 minutes apart within June 18
    // is still today, while two minutes across midnight is not. The year works the same way, so a
    // workout of December 31 carries 2025 on January 1 although it is hours old. An invalid start
    // gives an empty label.
    const Case cases[] = {
        {utcAt(2025, 6, 18, 0, 1), utcAt(2025, 6, 18, 23, 59), "Today"},
        {utcAt(2025, 6, 17, 23, 59), utcAt(2025, 6, 18, 0, 1), "Tuesday, June 17"},
        {utcAt(2025, 3, 3, 8), utcAt(2025, 6, 18, 9), "Monday, March 3"},
        {utcAt(2024, 3, 4, 8), utcAt(2025, 6, 18, 9), "Monday, March 4, 2024"},
        {utcAt(2025, 12, 31, 18), utcAt(2026, 1, 1, 0, 30), "Wednesday, December 31, 2025"},
        {QDateTime(), utcAt(2025, 6, 18, 9), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(rowDateLabel(c.start, c.now, utc), c.label);
    }
}

TEST(ActivityRow, DaysAndTimesAreTheUsersCalendarDays)
{
    // 02:00 UTC on June 18 is 22:00 on June 17 in New York.
    const CalendarSettings newYork{QTimeZone("America/New_York"), utc.locale, Qt::Sunday};
    WorkoutData run = workout("Running", false);
    run.startDate = utcAt(2025, 6, 18, 2);
    // New York is four hours behind UTC in June, so "now" is 9:00 on June 18 there and the run
    // belongs to the evening before.
    const auto values = activityRowValues(run, UnitSystem::metric, utcAt(2025, 6, 18, 13), newYork);
    EXPECT_EQ(values.dateLabel, "Tuesday, June 17");
    EXPECT_EQ(values.startTime, "10:00\u202fPM");
    // Same workout and same moment, but in UTC both fall on June 18: the calendar argument alone
    // turns the label into "Today".
    EXPECT_EQ(activityRowValues(run, UnitSystem::metric, utcAt(2025, 6, 18, 13), utc).dateLabel, "Today");
}

TEST(ActivityRow, SpokenLabelReadsTheCardInOrder)
{
    const auto values = activityRowValues(workout("Running", true), UnitSystem::metric, utcAt(2025, 6, 18, 9), utc);
    EXPECT_EQ(values.accessibilityLabel, "Indoor Run, 5.23 km, Today, 7:05\u202fAM");
    // With no place the label starts at the kind, without a leading comma or space. "Now" is a day
    // later here, so the date is spelled out.
    const auto yoga = activityRowValues(workout("Yoga", std::nullopt), UnitSystem::metric, utcAt(2025, 6, 19, 9), utc);
    EXPECT_EQ(yoga.accessibilityLabel, "Yoga, 246 cal, Wednesday, June 18, 7:05\u202fAM");
}

// Three separate texts have to agree on one rounding. 88.5 lies exactly halfway, where rounding
// half up gives 89 and rounding half to even gives 88; 1289.5 needs a thousands separator as well.
TEST(ActivityRow, TheRowTheMonthLineAndTheDetailWriteOneCalorieFigure)
{
    for (const double kcal : {88.6, 88.4, 88.5, 1289.5}) {
        SCOPED_TRACE(kcal);
        const WorkoutData yoga = workout("Yoga", std::nullopt, 0, kcal);
        const QString row = activityRowValues(yoga, UnitSystem::metric, utcAt(2025, 6, 19, 9), utc).valueText;
        const QList<StatCardModel> cards = statCards(yoga, std::nullopt, UnitSystem::metric);
        const auto energy = std::find_if(cards.cbegin(), cards.cend(),
                                         [](const StatCardModel& card) { return card.key == "activeEnergy"; });
        // Stops the test if no card has the key, since the iterator is dereferenced next.
        ASSERT_NE(energy, cards.cend());
        EXPECT_EQ(energy->value, row);
        // The month line writes its unit as "kcal" and the card as "cal", so the number is what
        // they share and the unit is appended here.
        EXPECT_TRUE(summaryParts({yoga}, UnitSystem::metric, utc.timeZone).contains(row + " kcal"))
            << summaryParts({yoga}, UnitSystem::metric, utc.timeZone).join(" | ").toStdString();
    }
    // The loop compares the texts with one another, so it would also pass if they all went wrong
    // in the same way. This pins the figure itself.
    EXPECT_EQ(activityRowValues(workout("Yoga", std::nullopt, 0, 88.6), UnitSystem::metric, utcAt(2025, 6, 19, 9), utc)
                  .valueText,
              "89");
}

// Clock and zone are declared before the model, so they are pinned before it is constructed and
// released after it is destroyed.
class WorkoutListCardsTest : public ::testing::Test
{
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }

    // Reads through data() with an index, the way a view asks for a role, so the tests cover the
    // role mapping and not just the text functions.
    QVariant role(int row, WorkoutListModel::Role role) const { return model.data(model.index(row), role); }

    test::PinnedClock clock{utcAt(2025, 6, 18, 9)};
    test::PinnedZone zone{"UTC", QLocale(QLocale::English, QLocale::UnitedStates)};
    SettingsManager settings;
    WorkoutListModel model;
};

TEST_F(WorkoutListCardsTest, RowsHandOutWhatTheirCardsShow)
{
    const WorkoutData run = workout("Running", false, 10000);
    const WorkoutData ride = workout("Cycling", true, 21000, 402.8);
    model.setWorkouts({run, ride});
    // No calendar is passed here, so the parameter's default applies.
    const auto expected = activityRowValues(run, UnitSystem::metric, Clock::now());
    // QUuid writes its digits in lower case, hence the toUpper() to match the form the role hands
    // out.
    EXPECT_EQ(role(0, WorkoutListModel::WorkoutIdRole).toString(), run.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(role(0, WorkoutListModel::KindNameRole).toString(), "Run");
    EXPECT_EQ(role(0, WorkoutListModel::PlaceLabelRole).toString(), "Outdoor");
    EXPECT_EQ(role(0, WorkoutListModel::StartTimeRole).toString(), "7:05\u202fAM");
    EXPECT_EQ(role(0, WorkoutListModel::ValueTextRole).toString(), "10.00");
    EXPECT_EQ(role(0, WorkoutListModel::UnitTextRole).toString(), "km");
    EXPECT_EQ(role(0, WorkoutListModel::DateLabelRole).toString(), "Today");
    EXPECT_EQ(role(0, WorkoutListModel::AccessibilityLabelRole).toString(), expected.accessibilityLabel);
    EXPECT_EQ(role(1, WorkoutListModel::ValueTextRole).toString(), "403") << "an indoor ride shows its calories";
    EXPECT_EQ(role(1, WorkoutListModel::UnitTextRole).toString(), "cal");
    EXPECT_EQ(role(0, WorkoutListModel::KindColorRole).value<QColor>(), QColor(0xAF, 0x52, 0xDE)); // systemPurple

    // The symbol is the glyph `Symbol` draws for the kind's name.
    const RowSymbolGlyph glyph = rowSymbolGlyph(expected.symbolName);
    EXPECT_FALSE(glyph.text.isEmpty());
    EXPECT_EQ(role(0, WorkoutListModel::SymbolGlyphRole).toString(), glyph.text);
    EXPECT_EQ(role(0, WorkoutListModel::SymbolRotationRole).toInt(), glyph.rotation);
    // An unknown name gives an empty glyph, which is what makes the isEmpty() check above a real
    // proof that the symbol was found.
    EXPECT_TRUE(rowSymbolGlyph(QStringLiteral("no.such.symbol")).text.isEmpty());
}

TEST_F(WorkoutListCardsTest, TheUnitSettingAndTheAppearanceChangeTheirRolesInEveryRow)
{
    model.setSettings(&settings);
    model.setWorkouts({workout("Running", false, 10000), workout("Walking", false, 3000)});
    ASSERT_EQ(role(0, WorkoutListModel::ValueTextRole).toString(), "10.00");
    // Attached after the rows are set, so the counts below start at zero and hold just the changes
    // made from here on.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    Settings::unitSystem().write(UnitSystem::imperial);
    // One signal spans both rows, from row 0 to row 1, instead of one per row. The assertion is
    // fatal because changes[0] is read next.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 1);
    const auto roles = changes[0][2].value<QList<int>>();
    for (const int changed :
         {WorkoutListModel::ValueTextRole, WorkoutListModel::UnitTextRole, WorkoutListModel::AccessibilityLabelRole})
        EXPECT_TRUE(roles.contains(changed)) << changed;
    // 10000 m is 6.2137 miles and, in the second row, 3000 m is 1.864 miles.
    EXPECT_EQ(role(0, WorkoutListModel::ValueTextRole).toString(), "6.21");
    EXPECT_EQ(role(0, WorkoutListModel::UnitTextRole).toString(), "miles");
    EXPECT_EQ(role(1, WorkoutListModel::ValueTextRole).toString(), "1.86");

    model.setDark(true);
    model.setDark(true);
    ASSERT_EQ(changes.size(), 2) << "the same appearance again changes nothing";
    // An exact match, where the unit change above was checked with contains(): the appearance may
    // touch the colour and no text.
    EXPECT_EQ(changes[1][2].value<QList<int>>(), QList<int>{WorkoutListModel::KindColorRole});
    EXPECT_EQ(role(0, WorkoutListModel::KindColorRole).value<QColor>(), workoutKindColor(WorkoutType::running, true));
    // If the light and dark colours were equal, the check above would pass even for a model that
    // ignored the appearance.
    EXPECT_NE(workoutKindColor(WorkoutType::running, true), workoutKindColor(WorkoutType::running, false));

    // A list that no longer follows the settings keeps what it showed until it is asked again.
    model.setSettings(nullptr);
    Settings::unitSystem().write(UnitSystem::metric);
    // Still the two signals from before: neither letting go of the settings nor the later write
    // sent a third.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(WorkoutListCardsTest, TodaysCardSaysTodayOnlyThatDay)
{
    model.setWorkouts({workout("Yoga", std::nullopt)});
    EXPECT_EQ(role(0, WorkoutListModel::DateLabelRole).toString(), "Today");
    // The rows are not set again in this test. The clock alone moves, and the label has to follow
    // it at the next read.
    clock.clock().set(utcAt(2025, 6, 18, 23, 59));
    EXPECT_EQ(role(0, WorkoutListModel::DateLabelRole).toString(), "Today");
    // Two minutes past midnight the workout of 7:05 the day before loses "Today", in the label and
    // in the spoken text alike.
    clock.clock().set(utcAt(2025, 6, 19, 0, 1));
    EXPECT_EQ(role(0, WorkoutListModel::DateLabelRole).toString(), "Wednesday, June 18");
    EXPECT_EQ(role(0, WorkoutListModel::AccessibilityLabelRole).toString(),
              "Yoga, 246 cal, Wednesday, June 18, 7:05\u202fAM");
}

} // namespace
} // namespace vexlo::activity
