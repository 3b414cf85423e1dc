// The shared view-test harness: loading, finding, reading, geometry, light/dark and screenshots.
#include "tests/support/ProcessRun.h"
#include "tests/support/QmlHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QThread>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
namespace test = vexlo::test;

namespace {

// The swatch sits in an offset parent, and hiddenChild and transparentChild set neither visible
// nor opacity themselves, so the lookups below must take account of the ancestors. The root gives
// no size of its own, and title is required, so a load has to supply it.
const QByteArray card = R"(
import QtQuick
import Vexlo.UI

Rectangle {
    id: root
    required property string title
    color: Appearance.isDark ? "#000000" : "#ffffff"

    Text {
        objectName: "title"
        x: 20; y: 30
        text: root.title
        Accessible.role: Accessible.StaticText
        Accessible.name: "Title: " + root.title
    }
    Text { objectName: "plainText"; y: 60; text: "Plain" }
    Text { objectName: "roleOnly"; y: 80; text: "Role only"; Accessible.role: Accessible.StaticText }
    Rectangle { objectName: "button"; y: 100; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: "Close" }
    Item {
        x: 80; y: 150
        Rectangle { objectName: "swatch"; x: 20; y: 50; width: 50; height: 40; color: "#ff0000" }
    }
    Item {
        visible: false
        Text { objectName: "hiddenChild"; text: "hidden" }
    }
    Item {
        opacity: 0
        Text { objectName: "transparentChild"; text: "transparent" }
    }
    Repeater {
        model: 3
        Text { objectName: "row"; y: 300 + index * 20; required property int index; text: "Row " + index }
    }
    QtObject { objectName: "nonVisual"; property string text: "data" }
}
)";

} // namespace

TEST(QmlHarness, FindsItemsAndReadsWhatTheyShow)
{
    QmlHarness harness({200, 400});
    // title is a required property, so the card can only be created with this initial value. The
    // ASSERT stops the test here because each later check reads from the loaded view.
    ASSERT_TRUE(harness.loadSource(card, {{QStringLiteral("title"), QStringLiteral("Hello")}}));

    EXPECT_EQ(harness.text(QStringLiteral("title")), QStringLiteral("Hello"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("title")), QStringLiteral("Title: Hello"));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("title")), QAccessible::StaticText);
    // plainText sets no Accessible property and roleOnly sets only the role, and both still report
    // a name: it falls back to the item's text. The swatch has neither name nor text, so it gives
    // an empty name and NoRole.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("plainText")), QStringLiteral("Plain"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("roleOnly")), QStringLiteral("Role only"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("swatch")), QString());
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("swatch")), QAccessible::NoRole);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("button")), QStringLiteral("Close"));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("button")), QAccessible::Button);
    // nonVisual is a plain QtObject, so text() has to read the property from an object that is not
    // an item.
    EXPECT_EQ(harness.text(QStringLiteral("nonVisual")), QStringLiteral("data"));
    // The Repeater makes three items that share one objectName, and findAll returns them all.
    EXPECT_EQ(harness.findAll(QStringLiteral("row")).size(), 3);
    // find() reports an absent object just by returning null, while text() also records a test
    // failure. EXPECT_NONFATAL_FAILURE passes when its statement records exactly one nonfatal
    // failure whose message contains the given text, so that failure does not count against this
    // test.
    EXPECT_EQ(harness.find(QStringLiteral("missing")), nullptr);
    EXPECT_NONFATAL_FAILURE(harness.text(QStringLiteral("missing")), "no object named missing");

    EXPECT_TRUE(harness.isShown(QStringLiteral("title")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("hiddenChild")));
    // The child's own opacity is still 1; the 0 is on its parent. QML does not pass opacity down
    // as a property value, so isShown must look up the chain of parents.
    EXPECT_FALSE(harness.isShown(QStringLiteral("transparentChild")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("missing")));

    // The offsets of parent and child add up: x is 80 + 20 = 100 and y is 150 + 50 = 200.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("swatch")), QRectF(100, 200, 50, 40));
    // The card declares no width or height, so this size can only come from the one given to the
    // harness.
    EXPECT_EQ(harness.root()->size(), QSizeF(200, 400));
}

