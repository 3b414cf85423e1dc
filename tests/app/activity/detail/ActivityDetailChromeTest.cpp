// The workout detail screen's control rules: the play control's command in each layout, when the map refits,
// where the stats sheet sits, and what the screen reads of its workout.
#include "app/activity/detail/ActivityDetailChrome.h"
#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/list/WorkoutListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// Treats ActivityDetailChrome as a holder of inputs with derived answers: each test pushes values
// through the setters and reads back what the screen would ask for. Most tables build a fresh
// object per row, so no row can lean on state left by the one before. The width, workout and retry
// tests keep one object, because there the step from one value to the next is what counts. Two
// signals are told apart: inputsChanged for a new raw input, and changed for a new answer.
TEST(ActivityDetailChrome, ThePlayControlStartsReplayOnlyOnTheButtonRowOutsideReplay)
{
    struct Case
    {
        int version;
        bool playback;
        bool starts;
    };
    // Version 26 is the boundary. The two 25 rows differ only in playback mode, so they show that
    // replay blocks the start; the 26 row is outside replay and still false, so the toolbar layout
    // blocks it alone.
    for (const Case& c :
         {Case{25, false, true}, Case{25, true, false}, Case{26, false, false}, Case{27, true, false}}) {
        ActivityDetailChrome chrome;
        chrome.setSystemVersion(c.version);
        chrome.setPlaybackMode(c.playback);
        EXPECT_EQ(chrome.playStartsReplay(), c.starts) << c.version << " " << c.playback;
        EXPECT_EQ(chrome.usesToolbar(), c.version >= 26) << c.version;
    }
}

TEST(ActivityDetailChrome, RefitsOnALayoutChangeOnlyOutsideReplayWithARoute)
{
    struct Case
    {
        bool hasRoute;
        bool playback;
        bool refits;
    };
    // Each false row fails for one reason only: the second has a route but is in replay, the third
    // is outside replay but has no route. Dropping either condition from the rule breaks a row.
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        ActivityDetailChrome chrome;
        chrome.setHasRoute(c.hasRoute);
        chrome.setPlaybackMode(c.playback);
        EXPECT_EQ(chrome.refitsOnLayoutChange(), c.refits) << c.hasRoute << " " << c.playback;
    }
}

TEST(ActivityDetailChrome, WidthClassDecidesTheDisabledControlsAndTheLeadingSheet)
{
    struct Case
    {
        double width;
        int version;
        int detent; // peek, medium, large
        bool enabled;
        bool leading;
    };
    // The widths 699 and 700 straddle the step from compact to regular. At 699, version 27 and the
    // large detent, the controls are off; one point wider they are on. Leading placement needs
    // both a regular width and version 27: 1024 at version 26 stays false, and at 27 it is true
    // even at the peek.
    const QList<Case> cases{
        {393, 27, 2, false, false}, {393, 27, 1, true, false},  {393, 26, 0, true, false}, {699, 27, 2, false, false},
        {700, 27, 2, true, true},   {1024, 26, 2, true, false}, {1024, 27, 0, true, true},
    };
    for (const Case& c : cases) {
        ActivityDetailChrome chrome;
        chrome.setWindowWidth(c.width);
        chrome.setSystemVersion(c.version);
        chrome.setSelectedDetent(c.detent);
        EXPECT_EQ(chrome.controlsEnabled(), c.enabled) << c.width << " " << c.version << " " << c.detent;
        EXPECT_EQ(chrome.usesLeadingPlacement(), c.leading) << c.width << " " << c.version << " " << c.detent;
    }
}

TEST(ActivityDetailChrome, AWidthWithinTheSameClassChangesNothingTheControlsShow)
{
    ActivityDetailChrome chrome;
    chrome.setSystemVersion(27);
    chrome.setSelectedDetent(2);
    chrome.setWindowWidth(393);
    // The spies attach after the starting values are set, so the move from the defaults to version
    // 27, large and 393 does not enter the counts below.
    QSignalSpy changed(&chrome, &ActivityDetailChrome::changed);
    QSignalSpy inputs(&chrome, &ActivityDetailChrome::inputsChanged);
    // A window dragged wider, still compact: the width is new, what the controls show is not.
    for (const double width : {400.0, 500.0, 699.0})
        chrome.setWindowWidth(width);
    EXPECT_EQ(inputs.count(), 3);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(chrome.windowWidth(), 699);
    // Crossing to 700 turns the controls on and moves the sheet to the leading side in the same
    // call, yet it must send changed once, not once per answer.
    chrome.setWindowWidth(700);
    EXPECT_EQ(changed.count(), 1) << "regular from here";
    EXPECT_TRUE(chrome.usesLeadingPlacement());
    // The same workout handed in again changes nothing either.
    WorkoutData walk;
    walk.workoutType = QStringLiteral("Walking");
    chrome.setWorkout(workoutValue(walk));
    // The baseline is taken after the first hand-in. The second passes a newly built value with
    // equal contents, so the setter has to compare what the workout holds.
    const int before = changed.count();
    chrome.setWorkout(workoutValue(walk));
    EXPECT_EQ(changed.count(), before);
}

