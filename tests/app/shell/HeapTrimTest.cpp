// The heap trim of the app's window (after frames stop, once; never while the window keeps drawing; the scene
// renderer let go after the start), and large blocks kept out of the heaps.
#include "app/shell/launch/HeapTrim.h"

#include "app/shell/launch/SceneRendererRenewal.h"

#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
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
    // The window's frames are swapped by hand: what is tested is their rhythm, which a loaded machine's renderer
    // would not keep.
    QQuickWindow window;
    const HeapTrim trim(window, nullptr, 400ms);
    const auto drawFor = [&window](std::chrono::milliseconds span) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < span.count()) {
            Q_EMIT window.frameSwapped();
            QTest::qWait(16);
        }
    };

    EXPECT_FALSE(trim.pending()) << "nothing drawn, nothing to hand back";
    drawFor(900ms);
    EXPECT_EQ(trim.trims(), 0) << "no trim while one frame follows another";
    EXPECT_TRUE(trim.pending()) << "a trim is owed once the frames stop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 1; }, 3000));
    EXPECT_FALSE(trim.pending());
    QTest::qWait(1200);
    EXPECT_EQ(trim.trims(), 1) << "a window that draws nothing is trimmed once";

    Q_EMIT window.frameSwapped();
    EXPECT_TRUE(trim.pending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 2; }, 3000));
    EXPECT_FALSE(trim.pending());
}

TEST(HeapTrim, LetsTheRenderersBatchesGoWhenQuietAfterTheStartAndTheWindowDrawsOnAsBefore)
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(200, 200);
    QQmlComponent scene(view.engine());
    scene.setData(R"(
import QtQuick
Rectangle {
    color: "white"
    Rectangle { objectName: "box"; x: 20; y: 20; width: 80; height: 80; radius: 8; color: "red" }
    Text { x: 20; y: 120; text: "Quiet"; font.pixelSize: 40; color: "black" }
})",
                  QUrl(QStringLiteral("qrc:/heaptrim/Scene.qml")));
    ASSERT_TRUE(scene.isReady()) << scene.errorString().toStdString();
    view.setContent(scene.url(), &scene, scene.create());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    if (!sceneRendererRenewable(view))
        GTEST_SKIP() << "the window draws through a renderer with no batch pool (software scene graph)";
    const HeapTrim trim(view, view.engine(), 200ms);
    QQuickItem* box = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("box"));
    ASSERT_NE(box, nullptr);
    const auto drawn = [&view](const QColor& box) {
        const QImage frame = view.grabWindow();
        const qreal scale = frame.width() / 200.0;
        return frame.pixelColor(QPointF(60, 60).toPoint() * scale) == box &&
               frame.pixelColor(QPointF(150, 60).toPoint() * scale) == QColor(Qt::white);
    };

    view.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 1 && !trim.pending(); }, 5000));
    EXPECT_EQ(trim.renewals(), 0) << "the start's renderer drew only the first screen";

    // Another screen, then quiet: the renderer is let go and the next frame draws through a new one.
    box->setProperty("color", QColor(Qt::blue));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 2 && !trim.pending(); }, 10000));
    EXPECT_EQ(trim.renewals(), 1);
    QTest::qWait(600);
    EXPECT_EQ(trim.trims(), 2) << "the renewed renderer's own frame asks for no further trim";
    EXPECT_TRUE(drawn(Qt::blue));

    // The new renderer follows the scene as the old one did, and is let go in its turn.
    box->setProperty("color", QColor(Qt::green));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(Qt::green); }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trim.renewals() == 2 && !trim.pending(); }, 5000));
    box->setProperty("color", QColor(Qt::red));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(Qt::red); }, 2000));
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
