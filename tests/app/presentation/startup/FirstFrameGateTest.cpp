// The gate that holds back what a window's first frame does not show: shut until its window swaps a frame, open
// from the start in a window that has shown one, and what it gates made by the time a view test looks.
#include "app/presentation/startup/FirstFrameGate.h"
#include "tests/support/QmlHarness.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using vexlo::presentation::FirstFrameGate;
using vexlo::test::QmlHarness;

namespace {

std::unique_ptr<QQuickWindow> shownWindow()
{
    auto window = std::make_unique<QQuickWindow>();
    window->resize(200, 200);
    window->show();
    return window;
}

bool waitForFirstFrame(QQuickWindow& window)
{
    return QTest::qWaitFor([&] { return FirstFrameGate::hasShownFrame(&window); }, 5000);
}

TEST(FirstFrameGate, OpensOnceWhenItsWindowSwapsTheFirstFrame)
{
    QQuickWindow window;
    window.resize(200, 200);
    FirstFrameGate gate(window.contentItem());
    QSignalSpy opened(&gate, &FirstFrameGate::openChanged);
    QCoreApplication::processEvents();
    EXPECT_FALSE(gate.isOpen()) << "open before the window was shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.isOpen(); }, 5000));
    EXPECT_TRUE(FirstFrameGate::hasShownFrame(&window));
    // Later frames change nothing.
    window.contentItem()->update();
    QTest::qWait(100);
    EXPECT_EQ(opened.count(), 1);
}

TEST(FirstFrameGate, MadeLaterInAShownWindowItIsOpenAtOnce)
{
    const auto window = shownWindow();
    FirstFrameGate first(window->contentItem());
    ASSERT_TRUE(waitForFirstFrame(*window));

    FirstFrameGate later;
    EXPECT_FALSE(later.isOpen()) << "open without a window";
    later.setParentItem(window->contentItem());
    EXPECT_TRUE(later.isOpen()) << "waited for another frame in a window that has shown one";
}

TEST(FirstFrameGate, MovedToAnotherWindowItWaitsForThatOnesFrame)
{
    QQuickWindow hidden;
    hidden.resize(200, 200);
    FirstFrameGate gate(hidden.contentItem());
    const auto shown = shownWindow();
    FirstFrameGate other(shown->contentItem());
    ASSERT_TRUE(waitForFirstFrame(*shown));
    EXPECT_FALSE(gate.isOpen()) << "a frame of another window opened it";

    gate.setParentItem(shown->contentItem());
    EXPECT_TRUE(gate.isOpen());
    EXPECT_FALSE(FirstFrameGate::hasShownFrame(&hidden));
}

TEST(FirstFrameGate, WhatItGatesIsMadeByTheTimeAViewIsLoaded)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource("import QtQuick\nimport Vexlo.Presentation\n"
                                   "Item {\n"
                                   "    FirstFrameGate { id: gate }\n"
                                   "    Loader {\n"
                                   "        active: gate.open\n"
                                   "        sourceComponent: Rectangle { objectName: \"afterFirstFrame\"; width: 10; "
                                   "height: 10 }\n"
                                   "    }\n"
                                   "}\n"));
    EXPECT_NE(harness.find(QStringLiteral("afterFirstFrame")), nullptr);
}

} // namespace
