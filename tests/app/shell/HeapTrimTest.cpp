// The heap trim of the app's window (after frames stop, once; never while the window keeps drawing), and large
// blocks kept out of the heaps.
#include "app/shell/HeapTrim.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace vexlo;
using namespace std::chrono_literals;

TEST(HeapTrim, TrimsOnceTheWindowHasStoppedDrawingAndAgainOnlyAfterItDrew)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Rectangle {
            width: 200; height: 200
            property alias spinning: spin.running
            Rectangle {
                width: 50; height: 50; color: "tomato"
                RotationAnimation on rotation { id: spin; from: 0; to: 360; duration: 400; loops: Animation.Infinite }
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(object.get());
    QQuickWindow window;
    window.resize(200, 200);
    root->setParentItem(window.contentItem());
    // A quiet time well above a frame, also when a loaded machine drops a few of the animation's frames.
    const HeapTrim trim(window, 400ms);
    int frames = 0;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; }, Qt::QueuedConnection);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // An animation draws a frame after another: no trim while it runs.
    QTest::qWait(800);
    EXPECT_EQ(trim.trims(), 0);

    root->setProperty("spinning", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 1; }, 3000));
    const int framesAtTrim = frames;
    QTest::qWait(1200);
    // A loaded machine can still swap a late frame of the animation after the trim: that one is trimmed after.
    if (frames == framesAtTrim)
        EXPECT_EQ(trim.trims(), 1) << "a window that draws nothing is trimmed once";
    else
        EXPECT_LE(trim.trims(), 1 + frames - framesAtTrim);

    const int trimsBefore = trim.trims();
    root->setProperty("color", QColor(Qt::black));
    EXPECT_TRUE(QTest::qWaitFor([&] { return trim.trims() == trimsBefore + 1; }, 3000));
}

#if defined(__GLIBC__)
namespace {
/// Where the blocks go, so that the compiler keeps every allocation.
void* volatile kept = nullptr;
} // namespace

TEST(HeapTrim, ALargeBlockIsMappedApartEvenAfterOneWasFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's";
#endif
    HeapTrim::mapLargeBlocksApart();
    constexpr std::size_t size = 2 * HeapTrim::largeBlockBytes;
    // Freeing a mapped block is what would raise the C library's own threshold above it.
    kept = std::malloc(size);
    std::free(kept);
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    kept = std::malloc(size);
    ASSERT_NE(kept, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + size) << "the block came from a heap";
    std::free(kept);
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + size) << "a mapped block goes back to the system when freed";

    kept = std::malloc(HeapTrim::largeBlockBytes / 4);
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + HeapTrim::largeBlockBytes / 4) << "small blocks stay in the heaps";
    std::free(kept);
}
#endif
