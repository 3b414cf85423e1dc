// The health access sheet's state: its texts for what a request asks, the type lists, one request at a time,
// and the store asking through it once it is installed.
#include "platform/health/HealthAccessSheet.h"
#include "tests/platform/health/HealthTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

// Collects the names through the model's role in row order, so a comparison with a list checks the
// sorting as well as the content.
QStringList names(const HealthTypeListModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.data(model.index(row), HealthTypeListModel::NameRole).toString();
    return shown;
}

} // namespace

TEST(HealthAccessSheet, TextsAndListsFollowWhatTheRequestAsks)
{
    HealthAccessSheet sheet(QStringLiteral("Vexlo"));
    QAbstractItemModelTester shareTester(sheet.shareTypes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester readTester(sheet.readTypes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Without a request the message is empty, while the title and the button texts are there from
    // the start.
    EXPECT_FALSE(sheet.isShown());
    EXPECT_EQ(sheet.message(), QString());
    EXPECT_EQ(sheet.title(), QStringLiteral("Health Access"));
    EXPECT_EQ(sheet.allowText(), QStringLiteral("Allow"));
    EXPECT_EQ(sheet.denyText(), QStringLiteral("Don't Allow"));

    // The cases ask for both kinds, for reading alone and for writing alone. "and update" appears
    // in the message as soon as there is something to share, and a header is empty when its list
    // is. One sheet serves the cases in turn, so text left over from the case before would show.
    const struct
    {
        AccessRequest request;
        const char* message;
        const char* shareHeader;
        const char* readHeader;
        QStringList share;
        QStringList read;
    } cases[] = {
        {{{ObjectType::workout, ObjectType::workoutEffortScore},
          {ObjectType::workoutRoute, ObjectType::stepCount, ObjectType::activeEnergyBurned,
           ObjectType::distanceWalkingRunning}},
         "“Vexlo” would like to access and update your Health data.",
         "Allow “Vexlo” to Write",
         "Allow “Vexlo” to Read",
         {"Workout Effort", "Workouts"},
         {"Active Energy", "Steps", "Walking + Running Distance", "Workout Routes"}},
        {{{}, {ObjectType::heartRate}},
         "“Vexlo” would like to access your Health data.",
         "",
         "Allow “Vexlo” to Read",
         {},
         {"Heart Rate"}},
        {{{ObjectType::workout}, {}},
         "“Vexlo” would like to access and update your Health data.",
         "Allow “Vexlo” to Write",
         "",
         {"Workouts"},
         {}},
    };
    for (const auto& c : cases) {
        // Empty until the callback runs, which tells a missing answer from a refusal.
        std::optional<bool> given;
        sheet.show(c.request, [&given](bool allowed) { given = allowed; });
        ASSERT_TRUE(sheet.isShown());
        // The literals hold curly quotes, so they are decoded as UTF-8 before the comparison.
        EXPECT_EQ(sheet.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(sheet.shareHeader(), QString::fromUtf8(c.shareHeader));
        EXPECT_EQ(sheet.readHeader(), QString::fromUtf8(c.readHeader));
        // Names come sorted and not in the order of the request: the first case asks for the route
        // first, and it is listed last.
        EXPECT_EQ(names(*sheet.shareTypes()), c.share);
        EXPECT_EQ(names(*sheet.readTypes()), c.read);
        EXPECT_EQ(sheet.shareTypes()->count(), c.share.size());
        // The callback runs before answer() returns, so the result can be checked without waiting.
        // With no further request the sheet closes and its lists are emptied.
        sheet.answer(true);
        EXPECT_EQ(given, true);
        EXPECT_FALSE(sheet.isShown());
        EXPECT_EQ(sheet.readTypes()->count(), 0);
    }
}

TEST(HealthAccessSheet, EveryTypeHasAName)
{
    QStringList seen;
    // A type added to allObjectTypes() is covered here without a change to the test.
    for (ObjectType type : allObjectTypes()) {
        const QString name = accessSheetTypeName(type);
        // The readable name must differ from the type's identifier and from the names seen so far,
        // otherwise a row could show an internal name or two rows could look alike.
        EXPECT_NE(name, typeName(type)) << typeName(type).toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen << name;
    }
}

TEST(HealthAccessSheet, RequestsTakeTurnsAndEachGetsItsOwnAnswer)
{
    HealthAccessSheet sheet(QStringLiteral("Vexlo"));
    QSignalSpy changed(&sheet, &HealthAccessSheet::requestChanged);
    // The number tells which request was answered, and the order of the list tells when.
    QList<QPair<int, bool>> answers;
    sheet.show({{}, {ObjectType::stepCount}}, [&answers](bool allowed) { answers.append({1, allowed}); });
    sheet.show({{}, {ObjectType::heartRate}}, [&answers](bool allowed) { answers.append({2, allowed}); });
    EXPECT_EQ(changed.count(), 1) << "the second waits behind the first";
    EXPECT_EQ(names(*sheet.readTypes()), QStringList{"Steps"});

    // The answer goes to the first request, and the second takes its place before the call
    // returns. The sheet therefore stays shown, with the new list.
    sheet.answer(false);
    EXPECT_EQ(answers, (QList<QPair<int, bool>>{{1, false}}));
    EXPECT_TRUE(sheet.isShown());
    EXPECT_EQ(names(*sheet.readTypes()), QStringList{"Heart Rate"});
    sheet.answer(true);
    EXPECT_EQ(answers, (QList<QPair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_FALSE(sheet.isShown());
    // One change for the first request appearing, one for the second replacing it and one for the
    // sheet closing.
    EXPECT_EQ(changed.count(), 3);
    // A tap with nothing shown answers nobody.
    sheet.answer(true);
    EXPECT_EQ(answers.size(), 2);
    EXPECT_EQ(changed.count(), 3);
}

// Starts from a store in which nothing has been answered, so that a request has something to ask.
class SheetOfTheStore : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Must follow the base SetUp, which opens the device's connection and authorizes every
        // type.
        device().resetAuthorization();
    }

    std::shared_ptr<Answer<bool>> requestLater() { return requestLater(*store_); }
    std::shared_ptr<Answer<bool>> requestLater(HealthStore& store)
    {
        // The setter holds the promise by itself, so the completion may still run after the caller
        // has let go of the outcome.
        auto outcome = std::make_shared<Answer<bool>>();
        auto set = outcome->setter();
        store.requestAuthorization({ObjectType::workout}, {ObjectType::stepCount},
                                   [set](bool ok, std::optional<HealthError>) { set(ok); });
        return outcome;
    }
};

TEST_F(SheetOfTheStore, TheStoreAsksThroughTheSheetItWasGiven)
{
    {
        // Declared before the store that uses it, so the store is destroyed first and the sheet
        // outlives it.
        HealthAccessSheet sheet(QStringLiteral("Vexlo"));
        const std::unique_ptr<HealthStore> asking = HealthStore::open(path(), sheet);
        const auto outcome = requestLater(*asking);
        // Waiting here runs the event loop, which the sheet needs to be shown on this thread while
        // the request comes from the store.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isShown(); }, 5000));
        EXPECT_EQ(names(*sheet.shareTypes()), QStringList{"Workouts"});
        // The request stays open for as long as the sheet has no answer.
        EXPECT_FALSE(outcome->ready());
        sheet.answer(false);
        // get() blocks this thread without running events, so the outcome has to come from the
        // store's side. A refusal is reported as false and stored as denied, not left
        // undetermined.
        EXPECT_FALSE(outcome->get());
        EXPECT_EQ(device().shareStatus(ObjectType::workout), AuthorizationStatus::sharingDenied);
    }
    // A store without the sheet: the simulated user answers Allow.
    device().resetAuthorization();
    // The fixture's own store was opened without a sheet. The refusal from above has been cleared,
    // so this request starts undetermined as the first did.
    EXPECT_TRUE(requestLater()->get());
    EXPECT_EQ(device().shareStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
}
