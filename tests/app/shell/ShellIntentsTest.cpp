// The app's intents inside the shell: the workout card drawn off screen as the share-card and workout intents
// hand it out (looked at light and dark), and the tab the search intent picks in either tab layout.
#include "app/shell/links/ShellIntents.h"
#include "app/presentation/share/ShareOptions.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/tabs/MainTabController.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Appearance.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TestPrinting.h"

#include <QDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// A static QML module is linked in only if its plugin class is referenced, which these macros do;
// without them the engine may not find the modules' types.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// A run with fixed figures that the property test below checks as text. Only the id differs from
// call to call, and no test here compares it.
WorkoutData morningRun()
{
    WorkoutData run;
    run.id = QUuid::createUuid();
    run.workoutType = QStringLiteral("Running");
    run.startDate = QDateTime(QDate(2026, 12, 27), QTime(7, 5), QTimeZone::utc());
    run.endDate = run.startDate.addSecs(1800);
    run.duration = 1800;
    run.distance = 5190;
    // Decimal minutes per kilometre: 0.77 of a minute is 46.2 seconds, so the card reads 5:46.
    run.averagePace = 5.77;
    run.isIndoor = false;
    return run;
}

/// A loop in a park, recorded once a few seconds.
std::vector<health::Location> parkLoop()
{
    std::vector<health::Location> route;
    // 41 points over 40 steps: the last angle is a full turn, which brings the line back to its
    // start and closes the loop.
    for (int i = 0; i <= 40; ++i) {
        const double angle = 2 * M_PI * i / 40;
        health::Location location;
        location.latitude = 52.5145 + 0.004 * std::sin(angle);
        location.longitude = 13.35 + 0.0025 * std::cos(angle) * (1 + 0.3 * std::sin(angle));
        route.push_back(location);
    }
    return route;
}

// Sampled pixel counts that tell a card with white writing from one with black. Mid tones, such as
// the orange of the route, fall in neither count.
struct Ink
{
    int light = 0; ///< opaque pixels near white
    int dark = 0;  ///< opaque pixels near black
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Every second row and column will do, since only the ratio of the two counts matters; about a
    // quarter of the pixels is read.
    for (int y = 0; y < argb.height(); y += 2) {
        for (int x = 0; x < argb.width(); x += 2) {
            const QColor c = argb.pixelColor(x, y);
            // The clear background and the soft edges of letters would blur the result, so pixels
            // below alpha 200 are passed over.
            if (c.alpha() < 200)
                continue;
            if (c.lightness() > 220)
                ++ink.light;
            else if (c.lightness() < 40)
                ++ink.dark;
        }
    }
    return ink;
}

} // namespace

TEST(ShellIntents, TheWorkoutCardIsDrawnWithItsRouteOnAClearBackgroundInEitherAppearance)
{
    QmlHarness harness;
    test::ScriptedDetailServices records;
    int routeAnswers = 0;
    // Both answers come within the one call, the 41-point loop first and an empty route second. A
    // rendering that drew on each would call back twice, and one that kept the last would lose the
    // orange line.
    records.route = [&](const WorkoutData&, auto answer) {
        // The store may answer twice: the card is drawn once.
        answer(parkLoop());
        answer(std::vector<health::Location>{});
        ++routeAnswers;
    };
    ActivityCardRendering rendering(harness.engine(), records, harness.viewServices().appearance);

    QImage cards[2];
    // One rendering object serves both schemes, so it has to follow the appearance at each render
    // and not the one it was built under.
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        harness.setScheme(scheme);
        int drawn = 0;
        QImage card;
        rendering.render(morningRun(), [&](QImage image) {
            ++drawn;
            card = std::move(image);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawn > 0; }, 5000));
        // A second drawing could arrive late. These 50 ms give it the chance to show up in the
        // count before that is checked.
        QTest::qWait(50);
        EXPECT_EQ(drawn, 1);
        ASSERT_FALSE(card.isNull());
        EXPECT_EQ(card.devicePixelRatio(), ui::ViewRenderer::screenScale());
        // Clear corners: the sticker is meant to go over a photo.
        EXPECT_EQ(card.pixelColor(2, 2).alpha(), 0);
        // QImage::width() counts device pixels, so this is the third pixel in from the far corner
        // at any screen scale.
        EXPECT_EQ(card.pixelColor(card.width() - 3, card.height() - 3).alpha(), 0);
        // The route is drawn in the fixed orange.
        bool orange = false;
        const QImage argb = card.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height() && !orange; y += 3) {
            for (int x = 0; x < argb.width() && !orange; x += 3) {
                const QColor c = argb.pixelColor(x, y);
                // Full opacity leaves out the blended edges of the line, and each channel may
                // differ by up to 11, so small colour shifts in the drawing do not fail the test.
                orange = c.alpha() == 255 && std::abs(c.red() - 0xED) < 12 && std::abs(c.green() - 0x77) < 12 &&
                         std::abs(c.blue() - 0x2F) < 12;
            }
        }
        EXPECT_TRUE(orange);
        const QString name = scheme == Scheme::Light ? QStringLiteral("light") : QStringLiteral("dark");
        QDir().mkpath(QmlHarness::screenshotDirectory());
        EXPECT_TRUE(card.save(QmlHarness::screenshotDirectory() + QStringLiteral("/ShellIntents_WorkoutCard-") + name +
                              QStringLiteral(".png")));
        cards[scheme == Scheme::Light ? 0 : 1] = card;
    }
    // One route request for each of the two schemes: the double answer must not lead to another
    // fetch.
    EXPECT_EQ(routeAnswers, 2);
    EXPECT_EQ(cards[0].size(), cards[1].size());
    // A light app gives the light card (white ink), a dark one the dark card (black ink).
    const Ink light = inkOf(cards[0]);
    const Ink dark = inkOf(cards[1]);
    // The floor of 1 keeps a card with no dark sample from passing on a few stray light ones: 0
    // dark asks for more than 10 light, 30 dark for more than 300.
    EXPECT_GT(light.light, 10 * std::max(1, light.dark));
    EXPECT_GT(dark.dark, 10 * std::max(1, dark.light));
}

