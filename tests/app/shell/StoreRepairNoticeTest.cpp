// The notice after a launch that set damaged stores aside: shown once, saying what comes back and what is gone.
#include "app/shell/launch/StoreRepairNotice.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

using namespace vexlo;
using Store = StoreRepairNotice::Store;

// Builds a notice for different sets of stores and looks for telling phrases in its one message,
// both those that must be there and those that must not. Each phrase list below belongs to one
// store, so a phrase in the wrong case shows that the paragraphs are mixed up.
TEST(StoreRepairNotice, SaysForEachStoreWhatWasRebuiltAndWhatIsGoneAndIsToldOnce)
{
    struct Case
    {
        const char* name;
        // The order in which the stores were found, which need not be the order in which the
        // message tells them.
        QList<Store> repaired;
        QStringList says;
        QStringList doesNotSay;
    };
    const QStringList aboutWorkouts{"workout database", "imported again from Health", "effort scores", "coach feedback",
                                    "weather you entered by hand"};
    const QStringList aboutHealth{"health data", "step history is being written again", "heart rate, routes",
                                  "asks again for access to Health"};
    const QStringList aboutReminders{"reminders were damaged", "new reminders list", "reminders that were in it"};
    const QStringList aboutNotifications{"notification data was damaged", "asks again whether it may send you",
                                         "already sent are no longer listed"};
    const QStringList aboutTasks{"background work was damaged", "plans that work again", "none of your data is lost"};
    // Phrases of stores that were not repaired go into the last column. The bare word settings
    // stands there for the settings store, and defaults is the sign that its paragraph is present.
    const Case cases[] = {
        {"nothing repaired", {}, {}, aboutWorkouts + aboutHealth + aboutReminders + QStringList{"settings"}},
        {"the workouts", {Store::workouts}, aboutWorkouts, aboutHealth + aboutReminders + QStringList{"settings"}},
        {"the settings",
         {Store::settings},
         {"settings", "settings that could not be read", "defaults"},
         aboutWorkouts + aboutHealth + aboutReminders},
        {"the health data", {Store::health}, aboutHealth, aboutWorkouts + aboutReminders + QStringList{"settings"}},
        {"the reminders", {Store::reminders}, aboutReminders, aboutWorkouts + aboutHealth + QStringList{"settings"}},
        {"both", {Store::settings, Store::workouts}, aboutWorkouts + QStringList{"defaults"}, aboutHealth},
        {"all four",
         {Store::reminders, Store::settings, Store::health, Store::workouts},
         aboutWorkouts + aboutHealth + aboutReminders + QStringList{"defaults"},
         aboutNotifications + aboutTasks},
        {"the notifications",
         {Store::notifications},
         aboutNotifications,
         aboutWorkouts + aboutHealth + aboutReminders + aboutTasks + QStringList{"settings"}},
        {"the background work",
         {Store::tasks},
         aboutTasks,
         aboutWorkouts + aboutHealth + aboutReminders + aboutNotifications + QStringList{"settings"}},
        {"all six",
         {Store::tasks, Store::notifications, Store::reminders, Store::settings, Store::health, Store::workouts},
         aboutWorkouts + aboutHealth + aboutReminders + aboutNotifications + aboutTasks + QStringList{"defaults"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRepairNotice notice(c.repaired);
        // With nothing repaired the notice starts hidden, so a normal launch shows none.
        EXPECT_EQ(notice.isShown(), !c.repaired.isEmpty());
        for (const QString& text : c.says)
            EXPECT_TRUE(notice.message().contains(text)) << text.toStdString();
        for (const QString& text : c.doesNotSay)
            EXPECT_FALSE(notice.message().contains(text)) << text.toStdString();
        // One blank line parts two paragraphs, so six stores give 5 and one store gives 0. size()
        // is signed, so an empty list comes to -1, which max lifts to 0.
        EXPECT_EQ(notice.message().count(QStringLiteral("\n\n")), std::max<qsizetype>(0, c.repaired.size() - 1));
        // Made after construction, so it counts only what dismissing changes.
        QSignalSpy changed(&notice, &StoreRepairNotice::isShownChanged);
        notice.dismiss();
        // The second call must do nothing: the count below stays at one signal, or at none for a
        // notice that was hidden from the start.
        notice.dismiss();
        EXPECT_FALSE(notice.isShown());
        EXPECT_EQ(changed.count(), c.repaired.isEmpty() ? 0 : 1);
    }
    // The workouts come first, whatever order the stores were found in.
    EXPECT_TRUE(StoreRepairNotice::messageFor({Store::settings, Store::workouts}).startsWith("The workout database"));
    // Found as reminders and health, told as health and reminders.
    EXPECT_TRUE(StoreRepairNotice::messageFor({Store::reminders, Store::health}).startsWith("The health data"));
}

// Takes one notice through a whole run, so each step builds on those before it and the rows cannot
// be reordered. The notice has to remember the stores it has told, even after it was dismissed.
TEST(StoreRepairNotice, AStoreSetAsideLaterIsToldThenAndNoStoreTwice)
{
    struct Step
    {
        const char* name;
        std::optional<Store> added; // none: the person dismisses the notice
        bool shown;
        QStringList says;
        QStringList doesNotSay;
        // Signals in this step alone. The health data arriving while the notice is shown counts as
        // 1 although isShown stays true, because the message grows.
        int changes;
    };
    // After the first dismissal the reminders open a notice that speaks of them alone, and the
    // health data then joins it. Once that is dismissed, settings and health data are both told
    // already and leave it hidden, while the workouts, not told so far, open it again.
    const Step steps[] = {
        {"the launch's settings, dismissed", std::nullopt, false, {}, {}, 1},
        {"the reminders on first use", Store::reminders, true, {"reminders were damaged"}, {"settings"}, 1},
        {"the reminders again", Store::reminders, true, {"reminders were damaged"}, {"settings"}, 0},
        {"the health data while shown", Store::health, true, {"health data", "reminders were damaged"}, {}, 1},
        {"dismissed", std::nullopt, false, {}, {}, 1},
        {"the settings, told at launch", Store::settings, false, {}, {}, 0},
        {"the health data, told", Store::health, false, {}, {}, 0},
        {"the workouts", Store::workouts, true, {"workout database"}, {"health data", "reminders", "settings"}, 1},
    };
    // The stores given here count as told, which is why adding the settings later changes nothing.
    StoreRepairNotice notice({Store::settings});
    ASSERT_TRUE(notice.isShown());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A new spy in each step starts the count from zero.
        QSignalSpy changed(&notice, &StoreRepairNotice::isShownChanged);
        if (step.added)
            notice.add(*step.added);
        else
            notice.dismiss();
        EXPECT_EQ(notice.isShown(), step.shown);
        EXPECT_EQ(changed.count(), step.changes);
        for (const QString& text : step.says)
            EXPECT_TRUE(notice.message().contains(text)) << text.toStdString();
        // What was told before a dismissal must be gone from the message: the workouts' notice no
        // longer mentions the health data or the reminders.
        for (const QString& text : step.doesNotSay)
            EXPECT_FALSE(notice.message().contains(text)) << text.toStdString();
    }
}
