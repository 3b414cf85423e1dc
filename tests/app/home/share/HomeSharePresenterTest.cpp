// The texts of the home step share image and the card it publishes, in the pinned en_US locale and UTC.
#include "app/home/share/HomeSharePresenter.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::home;

namespace {

// Checks the texts and the share card made from home share figures, with a fixed now passed in so
// that no result depends on the day the tests run. The helper here builds the moments, figures
// puts one constant set of numbers round a period and a count mode, and the tests hand these to
// the presenter's free functions. The first four tests compare returned texts and carry nothing
// from one case to the next. The last runs updateShareCardContext several times on a single
// ShareCardContext, so the order of its calls matters.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// The first day of a year, in the afternoon: yesterday already lies in another month and another
// year. Both 00:00 and 23:59:59 of this day have to read as Today, though one comes before now and
// the other after it.
const QDateTime now = utc(2026, 1, 1, 15, 30);

// The numbers are the same for whichever period and mode is asked, so a difference between two
// labels can come only from these two arguments.
HomeShareFigures figures(HomeSharePeriod period, StepCountMode mode = StepCountMode::total)
{
    HomeShareFigures result;
    result.period = std::move(period);
    result.countMode = mode;
    result.stepCount = 12345;
    result.distanceKm = 8.5;
    result.calories = 412.4;
    return result;
}

} // namespace

