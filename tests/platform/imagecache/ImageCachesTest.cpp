/*
 * Tests a memory cache bounded by count and cost, a disk cache bounded by bytes, and a downloader
 * that hands its result to a callback. The cache tests fill a cache to its bound, touch one entry
 * and then check which keys are left, so they depend on the exact order of reads and writes. The
 * downloader tests talk to a loopback HTTP server, or to a network object that notes requests, and
 * mostly go through a helper that runs the event loop until the callback has come. No state passes
 * from one test to another.
 */
#include "platform/imagecache/ImageCaches.h"
#include "platform/imagecache/ImageDownloader.h"
#include "tests/support/Drain.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo::imagecache;

namespace {

QImage picture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // A new QImage has uninitialized pixels; filling it gives the picture defined content.
    image.fill(Qt::red);
    return image;
}

/// Records every request; the network is never reached.
class RecordingNetwork : public QNetworkAccessManager
{
public:
    QList<QUrl> requested;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        // QNetworkAccessManager sends its get, post and other requests through createRequest, so
        // this one override sees them all.
        requested.append(request.url());
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

using vexlo::test::LoopbackHttpServer;
using vexlo::test::LoopbackResponse;

/// Pictures come without a content type, as a plain file server sends them.
void answerWith(LoopbackHttpServer& server, int status, const QByteArray& body)
{
    // Status and body are captured by copy because the server keeps the handler after this
    // function has returned. A later call replaces the answer for the requests that follow.
    server.setHandler([status, body](const auto&) { return LoopbackResponse{status, body, {}}; });
}

// Turns the callback into a return value by running the event loop for up to five seconds. The
// returned ticket is dropped at once and the result is still expected, so letting go of a ticket
// must not cancel its download. On a timeout the expectation fails and an empty Result comes back,
// which lets the test go on.
ImageDownloader::Result fetch(ImageDownloader& downloader, const QUrl& url)
{
    std::optional<ImageDownloader::Result> result;
    downloader.download(url, [&](ImageDownloader::Result r) { result = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    return result.value_or(ImageDownloader::Result{});
}

} // namespace

TEST(MemoryImageCache, EvictsTheLeastRecentlyUsedBeyondItsLimits)
{
    MemoryImageCache cache(3, 1000);
    for (const char* key : {"a", "b", "c"})
        cache.setObject(QString::fromLatin1(key), picture(1));
    EXPECT_TRUE(cache.object(QStringLiteral("a"))); // a is now the most recent
    cache.setObject(QStringLiteral("d"), picture(1));
    EXPECT_EQ(cache.count(), 3);
    EXPECT_FALSE(cache.object(QStringLiteral("b")));
    EXPECT_TRUE(cache.object(QStringLiteral("a")));

    cache.setObject(QStringLiteral("big"), picture(2), 900);
    // By count alone, c and then d would have gone and big would still be here. Only the cost
    // limit can push big out, which is what the next check needs.
    cache.setObject(QStringLiteral("bigger"), picture(2), 200); // 1100 > 1000: the older big one goes
    EXPECT_FALSE(cache.object(QStringLiteral("big")));
    EXPECT_TRUE(cache.object(QStringLiteral("bigger")));
    cache.removeObject(QStringLiteral("bigger"));
    EXPECT_FALSE(cache.object(QStringLiteral("bigger")));
    cache.removeAllObjects();
    EXPECT_EQ(cache.count(), 0);
}

TEST(DiskCache, NamesFilesBySha256OfTheKey)
{
    // The expected text is the well-known SHA-256 test value for abc in lower-case hex, so it does
    // not come from the code being tested.
    EXPECT_EQ(DiskCache::fileName(QStringLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The query is part of the key: two sizes of one picture must not share a file.
    EXPECT_NE(DiskCache::fileName(QStringLiteral("https://x.test/a.png?size=1")),
              DiskCache::fileName(QStringLiteral("https://x.test/a.png?size=2")));
}

TEST(DiskCache, StoresReadsAndRemoves)
{
    QTemporaryDir dir;
    // The subdirectory does not exist yet, so the cache has to create it before the first store
    // can succeed.
    DiskCache cache(dir.filePath(QStringLiteral("ImageCache")), 1000);
    EXPECT_FALSE(cache.data(QStringLiteral("k")));
    ASSERT_TRUE(cache.setData(QStringLiteral("k"), "bytes"));
    EXPECT_TRUE(QFile::exists(cache.directory() + u'/' + DiskCache::fileName(QStringLiteral("k"))));
    EXPECT_EQ(cache.data(QStringLiteral("k")), QByteArray("bytes"));
    ASSERT_TRUE(cache.setData(QStringLiteral("k"), "other"));
    EXPECT_EQ(cache.data(QStringLiteral("k")), QByteArray("other"));
    // Both values are five bytes long. Replacing one must take the old size off the total, or this
    // would be 10.
    EXPECT_EQ(cache.totalSize(), 5);
    cache.remove(QStringLiteral("k"));
    // Removing an unknown key does nothing, and the total below stays at 0.
    cache.remove(QStringLiteral("never stored"));
    EXPECT_FALSE(cache.data(QStringLiteral("k")));
    EXPECT_EQ(cache.totalSize(), 0);
}

TEST(DiskCache, KeepsWithinItsSizeAcrossRestarts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ImageCache"));
    const auto fileOf = [&](const char* key) { return path + u'/' + DiskCache::fileName(QString::fromLatin1(key)); };
    const auto setUsed = [&](const char* key, const QDateTime& when) {
        // setFileTime needs an open file. ReadWrite keeps the content, while WriteOnly alone would
        // truncate the file and change the sizes this test counts.
        QFile file(fileOf(key));
        return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        // The block ends this cache before a second one opens the same directory. Three entries of
        // 100 bytes fill the bound of 300 exactly, which is still allowed.
        DiskCache cache(path, 300);
        for (const char* key : {"a", "b", "c"})
            ASSERT_TRUE(cache.setData(QString::fromLatin1(key), QByteArray(100, 'x')));
        EXPECT_TRUE(cache.data(QStringLiteral("a"))); // used after b: b goes first
        ASSERT_TRUE(cache.setData(QStringLiteral("d"), QByteArray(100, 'x')));
        EXPECT_EQ(cache.totalSize(), 300);
        EXPECT_FALSE(cache.data(QStringLiteral("b")));
        // An entry larger than the whole bound is refused and must not push others out: c, the
        // least recently used by now, is still read below.
        EXPECT_FALSE(cache.setData(QStringLiteral("huge"), QByteArray(301, 'x')));
        // A read records the use in the file's modification time, for the next run's order.
        ASSERT_TRUE(setUsed("c", now.addSecs(-3600)));
        EXPECT_TRUE(cache.data(QStringLiteral("c")));
        EXPECT_GT(QFileInfo(fileOf("c")).lastModified(), now.addSecs(-60));
    }
    // The order of use this run left (a, then d, then c), on times set apart so that it is certain.
    ASSERT_TRUE(setUsed("a", now.addSecs(-30)));
    ASSERT_TRUE(setUsed("d", now.addSecs(-20)));
    ASSERT_TRUE(setUsed("c", now.addSecs(-10)));
    QFile stray(path + QStringLiteral("/notes.txt")); // not ours: never counted or removed
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write(QByteArray(500, 'y'));
    // Flushed before the time is set, because bytes written later, on closing, would move the
    // modification time back to now.
    ASSERT_TRUE(stray.flush());
    ASSERT_TRUE(stray.setFileTime(now.addSecs(-40), QFileDevice::FileModificationTime)); // the oldest of all
    stray.close();
    // A smaller bound on the next start evicts the least recently used files.
    DiskCache reopened(path, 200);
    // The three cached files hold 300 bytes, so a, the oldest of them, goes and 200 remain. Had
    // the 500 bytes of the stray file counted, the total could not come out like this.
    EXPECT_EQ(reopened.totalSize(), 200);
    EXPECT_FALSE(reopened.data(QStringLiteral("a")));
    EXPECT_TRUE(reopened.data(QStringLiteral("d")));
    EXPECT_TRUE(reopened.data(QStringLiteral("c")));
    EXPECT_TRUE(QFile::exists(stray.fileName()));
}

TEST(ImageDownloader, FetchesOnlyHttpAndHttps)
{
    RecordingNetwork network;
    ImageDownloader downloader(&network);
    // QNetworkAccessManager can itself serve file, data and qrc addresses, so the downloader has
    // to refuse them before it asks. The last two have no host and no scheme.
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/a.png", "data:image/png;base64,AAAA",
                            "qrc:/picture.png", "https://", "not a url"}) {
        const auto result = fetch(downloader, QUrl(QString::fromLatin1(url)));
        EXPECT_FALSE(result.data) << url;
        // A refusal still arrives through the callback. The error text also tells it apart from
        // the empty Result that fetch returns on a timeout.
        EXPECT_FALSE(result.error.isEmpty()) << url;
    }
    EXPECT_TRUE(network.requested.isEmpty());
    EXPECT_TRUE(ImageDownloader::isFetchable(QUrl(QStringLiteral("https://cdn.example.com/a.jpg"))));
}

TEST(ImageDownloader, HandsOverTheBodyWhateverTheStatus)
{
    LoopbackHttpServer server;
    ImageDownloader downloader;
    answerWith(server, 200, "PICTURE");
    EXPECT_EQ(fetch(downloader, server.url(QStringLiteral("/a.png"))).data, QByteArray("PICTURE"));
    // Qt reports a 404 as a reply error, yet the body must still arrive as data. Whether the bytes
    // are a picture is left to the caller.
    answerWith(server, 404, "<html>missing</html>");
    EXPECT_EQ(fetch(downloader, server.url(QStringLiteral("/b.png"))).data, QByteArray("<html>missing</html>"));
}

TEST(ImageDownloader, CutsOffAnswersBeyondTheSizeBound)
{
    LoopbackHttpServer server;
    answerWith(server, 200, QByteArray(5000, 'x'));
    ImageDownloader downloader;
    downloader.setMaximumSize(1000);
    const auto result = fetch(downloader, server.url(QStringLiteral("/big")));
    EXPECT_FALSE(result.data);
    // The message carries the bound set above, not a fixed number.
    EXPECT_EQ(result.error, QStringLiteral("The picture is larger than 1000 bytes"));
}

TEST(ImageDownloader, ACancelledDownloadNeverCompletes)
{
    LoopbackHttpServer server;
    // An empty optional leaves the request unanswered, so the download is still running when it is
    // cancelled.
    server.setHandler([](const auto&) { return std::optional<LoopbackResponse>(); });
    ImageDownloader downloader;
    bool called = false;
    auto ticket = downloader.download(server.url(QStringLiteral("/slow")), [&](auto) { called = true; });
    // Waits until the server has the request, so that the cancel meets a transfer under way and
    // not one still to be sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }));
    EXPECT_TRUE(ticket.isActive());
    ticket.cancel(); // the reply ends here, and hands on what is queued for it
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_FALSE(called);
    EXPECT_FALSE(ticket.isActive());
}
