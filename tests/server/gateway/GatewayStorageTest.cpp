// The avatar store: own folder only, checked paths, images only, size limit, public reads.
#include "GatewayTestEnvironment.h"

#include "server/gateway/Storage.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

using namespace vexlo::test;

namespace {

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, 'p');
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'j');

HttpReply upload(const Session& session, const QByteArray& path, const QByteArray& bytes,
                 const QByteArray& type = "image/png", bool upsert = false)
{
    QList<QByteArray> headers{"Content-Type: " + type};
    if (upsert)
        headers.append("x-upsert: true");
    return call("POST", "/storage/v1/object/avatars/" + path, bytes, session.accessToken, headers);
}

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

    EXPECT_STATUS(upload(session, path, kJpeg, "image/jpeg"), 409);
    EXPECT_STATUS(upload(session, path, kJpeg, "image/jpeg", true), 200);
    EXPECT_EQ(send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + path).body, kJpeg);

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
    EXPECT_STATUS(upload(session, theirs, kPng, "image/png", true), 403);
    EXPECT_STATUS(upload(session, session.userId.toUpper().toUtf8() + "/a.png", kPng), 403);
    EXPECT_STATUS(call("POST", "/storage/v1/object/avatars/" + theirs, kPng, {}, {"Content-Type: image/png"}), 401);
    // One foreign path refuses the whole request: the own file stays, too.
    ASSERT_STATUS(upload(session, session.userId.toUtf8() + "/mine.png", kPng), 200);
    EXPECT_STATUS(
        removeObjects(session, QJsonArray{session.userId + QStringLiteral("/mine.png"), QString::fromUtf8(theirs)}),
        403);
    EXPECT_EQ(send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + theirs).body, kPng);
    EXPECT_TRUE(
        QFile::exists(dataDir() + QStringLiteral("/storage/avatars/") + session.userId + QStringLiteral("/mine.png")));
    EXPECT_STATUS(call("POST", "/storage/v1/object/other_bucket/" + session.userId.toUtf8() + "/a.png", kPng,
                       session.accessToken, {"Content-Type: image/png"}),
                  404);
}

TEST(GatewayStorage, TraversalAndOddPathsAreRefused)
{
    const Session session = signIn();
    const QByteArray own = session.userId.toUtf8();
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
        EXPECT_TRUE(reply.status == 400 || reply.status == 403) << path.constData() << " " << reply.status;
    }
    for (const QByteArray& path :
         {QByteArray("../../jwt.key"), QByteArray("..%2F..%2Fjwt.key"), own + "/%2e%2e/%2e%2e/jwt.key"}) {
        const HttpReply reply = send(gateway().port(), "GET", "/storage/v1/object/public/avatars/" + path);
        EXPECT_NE(reply.status, 200) << path.constData();
        EXPECT_FALSE(reply.body.contains(QByteArray::fromBase64(jwtSecret().toBase64()).left(8))) << path.constData();
    }
    EXPECT_STATUS(removeObjects(session, QJsonArray{QString::fromUtf8(own) + QStringLiteral("/../x.png")}), 400);
    EXPECT_FALSE(QFile::exists(dataDir() + QStringLiteral("/storage/escape.png")));

    // The checks themselves, one segment at a time.
    using vexlo::server::checkedObjectPath;
    EXPECT_TRUE(checkedObjectPath({QStringLiteral("a"), QStringLiteral("b-1_c.png")}).has_value());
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
    const QByteArray heic = QByteArray("\0\0\0\x18"
                                       "ftypheic",
                                       12) +
                            QByteArray(50, 'h');
    const QByteArray webp = QByteArray("RIFF\0\0\0\0WEBP", 12) + QByteArray(50, 'w');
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
        const HttpReply reply = upload(session, own + "/case" + QByteArray::number(index++), c.bytes, c.type, true);
        EXPECT_STATUS(reply, c.status) << c.name;
    }
}
