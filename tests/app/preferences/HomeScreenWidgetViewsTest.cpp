// The home-screen widget settings as a person sees them: the guide, the note and the widget previews drawn by the
// real widget views, grabbed light and dark, compact and regular, on both system looks.
#include "FakePreferencesServices.h"
#include "app/preferences/options/HomeScreenWidgetSettingModel.h"
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/WidgetPreviewContainers.h"
#include "platform/core/Clock.h"
#include "platform/ui/Platform.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Plugins linked statically are registered only when imported by name. Without these two lines the
// QML modules behind the view could not be relied on to be there when it loads.
Q_IMPORT_QML_PLUGIN(Vexlo_PreferencesPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)

using namespace vexlo;
using test::QmlHarness;

namespace {

const QUrl view(QStringLiteral("qrc:/qt/qml/Vexlo/Preferences/HomeScreenWidgetSettingView.qml"));

// The fixture owns the services, while each test makes its harness as a local variable. The loaded
// view is thus gone before the services it was given are destroyed.
class HomeScreenWidgetViewsTest : public ::testing::Test
{
protected:
    /// The step previews as the app answers them, over `records`.
    void offerStepPreviews(const QList<StepDailyRecord>& records)
    {
        // Containers not named here have no entry in the fake, so the view receives an empty map
        // for them.
        for (const char* name :
             {"TodayStepCountWidgetContainer", "StreakWidgetMediumViewContainer", "StreakWidgetSmallViewContainer"}) {
            const auto preview = widgets::stepWidgetPreview(QString::fromLatin1(name), records, 3, 4200);
            // A failed ASSERT returns from this helper only, not from the test that called it, and
            // it needs a function returning void.
            ASSERT_TRUE(preview);
            services.previews.insert(QString::fromLatin1(name), preview->toVariantMap());
        }
    }
    // The services are passed as a QObject pointer under the name of the view's property, a form
    // QML can take from a QVariant.
    QVariantMap inputs() { return {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}; }
    // Several cards share one object name and findAll returns them whether visible or not, so only
    // those actually shown are counted.
    static int shown(QmlHarness& harness, const QString& name)
    {
        int count = 0;
        for (QObject* found : harness.findAll(name))
            count += QmlHarness::isShown(qobject_cast<QQuickItem*>(found)) ? 1 : 0;
        return count;
    }

    test::FakePreferencesServices services;
};

} // namespace

TEST_F(HomeScreenWidgetViewsTest, WithoutTodaysRecordTheCardShowsTheSampleDay)
{
    offerStepPreviews({});
    QmlHarness harness;
    ASSERT_TRUE(harness.load(view, inputs()));
    harness.settle(100);
    EXPECT_TRUE(harness.isShown(QStringLiteral("howToAddWidgetsButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("backgroundRefreshNote")));
    EXPECT_EQ(harness.text(QStringLiteral("backgroundRefreshTitle")),
              preferences::HomeScreenWidgetSettingModel::refreshNoteTitle());
    EXPECT_EQ(harness.text(QStringLiteral("backgroundRefreshText")),
              preferences::HomeScreenWidgetSettingModel::refreshNoteText());
    EXPECT_EQ(harness.text(QStringLiteral("homeSteps")), QStringLiteral("12345"));
    // This distance belongs to the sample itself and is not worked out from the steps: 12345 at
    // the fake's 0.00076 km would read 9.38 km.
    EXPECT_EQ(harness.text(QStringLiteral("homeDistance")), QStringLiteral("9.17 km"));
    // Today's pair and the streak pair show; the medium streak shows; widgets the app does not offer leave no card.
    EXPECT_EQ(shown(harness, QStringLiteral("smallWidgetPreview")), 2);
    // Only one medium container was offered, against several medium rows in the model, so a count
    // above 1 would mean that cards are drawn for empty previews.
    EXPECT_EQ(shown(harness, QStringLiteral("wideWidgetPreview")), 1);
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutHighlightsStrip")));
}

TEST_F(HomeScreenWidgetViewsTest, TheGuideToTheWidgetBoardOpensEachTimeAndItsCloseButtonClosesIt)
{
    offerStepPreviews({});
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        QmlHarness harness(size);
        ASSERT_TRUE(harness.load(view, inputs()));
        harness.settle(100);
        // The second round runs in the same harness, because the point is that the guide opens
        // again after it has been closed once.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(harness.tap(QStringLiteral("howToAddWidgetsButton")));
            harness.settle(300);
            QObject* browser = harness.find(QStringLiteral("widgetGuide"));
            ASSERT_NE(browser, nullptr);
            EXPECT_TRUE(browser->property("opened").toBool());
            EXPECT_EQ(harness.text(QStringLiteral("widgetGuideTitle")), QStringLiteral("How to add widgets"));
            QStringList steps;
            for (QObject* step : harness.findAll(QStringLiteral("widgetGuideStep"))) {
                EXPECT_TRUE(QmlHarness::isShown(qobject_cast<QQuickItem*>(step)));
                // A step that failed to wrap would run past the window, so its right edge must
                // stay within the width, 393 or 1200.
                EXPECT_LE(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(step)).right(), size.width());
                steps.append(step->property("text").toString());
            }
            EXPECT_EQ(steps, preferences::HomeScreenWidgetSettingModel::guideSteps());
            // One set of pictures per size is enough, and the width in the name keeps
            // "HomeScreenWidgetGuide-393" and "HomeScreenWidgetGuide-1200" from overwriting each
            // other.
            if (round == 0)
                harness.grabPngLightAndDark(QStringLiteral("HomeScreenWidgetGuide-%1").arg(size.width()), 100);
            // The guide's own close button: the sheet's button below it is covered.
            QQuickItem* close = nullptr;
            // The button may carry either name, so both are searched. Since the sheet has such a
            // button too, a candidate must be shown, belong to a window and lie inside the guide's
            // content item.
            for (QObject* found : harness.findAll(QStringLiteral("drawnCloseButton")) +
                                      harness.findAll(QStringLiteral("glassCloseButton"))) {
                if (found->parent() && QmlHarness::isShown(qobject_cast<QQuickItem*>(found)) &&
                    qobject_cast<QQuickItem*>(found)->window() &&
                    browser->property("contentItem")
                        .value<QQuickItem*>()
                        ->isAncestorOf(qobject_cast<QQuickItem*>(found)))
                    close = qobject_cast<QQuickItem*>(found);
            }
            ASSERT_NE(close, nullptr);
            // The click goes to the centre of the item just found. Tapping by name could pick the
            // sheet's button instead, as the name does not tell the two apart.
            QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::sceneRect(close).center().toPoint());
            harness.settle(300);
            EXPECT_FALSE(browser->property("visible").toBool());
        }
    }
}

