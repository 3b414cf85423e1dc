// The presenters as QML sees them: the module registers them, a view binds their texts, the share values and
// the insight content, and the texts follow a change of the store.
#include "app/home/cards/StepCountDisplayPresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TemporarySettings.h"
#include "tests/support/TestPrinting.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)

using namespace vexlo;
using test::at;
using test::day;

namespace {

const QByteArray cardSource = R"(
import QtQuick
import Vexlo.Home

Item {
    id: root
    required property QtObject settings
    StepCountDisplayPresenter { id: values; objectName: "values"; settings: root.settings }
    Column {
        Text { objectName: "steps"; text: values.stepsText + " " + values.stepsLabel }
        Text { objectName: "titles"; text: values.heading + " / " + values.subtitle }
        Text {
            objectName: "share"
            text: values.share.periodKind + " " + values.share.countMode + " " + values.share.stepCount + " "
                  + (values.share.flightsClimbed === undefined ? "no flights" : values.share.flightsClimbed)
        }
        Text {
            objectName: "insight"
            text: values.insightContent === HomeInsightPresenter.Content.message ? "message" : "other"
        }
        Text { objectName: "fontSize"; text: HomeInsightPresenter.messageFontSize(400) }
    }
}
)";

StepDailyRecord withLine(const QDateTime& date, qint64 steps)
{
    StepDailyRecord record = day(date, steps);
    record.messageKey = EncouragingMessageKey::dailyJourneyStarts;
    return record;
}

} // namespace

TEST(HomePresentersViewsTest, CardValuesBindInQml)
{
    test::TemporarySettings suite;
    SettingsManager settings;
    test::PinnedClock clock(at(2025, 6, 18, 15));
    suite.suite().setValue(
        QStringLiteral("stepRecords"),
        RecordCoding::encodeStepRecords({withLine(at(2025, 6, 17), 4321), withLine(at(2025, 6, 16), 1200)}));
    test::FakeHealthStore health;
    {
        DataStore store(health, test::noStepStoreServices());
        QSignalSpy rebuilt(&store, &DataStore::cachesRebuilt);
        ASSERT_TRUE(test::processEventsUntil([&] { return rebuilt.count() == 1; }, 5000));

        test::QmlHarness harness;
        ASSERT_TRUE(
            harness.loadSource(cardSource, {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)}}));
        QObject* values = harness.find(QStringLiteral("values"));
        ASSERT_NE(values, nullptr);
        values->setProperty("dataStore", QVariant::fromValue(&store));
        values->setProperty("chartDateSelection", at(2025, 6, 17, 8));
        values->setProperty("selectedDate", at(2025, 6, 18));

        EXPECT_EQ(harness.text(QStringLiteral("steps")), QStringLiteral("4,321 steps"));
        EXPECT_EQ(harness.text(QStringLiteral("titles")), QStringLiteral("Tuesday / June 17"));
        EXPECT_EQ(harness.text(QStringLiteral("share")), QStringLiteral("0 0 0 0"))
            << "the share ignores the chart day and takes the store's loaded day";
        EXPECT_EQ(harness.text(QStringLiteral("insight")), QStringLiteral("message"));
        EXPECT_EQ(harness.text(QStringLiteral("fontSize")), QStringLiteral("20"));

        Settings::calendarViewMode().write(CalendarViewMode::weekly);
        Settings::stepCountMode().write(StepCountMode::average);
        values->setProperty("chartDateSelection", QDateTime());
        EXPECT_EQ(harness.text(QStringLiteral("steps")), QStringLiteral("2,760 steps/day"));
        EXPECT_EQ(harness.text(QStringLiteral("titles")), QStringLiteral("Week 25 / June 15-21"));
        EXPECT_EQ(harness.text(QStringLiteral("share")), QStringLiteral("1 1 2760 no flights"));
    }
    health.release();
    QThreadPool::globalInstance()->waitForDone(5000);
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
}
