// The avatar store: own folder only, checked paths, images only, size limit, public reads.
#include "GatewayTestEnvironment.h"

#include "server/gateway/Storage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>

using namespace vexlo::test;

namespace {

// Uploads, reads and deletes avatars through the gateway's storage endpoints and compares the
// answers with the files under the storage folder of dataDir(). upload and removeObjects act for
// the account of the session they are given, while public reads go out through send without a key.
// The tests sign in new accounts, and since an account has a folder of its own they do not see
// each other's files. The tests for the rate limit and for the cleanup at start run a second
// TestGateway on the same data directory.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, 'p');
// Only the leading bytes belong to a real image. No decoder would accept the filler, so the
// uploads that succeed here rest on the signature and the declared type.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'j');

// The path is appended as it is, so a test can pass percent escapes and dots through to the
// gateway. Without upsert the header is left out, and an object that already exists is then
// refused.
HttpReply upload(const Session& session, const QByteArray& path, const QByteArray& bytes,
                 const QByteArray& type = "image/png", bool upsert = false)
{
    QList<QByteArray> headers{"Content-Type: " + type};
    if (upsert)
        headers.append("x-upsert: true");
    return call("POST", "/storage/v1/object/avatars/" + path, bytes, session.accessToken, headers);
}

// The objects are named in the body, relative to the bucket, so one request can delete several.
HttpReply removeObjects(const Session& session, const QJsonArray& prefixes)
{
    return callJson("DELETE", "/storage/v1/object/avatars", QJsonObject{{QStringLiteral("prefixes"), prefixes}},
                    session.accessToken);
}

} // namespace

TEST(GatewayStorage, UploadReadReplaceAndDelete)
{
    const Session session = signIn();
    const QByteArray path = session.userId.toUtf8() + "/avatar_1.png";
    const HttpReply stored = upload(session, path, kPng);
    ASSERT_STATUS(stored, 200);
    EXPECT_EQ(stored.json().object().value(QStringLiteral("Key")).toString().toUtf8(), "avatars/" + path);
    const QString file = dataDir() + QStringLiteral("/storage/avatars/") + QString::fromUtf8(path);
    // Read and execute bits for group and others. All of them must be off on the file and on each
    // folder above it up to the storage root, since one open folder would let other users of the
    // machine list it.
    const auto othersMay =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString& made : {file, QFileInfo(file).absolutePath(), dataDir() + QStringLiteral("/storage/avatars"),
                                dataDir() + QStringLiteral("/storage")})
        EXPECT_EQ(QFileInfo(made).permissions() & othersMay, QFileDevice::Permissions()) << made.toStdString();

    // Reading needs no key.
    const HttpReply read = send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + path);
    ASSERT_STATUS(read, 200);
    EXPECT_EQ(read.body, kPng);
    EXPECT_EQ(read.header("content-type"), QByteArray("image/png"));

    // The same upload is sent twice: without upsert the existing object wins with 409, with upsert
    // it is replaced. The name ends in .png while the bytes are JPEG, so the extension does not
    // decide what is accepted.
    EXPECT_STATUS(upload(session, path, kJpeg, "image/jpeg"), 409);
    EXPECT_STATUS(upload(session, path, kJpeg, "image/jpeg", true), 200);
    EXPECT_EQ(send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + path).body, kJpeg);

    // The second path was never stored. It is not an error; it is left out of the answer, which
    // lists what was really deleted, so one entry comes back for two paths.
    const HttpReply removed =
        removeObjects(session, QJsonArray{QString::fromUtf8(path), session.userId + QStringLiteral("/never.png")});
    ASSERT_STATUS(removed, 200);
    ASSERT_EQ(removed.json().array().size(), 1) << removed.body.constData();
    EXPECT_EQ(removed.json().array()[0].toObject().value(QStringLiteral("name")).toString().toUtf8(), path);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_STATUS(send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + path), 404);
}

