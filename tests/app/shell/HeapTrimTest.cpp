// The heap trim of the app's window (after frames stop, once; never while the window keeps drawing), and large
// blocks kept out of the heaps.
#include "app/shell/launch/HeapTrim.h"

#include <QElapsedTimer>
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
