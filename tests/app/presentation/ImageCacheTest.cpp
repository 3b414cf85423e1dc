/*
 * Tests a picture cache with a memory and a disk level, and the view model that fills it from the
 * web. A CachedAsyncImage does nothing with its address until appear is called; from then on each
 * new address is looked up in the cache and downloaded only when it is not there. Downloads finish
 * in the event loop, so the tests wait for them, while cache hits are checked directly after the
 * call. Each test has its own temporary directory, and a local server counts the requests.
 */
#include "app/presentation/ImageCache.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

QImage picture(QColor color, int side = 16, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(side, side, format);
    image.fill(color);
    return image;
}

// PNG is lossless, so the served bytes carry exactly the colour that was filled in.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// Serves set bodies by path on 127.0.0.1; "/slow" never answers.
class PictureServer
{
public:
    PictureServer()
    {
        // The handler keeps a pointer to this object, so the object must stay where it was built.
        // It looks into bodies at each request, which lets a test add pictures after the server
        // has been created.
        server.setHandler(
            [this](const vexlo::test::LoopbackRequest& request) -> std::optional<vexlo::test::LoopbackResponse> {
                const QByteArray path = request.target;
                if (path == "/slow")
                    return std::nullopt;
                // An unknown path gets a 404 with an HTML body: bytes do arrive, but they are no
                // picture.
                if (!bodies.contains(path))
                    return vexlo::test::LoopbackResponse{404, "<html>not found</html>", {}};
                return vexlo::test::LoopbackResponse{200, bodies.value(path), {}};
            });
    }
    QUrl url(const char* path) const { return server.url(QLatin1String(path)); }
    qsizetype requestCount() const { return server.requests().size(); }

    vexlo::test::LoopbackHttpServer server;
    QHash<QByteArray, QByteArray> bodies;
};

} // namespace

TEST(ImageCache, MemoryThenDiskAsJpeg)
{
    QTemporaryDir dir;
    const QUrl url(QStringLiteral("https://cdn.example.com/avatars/a.png?size=96"));
    {
        // The inner block ends this cache's life, so the one opened afterwards has only the
        // directory to read from.
        ImageCache cache(dir.filePath(QStringLiteral("ImageCache")));
        EXPECT_FALSE(cache.cachedImage(url));
        cache.store(picture(Qt::red), url);
        const auto image = cache.cachedImage(url);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), QSize(16, 16));
        // The file name is the SHA-256 of the whole address in hex, 64 characters without an
        // extension. The query is part of it, so size=96 and size=48 get different files.
        const QString expectedName = QString::fromLatin1(
            QCryptographicHash::hash("https://cdn.example.com/avatars/a.png?size=96", QCryptographicHash::Sha256)
                .toHex());
        EXPECT_EQ(cache.diskFilePath(url), dir.filePath(QStringLiteral("ImageCache/")) + expectedName);
        QFile file(cache.diskFilePath(url));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF")) << "a JPEG file";
    }
    // A new process finds the picture on disk.
    ImageCache reopened(dir.filePath(QStringLiteral("ImageCache")));
    const auto fromDisk = reopened.cachedImage(url);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->size(), QSize(16, 16));
    // JPEG is lossy, so the red is tested against a threshold and not for equality.
    EXPECT_GT(qRed(fromDisk->pixel(8, 8)), 200);
    EXPECT_FALSE(reopened.cachedImage(QUrl(QStringLiteral("https://cdn.example.com/avatars/a.png?size=48"))))
        << "another query is another picture";
}

TEST(ImageCache, RemoveAndUnreadableFiles)
{
    QTemporaryDir dir;
    ImageCache cache(dir.filePath(QStringLiteral("ImageCache")));
    const QUrl url(QStringLiteral("https://cdn.example.com/b.png"));
    // This picture has an alpha channel, which the JPEG format cannot hold.
    cache.store(picture(Qt::blue, 8, QImage::Format_ARGB32), url);
    cache.remove(url);
    EXPECT_FALSE(cache.cachedImage(url));
    EXPECT_FALSE(QFile::exists(cache.diskFilePath(url)));
    // Removing an address that has neither a memory entry nor a file must do no harm.
    cache.remove(url); // nothing left to remove

    QFile garbage(cache.diskFilePath(url));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    // Closing writes out the buffered bytes, so the cache below meets the full garbage file.
    garbage.close();
    // A new cache holds nothing in memory and has to try the file; bytes it cannot decode count as
    // no picture.
    ImageCache other(dir.filePath(QStringLiteral("ImageCache")));
    EXPECT_FALSE(other.cachedImage(url));
}