TEST(GatewayStorage, WritesAndDeletesOnlyInTheOwnFolder)
{
    const Session session = signIn();
    const Session other = signIn();
    const QByteArray theirs = other.userId.toUtf8() + "/avatar.png";
    ASSERT_STATUS(upload(other, theirs, kPng), 200);
    // Sent with upsert, so the answer cannot be the 409 for an existing object: the 403 is about
    // the folder's owner.
    EXPECT_STATUS(upload(session, theirs, kPng, "image/png", true), 403);
    // The folder must match the user id exactly; the same id in capitals counts as someone else's.
    EXPECT_STATUS(upload(session, session.userId.toUpper().toUtf8() + "/a.png", kPng), 403);
    EXPECT_STATUS(call("POST", "/storage/v1/object/avatars/" + theirs, kPng, {}, {"Content-Type: image/png"}), 401);
    // One foreign path refuses the whole request: the own file stays, too.
    ASSERT_STATUS(upload(session, session.userId.toUtf8() + "/mine.png", kPng), 200);
    EXPECT_STATUS(
        removeObjects(session, QJsonArray{session.userId + QStringLiteral("/mine.png"), QString::fromUtf8(theirs)}),
        403);
    // The other account's file still has its first content after the foreign upload and the mixed
    // delete.
    EXPECT_EQ(send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + theirs).body, kPng);
    EXPECT_TRUE(
        QFile::exists(dataDir() + QStringLiteral("/storage/avatars/") + session.userId + QStringLiteral("/mine.png")));
    // The folder is the caller's own here, so the 404 comes from the bucket's name alone.
    EXPECT_STATUS(call("POST", "/storage/v1/object/other_bucket/" + session.userId.toUtf8() + "/a.png", kPng,
                       session.accessToken, {"Content-Type: image/png"}),
                  404);
}

TEST(GatewayStorage, TraversalAndOddPathsAreRefused)
{
    const Session session = signIn();
    const QByteArray own = session.userId.toUtf8();
    // Percent escapes are decoded before the path is judged: %2e%2e is "..", %2F a slash, %5C a
    // backslash and %00 a NUL. The last entry names the folder without a file in it.
    const QByteArray paths[] = {
        own + "/../" + "escape.png",
        own + "/%2e%2e/escape.png",
        own + "/..%2Fescape.png",
        own + "/a%5Cb.png",
        own + "/a%00.png",
        own + "//a.png",
        own + "/.hidden.png",
        "%2Fetc/passwd",
        own,
    };
    for (const QByteArray& path : paths) {
        const HttpReply reply = upload(session, path, kPng);
        // Some paths are malformed (400) and others point into a folder that is not the caller's
        // (403). Either refusal will do.
        EXPECT_TRUE(reply.status == 400 || reply.status == 403) << path.constData() << " " << reply.status;
    }
    // Two steps up from the bucket's folder lies the data directory, which is where these reads
    // aim for the key file.
    for (const QByteArray& path :
         {QByteArray("../../jwt.key"), QByteArray("..%2F..%2Fjwt.key"), own + "/%2e%2e/%2e%2e/jwt.key"}) {
        const HttpReply reply = send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + path);
        EXPECT_NE(reply.status, 200) << path.constData();
        EXPECT_FALSE(reply.body.contains(QByteArray::fromBase64(jwtSecret().toBase64()).left(8))) << path.constData();
    }
    // Deleting checks its paths as uploading does, so ".." is refused here too.
    EXPECT_STATUS(removeObjects(session, QJsonArray{QString::fromUtf8(own) + QStringLiteral("/../x.png")}), 400);
    EXPECT_FALSE(QFile::exists(dataDir() + QStringLiteral("/storage/escape.png")));

    // The checks themselves, one segment at a time.
    using vexlo::server::checkedObjectPath;
    // One good path first, with a letter, a digit, a dash, an underscore and a dot, so that the
    // refusals below cannot come from a check that refuses everything.
    EXPECT_TRUE(checkedObjectPath({QStringLiteral("a"), QStringLiteral("b-1_c.png")}).has_value());
    // In order: no segments at all, the two dot names, an empty segment after a good one, a
    // backslash, a NUL, a space, and a name of 300 characters.
    for (const QStringList& bad : {QStringList{}, QStringList{QStringLiteral("..")}, QStringList{QStringLiteral(".")},
                                   QStringList{QStringLiteral("a"), QString()}, QStringList{QStringLiteral("a\\b")},
                                   QStringList{QString(QChar(0))}, QStringList{QStringLiteral("a b")},
                                   QStringList{QString(300, QLatin1Char('a'))}})
        EXPECT_FALSE(checkedObjectPath(bad).has_value()) << bad.join(QLatin1Char('/')).toStdString();
}

