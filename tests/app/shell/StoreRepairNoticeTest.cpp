// The notice after a launch that set damaged stores aside: shown once, saying what comes back and what is gone.
#include "app/shell/StoreRepairNotice.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;
using Store = StoreRepairNotice::Store;

TEST(StoreRepairNotice, SaysForEachStoreWhatWasRebuiltAndWhatIsGoneAndIsToldOnce)
{
    struct Case
    {
        const char* name;
        QList<Store> repaired;
        QStringList says;
        QStringList doesNotSay;
    };
    const QStringList aboutWorkouts{"workout database", "imported again from Health", "effort scores", "coach feedback",
                                    "weather you entered by hand"};
    const Case cases[] = {
        {"nothing repaired", {}, {}, aboutWorkouts + QStringList{"settings"}},
        {"the workouts", {Store::workouts}, aboutWorkouts, {"settings"}},
        {"the settings", {Store::settings}, {"settings", "defaults"}, aboutWorkouts},
        {"both", {Store::settings, Store::workouts}, aboutWorkouts + QStringList{"defaults"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRepairNotice notice(c.repaired);
        EXPECT_EQ(notice.isShown(), !c.repaired.isEmpty());
        for (const QString& text : c.says)
            EXPECT_TRUE(notice.message().contains(text)) << text.toStdString();
        for (const QString& text : c.doesNotSay)
            EXPECT_FALSE(notice.message().contains(text)) << text.toStdString();
        EXPECT_EQ(notice.message().count(QStringLiteral("\n\n")), std::max<qsizetype>(0, c.repaired.size() - 1));
        QSignalSpy changed(&notice, &StoreRepairNotice::isShownChanged);
        notice.dismiss();
        notice.dismiss();
        EXPECT_FALSE(notice.isShown());
        EXPECT_EQ(changed.count(), c.repaired.isEmpty() ? 0 : 1);
    }
    // The workouts come first, whatever order the stores were found in.
    EXPECT_TRUE(StoreRepairNotice::messageFor({Store::settings, Store::workouts}).startsWith("The workout database"));
}
