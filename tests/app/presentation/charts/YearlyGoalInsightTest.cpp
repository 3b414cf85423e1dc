// The yearly goal insight's tiles, fill and marker from progress values.
#include "app/foundation/HexColor.h"
#include "app/presentation/charts/YearlyGoalInsightPresenter.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "tests/support/TemporarySettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;
using namespace vexlo::presentation;

namespace {

// The time is fixed at 15:00 UTC, so a UTC calendar sees exactly the given date whatever time zone
// the machine runs in.
QDateTime on(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(15, 0), QTimeZone::utc());
}

// The goal must not be zero, since it divides the steps. The fraction is left uncapped: 1234567 of
// 1000000 gives 1.234567, which the presenter test needs to see the fill stop at 1. The year stays
// 2025 even for a date in 2024, and the pace fields keep their defaults.
YearlyGoalProgress reached(qint64 steps, qint64 goal, std::optional<QDateTime> date)
{
    YearlyGoalProgress p;
    p.year = 2025;
    p.goal = goal;
    p.stepsThisYear = steps;
    p.fraction = double(steps) / double(goal);
    p.isReached = true;
    p.reachedDate = date;
    return p;
}

// Leaves isReached and reachedDate at their defaults and varies just the two numbers the tiles
// show. Two calls with the same arguments give equal values, which the repeated setProgress below
// relies on.
YearlyGoalProgress open(qint64 perDay, qint64 projected)
{
    YearlyGoalProgress p;
    p.year = 2025;
    p.goal = 3650000;
    p.stepsThisYear = 1200000;
    p.fraction = 0.3288;
    p.onPaceFraction = 0.274;
    p.stepsPerDayNeeded = perDay;
    p.projectedTotal = projected;
    return p;
}

// QLocale::setDefault acts on the whole process, so the destructor has to put the default back or
// later tests would format with the wrong separators. It goes to US English, not to the locale
// that was set before, so nested scopes would not unwind. Give the object a name: an unnamed
// temporary would end on its own line.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