TEST(GatewayStorage, OnlyImagesUpToTheLimit)
{
    const Session session = signIn();
    const QByteArray own = session.userId.toUtf8();
    struct Case
    {
        const char* name;
        QByteArray type;
        QByteArray bytes;
        int status;
    };
    // The literal is split because a hex escape takes in every hex digit that follows: "\x18"
    // directly before "ftyp" would also swallow the f. The length of 12 is given because the bytes
    // begin with NULs, which would otherwise end the string.
    const QByteArray heic = QByteArray("\0\0\0\x18"
                                       "ftypheic",
                                       12) +
                            QByteArray(50, 'h');
    // Here, too, the explicit 12 carries the four zero bytes between RIFF and WEBP.
    const QByteArray webp = QByteArray("RIFF\0\0\0\0WEBP", 12) + QByteArray(50, 'w');
    // The declared type and the leading bytes must both be right and must agree: a JPEG sent as
    // image/png is refused although each is allowed alone. Parameters after the semicolon are
    // ignored. The largest case fills up the 108 bytes of kPng to exactly 5,242,880, the last size
    // that is accepted.
    const Case cases[] = {
        {"png", "image/png", kPng, 200},
        {"jpeg with parameters", "image/jpeg; charset=binary", kJpeg, 200},
        {"heic", "image/heic", heic, 200},
        {"webp", "image/webp", webp, 200},
        {"svg", "image/svg+xml", "<svg onload=alert(1)/>", 415},
        {"html called png", "image/png", "<html><script>alert(1)</script></html>", 415},
        {"jpeg called png", "image/png", kJpeg, 415},
        {"no type", "", kPng, 415},
        {"exactly 5 MB", "image/png", kPng + QByteArray(5 * 1024 * 1024 - kPng.size(), 'x'), 200},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The names are case0, case1 and so on without an extension, so nothing but the header and
        // the bytes can settle the type.
        const HttpReply reply = upload(session, own + "/case" + QByteArray::number(index++), c.bytes, c.type, true);
        EXPECT_STATUS(reply, c.status) << c.name;
    }
}

TEST(GatewayStorage, AnAccountKeepsItsCurrentAvatarAndTheOneItReplaces)
{
    const Session session = signIn();
    const QString folder = dataDir() + QStringLiteral("/storage/avatars/") + session.userId;
    // Names the visible files in a fixed order, so that one string comparison shows both what was
    // kept and what was removed.
    const auto stored = [&folder] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.sort();
        return names.join(QLatin1Char(','));
    };
    for (int i = 1; i <= 6; ++i) {
        const QByteArray name = "avatar-" + QByteArray::number(i) + ".png";
        ASSERT_STATUS(upload(session, session.userId.toUtf8() + '/' + name, kPng), 200);
        QThread::msleep(20); // the store keeps the newest: each upload a moment after the last
    }
    EXPECT_EQ(stored(), QStringLiteral("avatar-5.png,avatar-6.png"));
    // The current one is kept even when an older object was touched later.
    ASSERT_STATUS(upload(session, session.userId.toUtf8() + "/avatar-5.png", kJpeg, "image/jpeg", true), 200);
    QThread::msleep(20);
    ASSERT_STATUS(upload(session, session.userId.toUtf8() + "/avatar-7.png", kPng), 200);
    // Age goes by the last write, not by the name: avatar-5 was written again after avatar-6, so
    // avatar-6 is the one to go when avatar-7 arrives.
    EXPECT_EQ(stored(), QStringLiteral("avatar-5.png,avatar-7.png"));
    // Another account's folder is its own.
    const Session other = signIn();
    ASSERT_STATUS(upload(other, other.userId.toUtf8() + "/avatar-1.png", kPng), 200);
    // An upload by another account must not remove anything from this folder.
    EXPECT_EQ(stored(), QStringLiteral("avatar-5.png,avatar-7.png"));
}