TEST(QmlHarness, GrabsWhatIsRenderedInLightAndDark)
{
    QmlHarness harness({200, 400}, Scheme::Light);
    ASSERT_TRUE(harness.loadSource(card, {{QStringLiteral("title"), QStringLiteral("Grab")}}));

    QImage light = harness.grab();
    ASSERT_FALSE(light.isNull());
    // The grabbed image is measured in device pixels while the tests think in points. At a ratio
    // of 2, the point (125, 220) is read at pixel (250, 440).
    const qreal dpr = light.devicePixelRatio();
    auto pixel = [dpr](const QImage& image, int x, int y) {
        // rgb() carries alpha in its top byte, 0xff for an opaque pixel. The mask drops it so that
        // the result compares with a plain 0xRRGGBB number.
        return image.pixelColor(int(x * dpr), int(y * dpr)).rgb() & 0xffffff;
    };
    // The swatch covers x 100 to 150 and y 200 to 240, so this point is its middle. The next one,
    // (150, 10), lies above all the texts and shows the card's own background.
    EXPECT_EQ(pixel(light, 125, 220), 0xff0000u);
    EXPECT_EQ(pixel(light, 150, 10), 0xffffffu);

    // Without a name the picture is called after the test suite and the test, followed by the
    // scheme.
    const QString lightPath = harness.grabPng();
    EXPECT_TRUE(lightPath.endsWith(QStringLiteral("/QmlHarness_GrabsWhatIsRenderedInLightAndDark-light.png")));
    EXPECT_TRUE(QFileInfo::exists(lightPath));

    // The scheme changes on the view that is already loaded, so the new background shows that the
    // binding to Appearance.isDark is evaluated again. The swatch has a fixed colour and must stay
    // red.
    harness.setScheme(Scheme::Dark);
    const QImage dark = harness.grab();
    EXPECT_EQ(pixel(dark, 150, 10), 0x000000u);
    EXPECT_EQ(pixel(dark, 125, 220), 0xff0000u);
    // A given name replaces the one made from the test, and its space becomes an underscore in the
    // file name.
    const QString darkPath = harness.grabPng(QStringLiteral("harness card"));
    EXPECT_TRUE(darkPath.endsWith(QStringLiteral("/harness_card-dark.png")));
    EXPECT_TRUE(QFileInfo::exists(darkPath));
}

TEST(QmlHarness, LoadErrorsFailWithTheQmlErrorText)
{
    {
        // Each faulty source gets a harness of its own, in its own scope, so that nothing from one
        // failed load reaches the next.
        QmlHarness harness;
        // The return value is dropped on purpose: what is tested is the recorded failure and that
        // it quotes the QML error, here with the name of the unknown property.
        EXPECT_NONFATAL_FAILURE((void)harness.loadSource("import QtQuick\nItem { notAProperty: 1 }"), "notAProperty");
        EXPECT_EQ(harness.root(), nullptr);
    }
    {
        QmlHarness harness;
        EXPECT_NONFATAL_FAILURE((void)harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Nothing/Missing.qml"))),
                                "Missing.qml");
    }
    {
        // This source is valid QML. It fails only when the object is created, because no initial
        // value is passed for the required count.
        QmlHarness harness;
        EXPECT_NONFATAL_FAILURE((void)harness.loadSource("import QtQuick\nItem { required property int count }"),
                                "count");
    }
}

TEST(QmlHarness, BindingWarningsFailTheTestUnlessAllowed)
{
    // A binding that names something undefined does not stop the object from being created.
    // loadSource therefore returns true, and the fault shows only as a warning.
    const QByteArray broken = "import QtQuick\nItem { property int n: undefinedThing.value }";
    // The harness lives inside the checked block, so a failure recorded at any moment up to and
    // including its destruction is caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            QmlHarness harness;
            ASSERT_TRUE(harness.loadSource(broken));
        },
        "undefinedThing");

    QmlHarness allowed;
    // This has to come before the load, because the binding is first evaluated while the object is
    // being created. An allowed warning is still collected, so the test can check its text.
    allowed.allowWarnings();
    ASSERT_TRUE(allowed.loadSource(broken));
    ASSERT_EQ(allowed.warnings().size(), 1);
    EXPECT_TRUE(allowed.warnings().first().contains(QStringLiteral("undefinedThing")));
}

