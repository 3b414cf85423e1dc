// The home tab as a person sees it: the period's figures, the chart of the chart range, the range picker and the
// share sheet, on a store with a few weeks of history; grabbed light and dark in both layouts.
#include "app/home/HomeModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"

#include "tests/app/home/HomeViewWithHistory.h"
#include "tests/app/presentation/share/InstalledShareServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"

#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)

using namespace vexlo;
using test::at;
using test::QmlHarness;

namespace {

// The share sheets these views open save and publish through services of the test's own.
[[maybe_unused]] ::testing::Environment* const shareServices =
    ::testing::AddGlobalTestEnvironment(new vexlo::test::ShareServicesEnvironment);

/// The names of the QML files an engine loads, in the order it asks for them.
class LoadedFiles : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl& url, DataType type) override
    {
        if (type == QmlFile)
            names.append(url.fileName());
        return url;
    }

    QStringList names;
};

class HomeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        // Three weeks of history before today, every third day short of the goal.
        QList<StepDailyRecord> records;
        for (int back = 21; back >= 1; --back) {
            StepDailyRecord record = test::day(at(2025, 6, 18).addDays(-back), 0);
            record.stepCount = back % 3 == 0 ? 6200 + 37 * back : 10400 + 113 * back;
            record.distance = record.stepCount * 0.00075;
            record.calories = record.stepCount * 0.04;
            record.flightsClimbed = back % 5;
            for (int hour = 7; hour < 21; ++hour)
                record.hourlySteps.append({hour, record.stepCount / 14});
            records.append(record);
        }
        settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
        for (int hour = 7; hour < 15; ++hour)
            health_.addSteps(at(2025, 6, 18, hour), 650 + 40 * hour, 30);
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        ASSERT_TRUE(test::processEventsUntil([&] { return rebuilt.count() >= 1; }, 5000));
        model_ = std::make_unique<HomeModel>(*store_, settings_, platform_, appearance_);
        model_->setSelectedDate(at(2025, 6, 18, 15, 0)); // a new date: the tab asks for its figures
        ASSERT_TRUE(test::processEventsUntil([&] { return store_->stepCount() > 0; }, 5000));
    }

    void TearDown() override
    {
        model_.reset();
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    /// A text of the front step card (the neighbour card has texts of the same names).
    static QString frontText(QmlHarness& harness, const char* name)
    {
        QQuickItem* card = harness.item(QStringLiteral("frontCard"));
        QObject* text = card ? card->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
        return text ? text->property("text").toString() : QString();
    }

    bool load(QmlHarness& harness)
    {
        return harness.loadSource(test::homeViewWithHistory,
                                  {{QStringLiteral("model"), QVariant::fromValue(model_.get())}});
    }

    test::PinnedClock clock_{at(2025, 6, 18, 15, 5)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    ui::Appearance appearance_{nullptr};
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HomeModel> model_;
};

TEST_F(HomeViewTest, ShowsTheDaysFiguresAndItsHourlyChart)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    harness.settle(800); // the bars grow in
    EXPECT_EQ(frontText(harness, "cardHeading"), QStringLiteral("Wednesday"));
    EXPECT_EQ(frontText(harness, "cardSubtitle"), QStringLiteral("June 18"));
    EXPECT_TRUE(harness.settleUntil(
        [&] { return frontText(harness, "stepNumber") == QLocale().toString(store_->stepCount()); }, 5000));
    EXPECT_EQ(frontText(harness, "stepsLabel"), QStringLiteral("steps"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("hourlyChart")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("weeklyChart")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("cornerShareButton")), QStringLiteral("Share step summary"));
    harness.grabPng(QStringLiteral("HomeView_day"));
}