TEST(HomeSharePresenter, PeriodLabels)
{
    struct Case
    {
        const char* name;
        HomeSharePeriod period;
        QString expected;
    };
    const Case cases[] = {
        {"today, early", HomeSharePeriod::daily(utc(2026, 1, 1)), QStringLiteral("Today")},
        {"today, late", HomeSharePeriod::daily(utc(2026, 1, 1, 23, 59, 59)), QStringLiteral("Today")},
        {"yesterday", HomeSharePeriod::daily(utc(2025, 12, 31, 23, 59)), QStringLiteral("Wednesday, Dec 31")},
        {"another day", HomeSharePeriod::daily(utc(2025, 12, 25)), QStringLiteral("Thursday, Dec 25")},
        {"tomorrow", HomeSharePeriod::daily(utc(2026, 1, 2)), QStringLiteral("Friday, Jan 2")},
        {"month", HomeSharePeriod::monthly(utc(2025, 12, 14)), QStringLiteral("December 2025")},
        {"month of today", HomeSharePeriod::monthly(utc(2026, 1, 1)), QStringLiteral("January 2026")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(basePeriodLabel(c.period, now), c.expected);
    }
    // The week is the locale's medium interval with the shared month and year written once.
    const QString week = basePeriodLabel(HomeSharePeriod::weekly(utc(2025, 12, 21), utc(2025, 12, 27)), now);
    // The characters between the two days are left open, since the dash and its spacing come from
    // the locale data. A label that wrote the month twice, as in Dec 21 to Dec 27, 2025, would
    // pass the first two checks and fail the count.
    EXPECT_TRUE(week.startsWith(QStringLiteral("Dec 21"))) << week.toStdString();
    EXPECT_TRUE(week.endsWith(QStringLiteral("27, 2025"))) << week.toStdString();
    EXPECT_EQ(week.count(QStringLiteral("Dec")), 1) << week.toStdString();
}

TEST(HomeSharePresenter, AveragePrefixOnlyForWeeksAndMonthsInAverageMode)
{
    const auto day = HomeSharePeriod::daily(utc(2025, 12, 25));
    const auto week = HomeSharePeriod::weekly(utc(2025, 12, 21), utc(2025, 12, 27));
    const auto month = HomeSharePeriod::monthly(utc(2025, 12, 1));
    struct Case
    {
        const char* name;
        HomeSharePeriod period;
        StepCountMode mode;
        bool prefixed;
    };
    const Case cases[] = {
        {"day, average", day, StepCountMode::average, false},    {"day, total", day, StepCountMode::total, false},
        {"week, average", week, StepCountMode::average, true},   {"week, total", week, StepCountMode::total, false},
        {"month, average", month, StepCountMode::average, true}, {"month, total", month, StepCountMode::total, false},
    };
    const QString prefix = QStringLiteral("Daily avg · ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showsAveragePrefix(c.period, c.mode), c.prefixed);
        // The expected text is built from basePeriodLabel itself, so the loop proves only that the
        // prefix is put in front and the rest left alone. The literal after the loop pins one
        // whole label.
        const QString base = basePeriodLabel(c.period, now);
        EXPECT_EQ(sharePeriodLabel(figures(c.period, c.mode), now), c.prefixed ? prefix + base : base);
    }
    EXPECT_EQ(sharePeriodLabel(figures(month, StepCountMode::average), now),
              QStringLiteral("Daily avg · December 2025"));
}

TEST(HomeSharePresenter, FigureTexts)
{
    // The input is in kilometres for both unit systems: 1.234 km is about 0.7668 mi, which rounds
    // to 0.77.
    EXPECT_EQ(distanceText(1.234, UnitSystem::imperial), QStringLiteral("0.77"));
    EXPECT_EQ(distanceUnitText(UnitSystem::imperial), QStringLiteral("mi"));
    EXPECT_EQ(distanceText(1.234, UnitSystem::metric), QStringLiteral("1.23"));
    EXPECT_EQ(distanceUnitText(UnitSystem::metric), QStringLiteral("km"));
    EXPECT_EQ(distanceText(0, UnitSystem::metric), QStringLiteral("0.00"));
    EXPECT_EQ(distanceText(12.345678, UnitSystem::metric), QStringLiteral("12.35"));
    EXPECT_EQ(distanceText(2000, UnitSystem::imperial), QStringLiteral("1242.74")); // no grouping

    EXPECT_EQ(caloriesText(412.4), QStringLiteral("412"));
    EXPECT_EQ(caloriesText(412.5), QStringLiteral("412")); // an exact half goes to the even
    // 412.5 and 413.5 are both exact in binary, so they meet the tie rule itself and not a
    // rounding error: one goes down, the other up.
    EXPECT_EQ(caloriesText(413.5), QStringLiteral("414"));
    EXPECT_EQ(caloriesText(0), QStringLiteral("0"));
    EXPECT_EQ(caloriesText(1234.7), QStringLiteral("1,235"));
    EXPECT_EQ(caloriesText(2761.2), QStringLiteral("2,761")) << "grouped like the app's other calorie figures";

    // No value and zero are different answers: without a flight count there is no text at all,
    // while a count of 0 is still written.
    EXPECT_EQ(flightsText(std::nullopt), std::nullopt);
    EXPECT_EQ(flightsText(0), QStringLiteral("0"));
    EXPECT_EQ(flightsText(12), QStringLiteral("12"));

    EXPECT_EQ(stepCountTitle(12345), QStringLiteral("12,345 steps"));
    EXPECT_EQ(stepCountTitle(0), QStringLiteral("0 steps"));
    EXPECT_EQ(stepCountTitle(1234567), QStringLiteral("1,234,567 steps"));
}

TEST(HomeSharePresenter, IdentifiersInShortestRoundTripSeconds)
{
    struct Case
    {
        const char* name;
        HomeSharePeriod period;
        QString expected;
    };
    // The seconds count from 2001-01-01 00:00 UTC. Up to 2026-01-01 that is 25 years with 6 leap
    // days, 9131 days, and 9131 × 86400 = 788918400. A moment before the reference date is
    // negative, so its minus sign follows the separating hyphen and two stand in a row.
    const Case cases[] = {
        {"whole seconds get .0", HomeSharePeriod::daily(utc(2026, 1, 1)), QStringLiteral("steps-daily-788918400.0")},
        {"a fraction stays short", HomeSharePeriod::daily(utc(2026, 1, 1, 0, 0, 0, 500)),
         QStringLiteral("steps-daily-788918400.5")},
        {"milliseconds", HomeSharePeriod::daily(utc(2026, 1, 1, 0, 0, 1, 250)),
         QStringLiteral("steps-daily-788918401.25")},
        {"the reference date", HomeSharePeriod::daily(utc(2001, 1, 1)), QStringLiteral("steps-daily-0.0")},
        {"before the reference date", HomeSharePeriod::daily(utc(2000, 12, 31)),
         QStringLiteral("steps-daily--86400.0")},
        {"week", HomeSharePeriod::weekly(utc(2025, 12, 28), utc(2026, 1, 3)),
         QStringLiteral("steps-weekly-788572800.0-789091200.0")},
        {"month", HomeSharePeriod::monthly(utc(2026, 1, 1)), QStringLiteral("steps-monthly-788918400.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shareCardIdentifier(c.period), c.expected);
    }
    // The same day from another time zone's midnight names the same moment, so the same card.
    const QDateTime berlin(QDate(2026, 1, 1), QTime(1, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(shareCardIdentifier(HomeSharePeriod::daily(berlin)), QStringLiteral("steps-daily-788918400.0"));
}

TEST(HomeSharePresenter, ShareCardPublishedWithAnImageAndWithdrawnOnlyWhileItIsOurs)
{
    presentation::ShareCardContext context;
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    const auto today = figures(HomeSharePeriod::daily(utc(2026, 1, 1, 9)));

    updateShareCardContext(context, today, image, now);
    ASSERT_TRUE(context.current());
    // 09:00 is 32400 seconds past midnight, and 788918400 + 32400 = 788950800. The time of day is
    // part of the identifier, so the same day at another hour would make another card.
    EXPECT_EQ(context.current()->id, QStringLiteral("steps-daily-788950800.0"));
    EXPECT_EQ(context.current()->name, QStringLiteral("12,345 steps"));
    EXPECT_EQ(context.current()->date, QStringLiteral("Today"));
    EXPECT_EQ(context.current()->creationDate, utc(2026, 1, 1, 9));
    EXPECT_EQ(context.current()->image, image);

    // A second sheet for the same period has the same identifier: its withdrawal clears the shared card.
    const auto sameDay = figures(HomeSharePeriod::daily(utc(2026, 1, 1, 9)));
    updateShareCardContext(context, sameDay, QImage(), now);
    EXPECT_FALSE(context.current());

    // Another card published since stays when this sheet loses its image.
    updateShareCardContext(context, today, image, now);
    // The identifier decides whose card it is: workout-X differs from the one the figures give, so
    // the null image below must not clear it.
    context.setCurrent({QStringLiteral("workout-X"), {}, {}, {}, image});
    updateShareCardContext(context, today, QImage(), now);
    ASSERT_TRUE(context.current());
    EXPECT_EQ(context.current()->id, QStringLiteral("workout-X"));
}