TEST(ShellIntents, TheCardPropertiesCarryTheSheetTextsAndAnEmptyRouteWithoutOne)
{
    // The properties come from a static function, so the texts can be checked without an engine or
    // a window. The empty list is the missing route, and true asks for the dark card.
    const QVariantMap properties = ActivityCardRendering::cardProperties(morningRun(), {}, true);
    EXPECT_EQ(properties.value(QStringLiteral("workoutName")).toString(), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(properties.value(QStringLiteral("distanceValue")).toString(), QStringLiteral("5.19"));
    EXPECT_EQ(properties.value(QStringLiteral("paceOrElevationValue")).toString(), QStringLiteral("5:46"));
    EXPECT_EQ(properties.value(QStringLiteral("paceOrElevationUnit")).toString(), QStringLiteral("/km"));
    EXPECT_EQ(properties.value(QStringLiteral("routeColor")).value<QColor>(), QColor(0xED, 0x77, 0x2F));
    EXPECT_EQ(properties.value(QStringLiteral("appearance")).toInt(), int(presentation::Appearance::dark));
    EXPECT_TRUE(properties.value(QStringLiteral("routeCoordinates")).value<QList<maps::Coordinate>>().isEmpty());
    // Three locations or more are smoothed twice: three become twelve.
    std::vector<health::Location> three(3);
    for (int i = 0; i < 3; ++i) {
        // The longitude goes 13.30, 13.31, 13.30, so the points form a corner and not a straight
        // line. Each smoothing pass doubles the count: 3, 6, 12.
        three[i].latitude = 52.5 + 0.01 * i;
        three[i].longitude = 13.3 + 0.01 * (i % 2);
    }
    EXPECT_EQ(ActivityCardRendering::cardProperties(morningRun(), three, false)
                  .value(QStringLiteral("routeCoordinates"))
                  .value<QList<maps::Coordinate>>()
                  .size(),
              12);
}

TEST(ShellIntents, SearchPicksTheWorkoutListByWhatTheTabShowsInEitherLayout)
{
    NavigationManager navigation;
    NavigatorIntentNavigation intents(navigation);
    // The version outlives the test, so the guard resets it even when a check leaves early; later
    // tests in this process must not inherit 18 or 26.
    const auto restore = qScopeGuard([] { SystemVersion::setMajorVersion(0); });
    for (const int version : {18, 26}) {
        SCOPED_TRACE(version);
        SystemVersion::setMajorVersion(version);
        // Set anew in each round, so that the tab chosen for the version before cannot pass for
        // this round's choice.
        navigation.setSelectedTab(0);
        intents.selectWorkoutListTab();
        const qint64 selected = navigation.selectedTab();
        bool listsWorkouts = false;
        // The selected tab is judged by the screen it shows and not by its number, so the test
        // holds even if the two layouts number their tabs differently.
        for (const TabItem& tab : MainTabController::tabsFor(version, std::nullopt))
            listsWorkouts = listsWorkouts || (tab.value == selected && tab.screen == TabScreens::ActivityView);
        EXPECT_TRUE(listsWorkouts) << "tab " << selected;
    }
}