TEST_F(HomeViewTest, TheRangePickerSwitchesTheChartToTheWeekAndAPickedDayMovesTheDate)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    harness.settle();
    model_->openRangePicker();
    harness.settle();
    EXPECT_TRUE(harness.isShown(QStringLiteral("chartRangePicker")));
    model_->chooseChartRange(QStringLiteral("weekly"));
    harness.settle();
    harness.settle(400); // the popover fades out
    EXPECT_FALSE(harness.isShown(QStringLiteral("chartRangePicker")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("weeklyChart")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("hourlyChart")));
    harness.settle(800);
    // The day figures stay: the week is only the chart's range.
    EXPECT_EQ(frontText(harness, "cardHeading"), QStringLiteral("Wednesday"));
    harness.grabPng(QStringLiteral("HomeView_weekRange"));

    settings_.setCalendarViewMode(QStringLiteral("monthly"));
    ASSERT_TRUE(test::processEventsUntil([&] { return store_->stepCount() > 100000; }, 5000))
        << "the month's figures are loaded";
    // The number springs to the month's total.
    EXPECT_TRUE(harness.settleUntil(
        [&] { return frontText(harness, "stepNumber") == QLocale().toString(store_->stepCount()); }, 5000))
        << frontText(harness, "stepNumber").toStdString() << " vs " << store_->stepCount();
    EXPECT_TRUE(harness.isShown(QStringLiteral("monthlyChart")));
    EXPECT_EQ(frontText(harness, "cardHeading"), QStringLiteral("2025"));
    EXPECT_EQ(frontText(harness, "cardSubtitle"), QStringLiteral("June"));
    harness.grabPng(QStringLiteral("HomeView_month"));
}

TEST_F(HomeViewTest, TheShareButtonOpensTheSharePreviewInBothLayouts)
{
    for (const int version : {26, 25}) {
        vexlo::SystemVersion::setMajorVersion(version);
        QmlHarness harness;
        ASSERT_TRUE(load(harness));
        harness.settle();
        ASSERT_TRUE(harness.tap(QStringLiteral("cornerShareButton")));
        harness.settle(600);
        EXPECT_TRUE(harness.find(QStringLiteral("shareController")) != nullptr) << version;
        const QString name = QStringLiteral("HomeView_share_v%1").arg(version);
        harness.grabPng(name);
    }
}

TEST_F(HomeViewTest, NoPopoverIsMadeBeforeItIsAskedForAndOneMadeOpensAgain)
{
    for (const int version : {26, 25}) {
        vexlo::SystemVersion::setMajorVersion(version);
        QmlHarness harness;
        ASSERT_TRUE(load(harness));
        harness.settle();
        for (const char* popover : {"calendarModePopover", "chartRangePopover", "periodMenuPopover", "insightPopover",
                                    "restDayConfirmation", "homeSharePresentation"})
            EXPECT_EQ(harness.find(QString::fromLatin1(popover)), nullptr) << version << " " << popover;

        // The range picker opens, closes, and opens again as the same popover.
        QObject* made = nullptr;
        for (int round = 0; round < 2; ++round) {
            model_->openRangePicker();
            ASSERT_TRUE(harness.settleUntil(
                [&] {
                    QObject* popover = harness.find(QStringLiteral("chartRangePopover"));
                    return popover && popover->property("opened").toBool();
                },
                3000))
                << version << " round " << round;
            EXPECT_TRUE(harness.isShown(QStringLiteral("chartRangePicker"))) << version << " round " << round;
            if (round == 0)
                made = harness.find(QStringLiteral("chartRangePopover"));
            EXPECT_EQ(harness.find(QStringLiteral("chartRangePopover")), made) << version;
            model_->chooseChartRange(round == 0 ? QStringLiteral("weekly") : QStringLiteral("daily"));
            EXPECT_TRUE(harness.settleUntil(
                [&] { return !harness.find(QStringLiteral("chartRangePopover"))->property("visible").toBool(); }, 3000))
                << version << " round " << round;
        }
        // Only what was asked for is made.
        EXPECT_EQ(harness.find(QStringLiteral("homeSharePresentation")), nullptr) << version;
    }
}