TEST(YearlyGoalInsight, TilesPerCase)
{
    const DayCalendar utc(QTimeZone::utc());
    struct Case
    {
        const char* name;
        YearlyGoalProgress progress;
        YearlyGoalInsightTiles expected;
    };
    // The excess keeps its plus sign at zero, so 1000 of 1000 reads "+0". The day count includes
    // the day itself: 1 February is 31 + 1 = 32. Projected totals are shortened from some size on,
    // 4,380,000 to "4.4M", while 950 stays as it is.
    const Case cases[] = {
        {"reached on 1 February",
         reached(1234567, 1000000, on(2025, 2, 1)),
         {"+234,567", "steps past goal", "32", "days to reach it"}},
        {"reached exactly on the last day of a leap year",
         reached(1000, 1000, on(2024, 12, 31)),
         {"+0", "steps past goal", "366", "days to reach it"}},
        {"reached without a date",
         reached(20000, 10000, std::nullopt),
         {"+10,000", "steps past goal", "-", "days to reach it"}},
        {"not reached", open(9246, 4380000), {"9,246", "steps/day to finish", "4.4M", "projected total"}},
        {"not reached, small numbers", open(3, 950), {"3", "steps/day to finish", "950", "projected total"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(yearlyGoalInsightTiles(c.progress, utc), c.expected);
    }
}

TEST(YearlyGoalInsight, NumbersFollowTheLocaleAndDaysTheCalendar)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const DayCalendar utc(QTimeZone::utc());
    // The call takes no locale, so the grouping has to come from the default set above: 1234567 -
    // 1000000 = 234567, shown with a dot.
    EXPECT_EQ(yearlyGoalInsightTiles(reached(1234567, 1000000, std::nullopt), utc).firstValue, "+234.567");
    EXPECT_EQ(yearlyGoalInsightTiles(open(12345, 4380000), utc).firstValue, "12.345");
    // 23:30 UTC on 31 January is 1 February in Berlin.
    const QDateTime lateJanuary(QDate(2025, 1, 31), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(daysToReachText(lateJanuary, utc), "31");
    EXPECT_EQ(daysToReachText(lateJanuary, DayCalendar(QTimeZone("Europe/Berlin"))), "32");
    // An invalid date gives "0" here, while a progress without a date shows "-" in its tile, so
    // the two cases must stay apart.
    EXPECT_EQ(daysToReachText(QDateTime(), utc), "0");
}

TEST(YearlyGoalInsight, FillAndMarker)
{
    // Fractions are held between 0 and 1. NaN needs care of its own: every ordering comparison
    // with it is false, so an ordinary clamp would pass it through.
    const std::pair<double, double> fills[] = {{-0.5, 0}, {0, 0},   {0.3288, 0.3288},
                                               {1, 1},    {1.7, 1}, {std::nan(""), 0}};
    for (const auto& [fraction, expected] : fills)
        EXPECT_DOUBLE_EQ(yearlyGoalFillFraction(fraction), expected) << fraction;

    // The values fit fraction * width - 1, held between 0 and width - 2. 0.5 * 300 - 1 is 149,
    // 0.002 * 300 - 1 is -0.4 and becomes 0, and 1 * 300 - 1 is 299 and becomes 298. At width 1
    // the upper bound is -1, below the lower one, and it wins.
    const std::tuple<double, double, double> markers[] = {
        // on-pace fraction, width, offset
        {0, 300, 0}, {0.002, 300, 0}, {0.5, 300, 149}, {1, 300, 298}, {1.4, 300, 298}, {0.5, 1, -1},
    };
    for (const auto& [fraction, width, expected] : markers)
        EXPECT_DOUBLE_EQ(onPaceMarkerOffset(fraction, width), expected) << fraction << " " << width;
}

TEST(YearlyGoalInsight, PresenterAccentFollowsReachedAndTheme)
{
    // Declared first, so it is destroyed last, after the manager and the presenter.
    test::TemporarySettings suite;
    SettingsManager settings;
    YearlyGoalInsightPresenter presenter;
    presenter.setSettingsObject(&settings);
    QSignalSpy progressChanges(&presenter, &YearlyGoalInsightPresenter::progressChanged);
    QSignalSpy accentChanges(&presenter, &YearlyGoalInsightPresenter::accentColorChanged);

    presenter.setProgress(open(9246, 4380000));
    EXPECT_EQ(progressChanges.count(), 1);
    EXPECT_FALSE(presenter.isReached());
    EXPECT_EQ(presenter.accentColor(), colorFromHex(inProgressColorHex(ColorThemePreset::classic)));
    EXPECT_EQ(presenter.secondValue(), "4.4M");
    // 200 * 0.274 - 1 is 53.8, inside the bounds, so the plain formula holds.
    EXPECT_DOUBLE_EQ(presenter.markerOffset(200), 200 * 0.274 - 1);
    presenter.setProgress(open(9246, 4380000));
    EXPECT_EQ(progressChanges.count(), 1);

    presenter.setProgressVariant(QVariant::fromValue(reached(1234567, 1000000, on(2025, 2, 1))));
    EXPECT_EQ(progressChanges.count(), 2);
    EXPECT_TRUE(presenter.isReached());
    EXPECT_DOUBLE_EQ(presenter.fillFraction(), 1);
    EXPECT_EQ(presenter.firstValue(), "+234,567");
    EXPECT_EQ(presenter.secondValue(), "32");
    EXPECT_EQ(presenter.accentColor(), colorFromHex(completedColorHex(ColorThemePreset::classic)));

    // The switch to reached may already have signalled an accent change, so the count is taken
    // relative to this point.
    const int before = accentChanges.count();
    Settings::colorThemePreset().write(ColorThemePreset::emerald);
    EXPECT_EQ(accentChanges.count(), before + 1);
    EXPECT_EQ(presenter.accentColor(), colorFromHex(completedColorHex(ColorThemePreset::emerald)));
    // The accent follows the settings it was handed, not the suite: without them it keeps its theme.
    presenter.setSettingsObject(nullptr);
    Settings::colorThemePreset().write(ColorThemePreset::classic);
    EXPECT_EQ(presenter.accentColor(), colorFromHex(completedColorHex(ColorThemePreset::emerald)));
    // Classic was written while the presenter had no settings. Handing them back must read the
    // current theme at once, with no further write to trigger it.
    presenter.setSettingsObject(&settings);
    EXPECT_EQ(presenter.accentColor(), colorFromHex(completedColorHex(ColorThemePreset::classic)));

    // A variant of another type resets the progress to its default; the reached state from before
    // must not linger.
    presenter.setProgressVariant(QVariant(QStringLiteral("not a progress")));
    EXPECT_FALSE(presenter.isReached());
    EXPECT_EQ(presenter.progress(), YearlyGoalProgress{});
}
