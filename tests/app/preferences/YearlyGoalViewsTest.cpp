// The yearly goal sheet's widget previews as a person sees them: both yearly goal widgets drawn by their own views
// from the user's days, following the ruler; grabbed light and dark.
#include "FakePreferencesServices.h"
#include "app/settings/Settings.h"
#include "app/widgets/WidgetPreviewContainers.h"
#include "app/widgets/charts/ChartWidgetKinds.h"
#include "app/widgets/charts/ChartWidgetSources.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The module is linked statically, so its plugin has to be named here for the linker to keep it
// and for QML to find its types. The macro belongs at file scope, outside any namespace.
Q_IMPORT_QML_PLUGIN(Vexlo_Widgets_ChartsPlugin)

using namespace vexlo;
using test::at;
using test::QmlHarness;

namespace {

// The test fills the public list directly, and the widgets read it through the interface.
class Days : public widgets::charts::StepDaySource
{
public:
    QList<StepDailyRecord> stepDays() const override { return days; }
    QList<StepDailyRecord> days;
};

// Answers with no workouts for any period, so the widgets have step days alone to draw from.
class NoWorkouts : public widgets::charts::WidgetWorkoutSource
{
public:
    QList<WorkoutSummaryRow> workoutSummaries(const QDateTime&, const QDateTime&) override { return {}; }
    std::optional<WorkoutData> highlightWorkout(widgets::charts::WorkoutHighlight) override { return std::nullopt; }
};

/// Answers the previews as the app does: from the widget kinds over the days, reading the stored goal each time.
class PreviewingServices : public test::FakePreferencesServices
{
public:
    explicit PreviewingServices(const widgets::WidgetKinds& kinds) : kinds_(kinds) {}
    QVariantMap widgetPreview(const QString& container) override
    {
        // Counts each request, known container or not; the test compares two readings of it.
        ++asked;
        const auto preview = widgets::kindWidgetPreview(container, kinds_, Clock::now());
        // A container without a preview gives an empty map instead of an error.
        return preview ? preview->toVariantMap() : QVariantMap();
    }
    int asked = 0;

private:
    // Held by reference, so the kinds must outlive these services.
    const widgets::WidgetKinds& kinds_;
};

/// The text of the item named `name` inside `preview`'s drawn widget.
QString textIn(QmlHarness& harness, const char* preview, const char* name)
{
    // The search stays inside one preview because both widgets use the same object names. Hidden
    // items are passed over, and without a shown match the result is an empty string.
    for (QQuickItem* child : harness.item(QString::fromLatin1(preview))->findChildren<QQuickItem*>())
        if (child->objectName() == QLatin1String(name) && QmlHarness::isShown(child))
            return child->property("text").toString();
    return {};
}

} // namespace

TEST(YearlyGoalViews, TheSheetShowsBothYearlyGoalWidgetsAndTheyFollowTheRuler)
{
    // Settings outlast a single test, so a goal left by another one would break the check for the
    // default 3,650,000 below.
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    const test::PinnedClock clock(at(2027, 3, 1, 12));
    Days days;
    // The end date is excluded: 31 days of January and 28 of February make 59 records of 9,000
    // steps, 531,000 in all, and the pinned day itself has none.
    for (QDate d(2027, 1, 1); d < QDate(2027, 3, 1); d = d.addDays(1))
        days.days.append(test::day(at(d.year(), d.month(), d.day(), 20), 9000));
    NoWorkouts workouts;
    const widgets::charts::ChartWidgetSources sources{Settings::stepGoal().suite(), days, workouts};
    const widgets::WidgetKinds kinds = widgets::makeChartWidgetKinds(sources);
    PreviewingServices services(kinds);

    QmlHarness harness({393, 1400});
    ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Preferences/YearlyGoalSettingView.qml")),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}));
    harness.settle(300);
    for (const char* name : {"yearlyGoalSmallPreview", "yearlyGoalMediumPreview"}) {
        ASSERT_TRUE(harness.isShown(QString::fromLatin1(name))) << name;
        EXPECT_EQ(textIn(harness, name, "goalHeader"), "2027 Step Goal") << name;
    }
    const QRectF small = harness.sceneRect(QStringLiteral("yearlyGoalSmallPreview"));
    const QRectF medium = harness.sceneRect(QStringLiteral("yearlyGoalMediumPreview"));
    EXPECT_DOUBLE_EQ(small.width(), small.height());
    // Two small widgets and a gap of 16 fill the medium one's width: at 361 wide, each small one
    // gets (361 - 16) / 2 = 172.5.
    EXPECT_NEAR(small.width(), (medium.width() - 16) / 2, 0.5) << "the small widget takes half the row";
    EXPECT_NEAR(medium.width() / medium.height(), 2.1, 0.01);
    const QString before = textIn(harness, "yearlyGoalMediumPreview", "goalSubtitle");
    EXPECT_TRUE(before.contains("3,650,000")) << before.toStdString();
    harness.grabPngLightAndDark(QStringLiteral("YearlyGoalSettingView_previews"), 100);

    // The ruler moves the goal: both previews are asked again and show it.
    const int asked = services.asked;
    auto* controller = harness.root()->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    // Set by name through the property system, as a QML binding would do it. Since the services
    // read the stored goal, the new subtitle also shows that the value reached Settings.
    controller->setProperty("selectedGoal", 5000000.0);
    harness.settle(200);
    EXPECT_EQ(services.asked, asked + 2);
    EXPECT_TRUE(textIn(harness, "yearlyGoalMediumPreview", "goalSubtitle").contains("5,000,000"))
        << textIn(harness, "yearlyGoalMediumPreview", "goalSubtitle").toStdString();
}