TEST_F(HomeViewTest, ItsFirstFrameCompilesOnlyWhatItShowsAndAPopoverAskedForIsCompiledThen)
{
    // The classic layout's header and the split layout's column hold a popover of their own: they bring its file.
    struct Case
    {
        int version;
        QSize size;
        bool header;
        bool column;
    };
    for (const Case& c :
         {Case{26, {393, 852}, false, false}, Case{25, {393, 852}, true, false}, Case{26, {1200, 900}, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.version << " " << c.size.width());
        vexlo::SystemVersion::setMajorVersion(c.version);
        model_->chooseChartRange(QStringLiteral("daily")); // as the tab starts; the case before picked others
        QmlHarness harness;
        harness.resize(c.size);
        LoadedFiles loaded;
        harness.engine().addUrlInterceptor(&loaded);
        ASSERT_TRUE(load(harness));
        harness.settle();
        const auto compiled = [&](const char* file) { return loaded.names.contains(QString::fromLatin1(file)); };
        ASSERT_TRUE(compiled("StepCountCardView.qml")) << loaded.names.join(u' ').toStdString();
        EXPECT_FALSE(compiled("RestDayConfirmation.qml"));
        EXPECT_FALSE(compiled("HomeSharePresentation.qml"));
        EXPECT_FALSE(compiled("HomeChartRangePopover.qml"));
        // The day's hours are on show: the week's and the month's charts wait for their range.
        EXPECT_TRUE(compiled("HourlyStepsChartView.qml"));
        for (const char* file : {"WeeklyStepsChartView.qml", "MonthlyStepsChartView.qml"})
            EXPECT_FALSE(compiled(file)) << file;
        EXPECT_EQ(compiled("ModePopover.qml"), c.header || c.column);
        EXPECT_EQ(compiled("HeaderView.qml"), c.header);
        EXPECT_EQ(compiled("HomeDashboardColumn.qml"), c.column);
        EXPECT_EQ(harness.isShown(QStringLiteral("homeHeader")), c.header);
        EXPECT_EQ(harness.isShown(QStringLiteral("dashboardColumn")), c.column);

        // Asked for, the range picker is compiled and opens on the chart on show.
        model_->openRangePicker();
        EXPECT_TRUE(harness.settleUntil(
            [&] {
                for (QObject* popover : harness.root()->findChildren<QObject*>(QStringLiteral("chartRangePopover")))
                    if (popover->property("opened").toBool())
                        return true;
                return false;
            },
            3000));
        EXPECT_TRUE(compiled("HomeChartRangePopover.qml") && compiled("ModePopover.qml"));
        EXPECT_TRUE(harness.isShown(QStringLiteral("chartRangePicker")));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        EXPECT_TRUE(harness.settleUntil([&] { return !model_->property("showChartRangePicker").toBool(); }, 3000));

        // A range picked brings its chart, drawn at the section's height with the model's settings.
        struct Range
        {
            const char* range;
            const char* name;
            QList<StepDailyRecord> (HomeModel::*shown)() const;
        };
        for (const auto& [range, name, shown] : {Range{"weekly", "weeklyChart", &HomeModel::weekRecords},
                                                 Range{"monthly", "monthlyChart", &HomeModel::monthRecords}}) {
            model_->chooseChartRange(QString::fromLatin1(range));
            // The chart on show (the split layout keeps the home column's hidden), not the chart inside it of the
            // same name.
            QQuickItem* chart = nullptr;
            EXPECT_TRUE(harness.settleUntil(
                [&] {
                    for (QQuickItem* candidate : harness.root()->findChildren<QQuickItem*>(QString::fromLatin1(name)))
                        if (candidate->property("stepRecords").isValid() && candidate->isVisible())
                            chart = candidate;
                    return chart != nullptr;
                },
                3000))
                << range;
            ASSERT_TRUE(chart && chart->parentItem() && chart->parentItem()->parentItem()) << range;
            const QQuickItem* section = chart->parentItem()->parentItem(); // the chart's loader's section
            EXPECT_GT(chart->property("chartHeight").toDouble(), 0) << range;
            EXPECT_DOUBLE_EQ(chart->property("chartHeight").toDouble(), section->property("sectionHeight").toDouble())
                << range;
            EXPECT_EQ(chart->property("settings").value<QObject*>(), model_->property("settings").value<QObject*>())
                << range;
            const auto records = chart->property("stepRecords").value<QList<StepDailyRecord>>();
            EXPECT_FALSE(records.isEmpty()) << range;
            EXPECT_EQ(records.size(), (model_.get()->*shown)().size()) << range;
        }
        harness.engine().removeUrlInterceptor(&loaded);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

TEST_F(HomeViewTest, InTheSplitLayoutOnlyTheChartOnShowOpensTheRangePicker)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness;
    harness.resize({1200, 900});
    ASSERT_TRUE(load(harness));
    harness.settle();
    ASSERT_TRUE(harness.isShown(QStringLiteral("dashboardColumn")));
    model_->openRangePicker();
    harness.settle(600);
    int opened = 0;
    for (QObject* popover : harness.root()->findChildren<QObject*>(QStringLiteral("chartRangePopover")))
        opened += popover->property("opened").toBool() ? 1 : 0;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(harness.isShown(QStringLiteral("chartRangePicker")));
}

} // namespace
