// The gate that holds back what a window's first frame does not show: shut until its window swaps a frame, open
// from the start in a window that has shown one, and what it gates made by the time a view test looks.
#include "app/presentation/startup/FirstFrameGate.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using vexlo::presentation::FirstFrameGate;
using vexlo::test::QmlHarness;

namespace {

const QByteArray gatedView = "import QtQuick\nimport Vexlo.Presentation\n"
                             "Item {\n"
                             "    property bool openWhenMade\n"
                             "    property int openings: 0\n"
                             "    FirstFrameGate {\n"
                             "        id: gate\n"
                             "        objectName: \"gate\"\n"
                             "        onOpenChanged: parent.openings++\n"
                             "    }\n"
                             "    Loader {\n"
                             "        active: gate.open\n"
                             "        sourceComponent: Rectangle { objectName: \"afterFirstFrame\"; width: 10; "
                             "height: 10 }\n"
                             "    }\n"
                             "    Component.onCompleted: openWhenMade = gate.open\n"
                             "}\n";

TEST(FirstFrameGate, OpensOnceOnTheFirstFrameAndWhatItGatesIsMadeByTheTimeTheViewIsLoaded)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(gatedView));
    EXPECT_FALSE(harness.root()->property("openWhenMade").toBool()) << "open before any frame";
    EXPECT_TRUE(FirstFrameGate::hasShownFrame(harness.window()));
    EXPECT_NE(harness.find(QStringLiteral("afterFirstFrame")), nullptr);

    // Later frames change nothing.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(harness.waitForFrame());
    EXPECT_EQ(harness.root()->property("openings").toInt(), 1);
}

TEST(FirstFrameGate, MadeLaterInAWindowThatShowedAFrameItIsOpenAtOnce)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(gatedView));

    FirstFrameGate later;
    EXPECT_FALSE(later.isOpen()) << "open without a window";
    later.setParentItem(harness.root());
    EXPECT_TRUE(later.isOpen()) << "waited for another frame in a window that has shown one";
    later.setParentItem(nullptr);
    EXPECT_TRUE(later.isOpen()) << "an open gate shut again";

    QQuickWindow unshown;
    FirstFrameGate elsewhere(unshown.contentItem());
    EXPECT_FALSE(elsewhere.isOpen()) << "a frame of another window opened it";
    EXPECT_FALSE(FirstFrameGate::hasShownFrame(&unshown));
}

} // namespace