TEST_F(HomeScreenWidgetViewsTest, GrabsWithTheUsersDay)
{
    // A record dated today replaces the sample day, so the card must show 8642 and not 12345.
    StepDailyRecord today = StepDailyRecord::make(Clock::now());
    today.stepCount = 8642;
    today.distance = 6.1;
    today.calories = 310;
    offerStepPreviews({today});
    for (const int version : {18, 26}) {
        // Set before the harness is made, so that the view is loaded under the version being
        // pictured.
        SystemVersion::setMajorVersion(version);
        for (const QSize size : {QSize(393, 852), QSize(1024, 900)}) {
            QmlHarness harness(size);
            ASSERT_TRUE(harness.load(view, inputs()));
            harness.settle(100);
            EXPECT_EQ(harness.text(QStringLiteral("homeSteps")), QStringLiteral("8642"));
            EXPECT_TRUE(harness.grabPngLightAndDark(
                QStringLiteral("HomeScreenWidgetSetting-%1-%2").arg(version).arg(size.width()), 100));
        }
    }
    // The version is set for the whole process and not for one harness, so it is put back to the
    // default for the tests that run after this one.
    SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
}

TEST_F(HomeScreenWidgetViewsTest, TabReachesTheCloseButtonAndTheGuideWhichReturnOpens)
{
    offerStepPreviews({});
    QmlHarness harness;
    ASSERT_TRUE(harness.load(view, inputs()));
    harness.settle(100);
    test::DisplayFocus focus(harness.window());
    // Items get active focus only in a focused window, so the walk and the key presses below mean
    // nothing unless this succeeds.
    ASSERT_TRUE(focus.hold());
    const auto stops = test::walkFocus(harness);
    // The list is complete as well as ordered: the preview cards must not become Tab stops.
    EXPECT_EQ(test::stopNames(stops), (QStringList{"glassCloseButton", "howToAddWidgetsButton"}));
    for (const test::FocusStop& stop : stops)
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
    // The walk has moved the focus about, so it is placed on the button again, with the reason a
    // real Tab press would give.
    harness.item(QStringLiteral("howToAddWidgetsButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_TRUE(harness.find(QStringLiteral("widgetGuide"))->property("opened").toBool());
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(300);
    EXPECT_FALSE(harness.find(QStringLiteral("widgetGuide"))->property("visible").toBool()) << "Escape closes it";
    EXPECT_TRUE(harness.isShown(QStringLiteral("howToAddWidgetsButton"))) << "the sheet stays";
}