TEST(QmlHarness, QmlWarningsOfEveryChannelFailTheTest)
{
    // Qt 6.4's Loader refuses a component of a bound file, and says so only in a warning.
    const QByteArray refused = "pragma ComponentBehavior: Bound\nimport QtQuick\nimport QtQuick.Controls\n"
                               "Item { id: root; property bool up: false\n"
                               "  Popup { parent: Overlay.overlay; visible: root.up; width: 100; height: 100\n"
                               "    contentItem: Loader { active: root.up; sourceComponent: Rectangle {} } } }";
    // Loading alone is not enough to bring the warning out, since up starts as false. Setting it
    // shows the popup and activates its Loader, and settling gives both time to happen before the
    // block ends.
    EXPECT_NONFATAL_FAILURE(
        {
            QmlHarness harness;
            ASSERT_TRUE(harness.loadSource(refused));
            harness.root()->setProperty("up", true);
            harness.settle(100);
        },
        "Cannot instantiate bound component");
    // An engine that is not the harness's, with no listener at all.
    EXPECT_NONFATAL_FAILURE(
        {
            QmlHarness harness;
            ASSERT_TRUE(harness.loadSource("import QtQuick\nItem {}"));
            QQmlEngine other;
            QQmlComponent component(&other);
            component.setData("import QtQml\nQtObject { property int n: missingThing }", QUrl("file:///other.qml"));
            std::unique_ptr<QObject> object(component.create());
        },
        "missingThing");
    // Qt's own qWarning, where no engine is involved.
    EXPECT_NONFATAL_FAILURE(
        {
            QmlHarness harness;
            qWarning("QQmlComponent: Cannot create new component instance before completing the previous");
        },
        "before completing the previous");
    // Not every warning is a QML fault.
    QmlHarness harness;
    // This message comes from Qt's handling of standard paths. It must neither be collected nor
    // fail the test, or the result would depend on the environment of the machine.
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set");
    EXPECT_TRUE(harness.warnings().isEmpty());
}

// Run only by the test below, in a process of its own: the warning comes while no harness is alive.
TEST(QmlHarness, DISABLED_AWarningWithNoHarnessAlive)
{
    // The body has no assertion of its own, so the test can fail only through the warning that the
    // binding causes. The DISABLED_ prefix keeps that expected failure out of ordinary runs.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The source is passed as bytes. The URL only says where it claims to come from, for messages
    // and relative paths, and no such file needs to exist.
    component.setData("import QtQml\nQtObject { property int n: nothingOfThatName }", QUrl("file:///alone.qml"));
    std::unique_ptr<QObject> object(component.create());
}

TEST(QmlHarness, AWarningWhileNoHarnessIsAliveFailsItsTestToo)
{
    // The program starts itself again, limited to the one test above. The filter alone would not
    // run it: a disabled test also needs the second flag.
    const test::ProcessResult run =
        test::run(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=QmlHarness.DISABLED_AWarningWithNoHarnessAlive"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    // GoogleTest's run returns 1 when a test failed, which main conventionally passes on. A crash
    // could also give a nonzero code, so the next checks look for the FAILED line and for the name
    // in the warning.
    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.out + run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("[  FAILED  ] QmlHarness.DISABLED_AWarningWithNoHarnessAlive")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QStringLiteral("nothingOfThatName"))) << qPrintable(run.out);
}

namespace {

// A linear animation of 1000 ms, a Timer of 2 s and an animator, all started as the view appears; "busy"
// keeps changing for 10 s, to slow every step down.
const QByteArray clocked = R"(
import QtQuick

Item {
    id: root
    property real progress: 0
    property bool fired: false
    NumberAnimation on progress { from: 0; to: 1000; duration: 1000 }
    Item {
        objectName: "busy"
        NumberAnimation on width { from: 0; to: 10000; duration: 10000 }
    }
    Timer { interval: 2000; running: true; onTriggered: root.fired = true }
    Rectangle {
        objectName: "fading"
        width: 40; height: 40
        color: "black"
        OpacityAnimator on opacity { from: 0; to: 1; duration: 1000 }
    }
}
)";

/// Makes every step of the animation clock take `ms` of real time more, as on a machine under load.
QMetaObject::Connection slowSteps(QmlHarness& harness, int ms)
{
    // The width of busy is animated, so the signal comes with the steps of the animation clock and
    // the sleep blocks the thread that drives them. The connection is returned so that a test can
    // end the slowing again.
    return QObject::connect(harness.item(QStringLiteral("busy")), &QQuickItem::widthChanged,
                            [ms] { QThread::msleep(ms); });
}

} // namespace