TEST(ActivityDetailChrome, ReadsTheWorkoutsDistanceIdentifierAndColour)
{
    WorkoutData ride;
    ride.id = QUuid::fromString(u"0c9a4d2e-1b7f-4e39-9f51-2b8d7c6a5e10");
    ride.workoutType = QStringLiteral("Cycling");
    ride.distance = 12400;
    ActivityDetailChrome chrome;
    QSignalSpy changed(&chrome, &ActivityDetailChrome::changed);
    chrome.setWorkout(workoutValue(ride));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(chrome.workoutDistance(), 12400);
    // The identifier was parsed from lower case but is read back in upper case and without braces.
    EXPECT_EQ(chrome.workoutId(), QStringLiteral("0C9A4D2E-1B7F-4E39-9F51-2B8D7C6A5E10"));
    EXPECT_EQ(chrome.kindColor(), workoutKindColor(WorkoutType::cycling, false));
    chrome.setDark(true);
    EXPECT_EQ(chrome.kindColor(), workoutKindColor(WorkoutType::cycling, true));
    chrome.setDark(true); // no change, no signal
    // One signal for the workout and one for the first setDark.
    EXPECT_EQ(changed.count(), 2);

    // A kind outside the list draws in the colour of "other"; no workout reads as nothing.
    ride.workoutType = QStringLiteral("Underwater Basket Weaving");
    chrome.setWorkout(workoutValue(ride));
    EXPECT_EQ(chrome.kindColor(), workoutKindColor(WorkoutType::other, true));
    chrome.setWorkout(QVariant());
    EXPECT_EQ(chrome.workoutDistance(), 0);
    EXPECT_TRUE(chrome.workoutId().isEmpty());
}

TEST(ActivityDetailChrome, OnlyAWorkoutThatCanHaveARouteOffersToLookForItAgain)
{
    struct Case
    {
        const char* kind;
        std::optional<bool> indoor;
        bool retried;
    };
    // The kind is judged before the place: Yoga stays false even when marked outdoor. For kinds
    // that can have a route, only a definite indoor rules it out, so an unset place still offers
    // the retry.
    const Case cases[] = {
        {"Walking", std::nullopt, true},
        {"Running", false, true},
        {"Running", true, false}, // a treadmill run
        {"Cycling", true, false},
        {"Swimming", true, false}, // a pool
        {"Swimming", false, true},
        {"Hiking", std::nullopt, true},
        {"Rowing", false, true},
        {"Yoga", std::nullopt, false},
        {"Yoga", false, false},
        {"Traditional Strength Training", std::nullopt, false},
        {"HIIT", std::nullopt, false},
        {"Pilates", std::nullopt, false},
        {"Elliptical", std::nullopt, false},
        {"Strength", std::nullopt, false},
        {"Soccer", std::nullopt, true},
        {"Other", std::nullopt, true},
        {"Underwater Basket Weaving", std::nullopt, true}, // read as other
    };
    ActivityDetailChrome chrome;
    EXPECT_TRUE(chrome.routeCanBeRetried()); // no workout yet
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.indoor ? (*c.indoor ? " indoor" : " outdoor") : ""));
        WorkoutData workout;
        workout.id = QUuid::createUuid();
        workout.workoutType = QString::fromLatin1(c.kind);
        workout.isIndoor = c.indoor;
        chrome.setWorkout(workoutValue(workout));
        EXPECT_EQ(chrome.routeCanBeRetried(), c.retried);
    }
}

TEST(ActivityDetailChrome, TheMenuSharesSetsTheMapAndDeletesInThatOrder)
{
    for (const int version : {25, 26}) {
        ActivityDetailChrome chrome;
        chrome.setSystemVersion(version);
        const QList<DetailMenuEntry> entries = chrome.menuEntries();
        // This has to be an ASSERT: the loop below reads indexes 0 to 2, which a shorter list
        // would not have.
        ASSERT_EQ(entries.size(), 3) << version;
        const struct
        {
            DetailMenuActions::Action action;
            const char* name;
            bool dividerBefore;
        } expected[] = {{DetailMenuActions::Share, "share", false},
                        {DetailMenuActions::MapSettings, "mapSettings", true},
                        {DetailMenuActions::Delete, "delete", true}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(entries.at(i).action, expected[i].action) << version << " " << i;
            EXPECT_EQ(entries.at(i).name, QLatin1String(expected[i].name)) << version << " " << i;
            EXPECT_EQ(entries.at(i).dividerBefore, expected[i].dividerBefore) << version << " " << i;
            // Derived from the action instead of listed in the table, so Delete must be
            // destructive and the other two must not be.
            EXPECT_EQ(entries.at(i).destructive, expected[i].action == DetailMenuActions::Delete) << version;
        }
        // The toolbar's menu draws the whole delete entry red, the button row's only its symbol.
        EXPECT_EQ(entries.at(2).tintsText, version >= 26);
    }
}

} // namespace
} // namespace vexlo::activity