TEST(CachedAsyncImage, DownloadsOnceAndServesFromTheCache)
{
    QTemporaryDir dir;
    ImageCache cache(dir.filePath(QStringLiteral("ImageCache")));
    PictureServer server;
    server.bodies.insert("/a.png", png(picture(Qt::green)));
    CachedAsyncImage view(cache);
    QSignalSpy loading(&view, &CachedAsyncImage::isLoadingChanged);
    view.setUrl(server.url("/a.png"));
    EXPECT_FALSE(view.hasImage()) << "nothing before the view is shown";
    view.appear();
    EXPECT_TRUE(view.isLoading());
    // The download needs a running event loop, which qWaitFor provides for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasImage(); }, 5000));
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(server.requestCount(), 1);
    ASSERT_TRUE(cache.cachedImage(server.url("/a.png")));

    CachedAsyncImage second(cache);
    second.setUrl(server.url("/a.png"));
    // No event loop runs between this call and the check, so the picture must be there when appear
    // returns.
    second.appear();
    EXPECT_TRUE(second.hasImage()) << "straight from the cache";
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(CachedAsyncImage, AnErrorPageLeavesThePlaceholder)
{
    QTemporaryDir dir;
    ImageCache cache(dir.filePath(QStringLiteral("ImageCache")));
    PictureServer server;
    CachedAsyncImage view(cache);
    view.setUrl(server.url("/missing.png"));
    view.appear();
    // Waits for loading to end, since a picture never comes on this path.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 5000));
    EXPECT_FALSE(view.hasImage());
    EXPECT_FALSE(cache.cachedImage(server.url("/missing.png")));
}

TEST(CachedAsyncImage, ChangingTheAddressRestartsTheTask)
{
    QTemporaryDir dir;
    ImageCache cache(dir.filePath(QStringLiteral("ImageCache")));
    PictureServer server;
    server.bodies.insert("/b.png", png(picture(Qt::blue)));
    // The server has no body for this path and would answer 404, so the red picture can come from
    // nowhere but the cache.
    cache.store(picture(Qt::red), server.url("/cached.png"));

    CachedAsyncImage view(cache);
    // Shown while it has no address yet, so each setUrl below starts its work at once.
    view.appear();
    view.setUrl(server.url("/slow"));
    EXPECT_TRUE(view.isLoading());
    // A new address while the old download hangs: the view still loads and shows the new picture.
    view.setUrl(server.url("/b.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasImage(); }, 5000));
    // Blue shows that the second address won, and the hanging request must not keep the view in
    // its loading state.
    EXPECT_GT(qBlue(view.image().pixel(4, 4)), 200);
    EXPECT_FALSE(view.isLoading());

    // A cached address shows at once, without a download.
    const auto requests = server.requestCount();
    view.setUrl(server.url("/cached.png"));
    EXPECT_GT(qRed(view.image().pixel(4, 4)), 200);
    EXPECT_EQ(server.requestCount(), requests);

    // While a new picture loads the previous one stays; no address clears it.
    view.setUrl(server.url("/slow"));
    EXPECT_TRUE(view.hasImage());
    view.setUrl(QUrl());
    EXPECT_FALSE(view.hasImage());
}

TEST(CachedAsyncImage, OnlyWebAddressesAreFetched)
{
    QTemporaryDir dir;
    ImageCache cache(dir.filePath(QStringLiteral("ImageCache")));
    CachedAsyncImage view(cache);
    // A file address is not a web address: the view must come to rest without a picture.
    view.setUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("secret.png"))));
    view.appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }));
    EXPECT_FALSE(view.hasImage());
}