TEST(QmlHarness, AnimationsAndTimersMoveOnlyWithSettleHoweverSlowTheMachine)
{
    struct Case
    {
        const char* name;
        // Milliseconds of test time, handed to settle() one after another. An empty list means
        // that the view is loaded and never settled.
        QList<int> settles;
        // The animation runs evenly from 0 to 1000 in 1000 ms, so until its end the value equals
        // the settled milliseconds.
        double progress;
        bool fired;
    };
    // Splitting the time must make no difference: 250 + 250 ends where 500 does. The odd case, 16
    // * 3 + 5 = 53, must land on 53 and not on a multiple of 16. After 500 + 1200 = 1700 ms the
    // animation rests at 1000 and the 2000 ms timer is still waiting, while 1999 + 1 fires it.
    const Case cases[] = {
        {"nothing settled", {}, 0, false},
        {"the midpoint", {500}, 500, false},
        {"the midpoint in two", {250, 250}, 500, false},
        {"an odd step", {16 * 3 + 5}, 53, false},
        {"the end", {1000}, 1000, false},
        {"past the end", {500, 1200}, 1000, false},
        {"just before the timer", {1999}, 1000, false},
        {"the timer", {1999, 1}, 1000, true},
    };
    for (const auto& c : cases) {
        QmlHarness harness({100, 100});
        ASSERT_TRUE(harness.loadSource(clocked)) << c.name;
        const auto slow = slowSteps(harness, 5);
        // Real time alone moves nothing.
        QThread::msleep(100);
        // Handling events after the sleep gives timers and animations that ran on the real clock
        // their chance to move. The case with no settling would then see progress above 0.
        QCoreApplication::processEvents();
        for (const int ms : c.settles)
            harness.settle(ms);
        QObject::disconnect(slow);
        EXPECT_DOUBLE_EQ(harness.root()->property("progress").toDouble(), c.progress) << c.name;
        EXPECT_EQ(harness.root()->property("fired").toBool(), c.fired) << c.name;
        // The clock must show the exact sum of the settled times, without rounding up to whole
        // steps: 53 for the odd step and 1700 for the case past the end.
        qint64 settled = 0;
        for (const int ms : c.settles)
            settled += ms;
        EXPECT_EQ(harness.animationTime(), settled) << c.name;
    }
}

TEST(QmlHarness, TheTimerWaitsForTestTimeEvenWhenMoreRealTimePassed)
{
    QmlHarness harness({100, 100});
    ASSERT_TRUE(harness.loadSource(clocked));
    const auto slow = slowSteps(harness, 20);
    QElapsedTimer real;
    real.start();
    // With steps of 16 ms this takes about 125 of them, and 20 ms of sleep in each makes roughly
    // 2.5 s of real time.
    harness.settle(1990);
    // If less than 2 s of real time had passed, the timer would be silent on either clock and the
    // next check would prove nothing.
    ASSERT_GT(real.elapsed(), 2000) << "frames were meant to take longer than the timer";
    EXPECT_FALSE(harness.root()->property("fired").toBool());
    // 1990 + 10 reaches the timer's 2000 ms exactly.
    harness.settle(10);
    EXPECT_TRUE(harness.root()->property("fired").toBool());
    QObject::disconnect(slow);
}

TEST(QmlHarness, AnimatorsRunOnTestTime)
{
    // An animator moves only what the scene graph draws (the item's opacity reads its end value at once):
    // the fading square is read from the rendered frame, black over white.
    QmlHarness harness({100, 100});
    ASSERT_TRUE(harness.loadSource(clocked));
    // Reads the middle of the 40 by 40 square. Black at opacity o over white gives a grey of 255 *
    // (1 - o), so 255 at the start, about 128 halfway and 0 at the end. The halfway check allows 8
    // levels for blending and rounding.
    const auto grey = [&harness] {
        const QImage frame = harness.grab();
        return qGray(frame.pixel(int(20 * frame.devicePixelRatio()), int(20 * frame.devicePixelRatio())));
    };
    EXPECT_EQ(grey(), 255);
    harness.settle(500);
    EXPECT_NEAR(grey(), 128, 8);
    harness.settle(500);
    EXPECT_EQ(grey(), 0);
}

TEST(QmlHarness, SettleUntilStopsWhenTheConditionHoldsOrTheTimeIsUp)
{
    QmlHarness harness({100, 100});
    ASSERT_TRUE(harness.loadSource(clocked));
    QQuickItem* root = harness.root();
    // The condition is looked at between steps, so the clock may pass the wanted moment, but by
    // less than one step of 16 ms.
    EXPECT_TRUE(harness.settleUntil([root] { return root->property("progress").toDouble() >= 300; }));
    EXPECT_GE(harness.animationTime(), 300);
    EXPECT_LT(harness.animationTime(), 300 + 16);

    // The clock carries on from the first wait. The timer counts from the view's start, so it
    // fires at 2000 on the whole clock and not 2000 after this call.
    EXPECT_TRUE(harness.settleUntil([root] { return root->property("fired").toBool(); }, 5000));
    EXPECT_GE(harness.animationTime(), 2000);
    EXPECT_LT(harness.animationTime(), 2000 + 16);

    const qint64 before = harness.animationTime();
    // A condition that never holds uses up its limit and no more. 100 is not a multiple of 16, so
    // the last step has to be a shorter one.
    EXPECT_FALSE(harness.settleUntil([] { return false; }, 100));
    EXPECT_EQ(harness.animationTime(), before + 100);
    EXPECT_TRUE(harness.settleUntil([] { return true; }, 100));
    EXPECT_EQ(harness.animationTime(), before + 100) << "a condition that holds at once moves no time";
}