TEST(GatewayStorage, UploadsPerAccountAreLimitedPerMinute)
{
    TestGatewayOptions options;
    // A small limit on a gateway of its own lets the test reach it with four uploads and leaves
    // the shared gateway's limit alone.
    options.uploadsPerMinute = 3;
    const TestGateway limited(options);
    const Session session = signIn();
    const Session other = signIn();
    // Uses send with the port and key of the limited gateway, because the helper upload goes to
    // the shared one. The names differ by number, so no upload meets an existing object.
    const auto uploadTo = [&limited](const Session& s, int i) {
        return send(
            limited.port(), "POST",
            "/storage/v1/object/avatars/" + s.userId.toUtf8() + "/a" + QByteArray::number(i) + ".png", kPng,
            {"apikey: " + limited.publicKey(), "Authorization: Bearer " + s.accessToken, "Content-Type: image/png"});
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_STATUS(uploadTo(session, i), 200);
    const HttpReply refused = uploadTo(session, 3);
    EXPECT_STATUS(refused, 429);
    EXPECT_EQ(refused.error(), QStringLiteral("rate_limited"));
    EXPECT_FALSE(refused.header("retry-after").isEmpty());
    // The refusal comes before anything is kept: the fourth file, a3.png, is not on disk.
    EXPECT_FALSE(QFile::exists(dataDir() + QStringLiteral("/storage/avatars/") + session.userId + "/a3.png"));
    EXPECT_STATUS(uploadTo(other, 0), 200) << "each account has its own budget";
}

TEST(GatewayStorage, UnfinishedUploadsOfAKilledGatewayAreRemovedAtStart)
{
    const Session session = signIn();
    ASSERT_STATUS(upload(session, session.userId.toUtf8() + "/avatar-1.png", kPng), 200);
    const QString folder = dataDir() + QStringLiteral("/storage/avatars/") + session.userId;
    // Leaves a file as an interrupted upload would, with its modification time set back by
    // ageSeconds. The bytes are flushed first, since a later write would set the time to now
    // again. Returns false on any failure, so a case that was not set up properly stops the test.
    const auto leave = [&folder](const QString& name, int ageSeconds) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1000, 'x')) != 1000 || !file.flush())
            return false;
        return file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    // Ages of five minutes and one hour must both be cleared, while a file written just now must
    // stay. The names share the same prefix, so age is what separates them.
    ASSERT_TRUE(leave(QStringLiteral(".upload-killed1"), 300));
    ASSERT_TRUE(leave(QStringLiteral(".upload-killed2"), 3600));
    ASSERT_TRUE(leave(QStringLiteral(".upload-underway"), 0)); // another gateway's upload being written now
    {
        // The cleanup is part of starting, so it is enough to create a gateway and let it go at
        // the end of the block. A port other than zero shows that it did start.
        const TestGateway restarted;
        ASSERT_NE(restarted.port(), 0);
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.upload-killed1")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.upload-killed2")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.upload-underway")));
    // The finished avatar is not touched by the cleanup.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/avatar-1.png")));
    // No gateway is really writing this file, so the test removes it itself.
    QFile::remove(folder + QStringLiteral("/.upload-underway"));
}
