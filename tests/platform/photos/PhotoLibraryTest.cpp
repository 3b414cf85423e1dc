// Saving into the desktop photo library: new names, whole files only, the sentences of a failure, and the
// add-only question with its stored answer.
#include "platform/core/Clock.h"
#include "platform/photos/DesktopPhotoLibrary.h"
#include "tests/support/TestPrinting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexlo;
using namespace vexlo::photos;

namespace {

const QDateTime saveTime(QDate(2026, 12, 31), QTime(16, 5, 12), QTimeZone::utc());

QByteArray pngBytes(QColor color = Qt::red)
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

/// Every entry of `directory`, hidden ones too.
QStringList entriesOf(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class PhotoLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        clock = std::make_shared<FixedClock>(saveTime);
        Clock::install(clock);
    }
    void TearDown() override { Clock::install(nullptr); }

    DesktopPhotoLibrary::Options options() const
    {
        DesktopPhotoLibrary::Options options;
        options.picturesDirectory = directory.path() + QStringLiteral("/Pictures");
        options.authorizationPath = directory.path() + QStringLiteral("/platform/photos-authorization");
        return options;
    }

    /// Saves `png` and waits for the answer.
    static PhotoSaveResult save(DesktopPhotoLibrary& library, const QByteArray& png)
    {
        PhotoSaveResult result{false, QStringLiteral("no answer")};
        library.savePng(png, [&result](PhotoSaveResult answer) { result = std::move(answer); });
        library.synchronize();
        return result;
    }

    /// Asks and spins the event loop until the answer comes.
    static std::optional<PhotoAuthorization> request(DesktopPhotoLibrary& library)
    {
        std::optional<PhotoAuthorization> answer;
        library.requestAddOnlyAuthorization([&answer](PhotoAuthorization status) { answer = status; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        return answer;
    }

    QString album() const { return directory.path() + QStringLiteral("/Pictures/Vexlo"); }

    QTemporaryDir directory;
    std::shared_ptr<FixedClock> clock;
};

} // namespace

TEST(PhotoFileName, NamesTheMomentInTheCalendarsZoneAndCountsOn)
{
    struct Case
    {
        const char* zone;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"UTC", 1, "Vexlo 2026-12-31 at 16.05.12.png"},
        {"UTC", 2, "Vexlo 2026-12-31 at 16.05.12 2.png"},
        {"UTC", 10, "Vexlo 2026-12-31 at 16.05.12 10.png"},
        {"Europe/Berlin", 1, "Vexlo 2026-12-31 at 17.05.12.png"},
        {"Pacific/Kiritimati", 1, "Vexlo 2027-01-01 at 06.05.12.png"},
    };
    const CalendarSettings saved = Calendar::current();
    for (const Case& c : cases) {
        Calendar::pinForTesting(CalendarSettings{QTimeZone(c.zone), saved.locale, saved.firstDayOfWeek});
        EXPECT_EQ(photoFileName(QStringLiteral("Vexlo"), saveTime, c.n), QString::fromLatin1(c.expected)) << c.zone;
    }
    Calendar::pinForTesting(saved);
}

TEST_F(PhotoLibraryTest, SavesTheImageAsAUserOnlyFileInItsOwnFolder)
{
    DesktopPhotoLibrary library(options());
    library.setAuthorizationStatus(PhotoAuthorization::authorized);
    EXPECT_EQ(library.albumDirectory(), album());
    const QByteArray png = pngBytes();

    const PhotoSaveResult result = save(library, png);
    EXPECT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(entriesOf(album()), QStringList{QStringLiteral("Vexlo 2026-12-31 at 16.05.12.png")})
        << "one file under its name and nothing left beside it";
    QFile saved(album() + QStringLiteral("/Vexlo 2026-12-31 at 16.05.12.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
    EXPECT_EQ(modeOf(saved.fileName()), 0600u);
    EXPECT_EQ(modeOf(album()), 0700u);
}

TEST_F(PhotoLibraryTest, EverySaveGetsANewNameAndNoFileIsOverwritten)
{
    DesktopPhotoLibrary library(options());
    library.setAuthorizationStatus(PhotoAuthorization::limited); // limited access saves like full access
    ASSERT_TRUE(QDir().mkpath(album()));
    // A file of the user's under the third name.
    QFile users(album() + QStringLiteral("/Vexlo 2026-12-31 at 16.05.12 3.png"));
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write("the user's own");
    users.close();

    const QByteArray first = pngBytes(Qt::red), second = pngBytes(Qt::green), third = pngBytes(Qt::blue);
    EXPECT_TRUE(save(library, first).ok);
    EXPECT_TRUE(save(library, second).ok);
    EXPECT_TRUE(save(library, third).ok);
    clock->advance(1);
    EXPECT_TRUE(save(library, first).ok);

    EXPECT_EQ(entriesOf(album()), (QStringList{
                                      QStringLiteral("Vexlo 2026-12-31 at 16.05.12 2.png"),
                                      QStringLiteral("Vexlo 2026-12-31 at 16.05.12 3.png"),
                                      QStringLiteral("Vexlo 2026-12-31 at 16.05.12 4.png"),
                                      QStringLiteral("Vexlo 2026-12-31 at 16.05.12.png"),
                                      QStringLiteral("Vexlo 2026-12-31 at 16.05.13.png"),
                                  }));
    const auto contents = [this](const char* name) {
        QFile file(album() + QLatin1Char('/') + QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(contents("Vexlo 2026-12-31 at 16.05.12.png"), first);
    EXPECT_EQ(contents("Vexlo 2026-12-31 at 16.05.12 2.png"), second);
    EXPECT_EQ(contents("Vexlo 2026-12-31 at 16.05.12 3.png"), QByteArray("the user's own"));
    EXPECT_EQ(contents("Vexlo 2026-12-31 at 16.05.12 4.png"), third);
}

TEST_F(PhotoLibraryTest, AFullDiskLeavesNoFileAndSaysSo)
{
    // The disk takes part of the image, then nothing more; then a disk that takes nothing at all.
    for (const bool partly : {true, false}) {
        auto options = this->options();
        int calls = 0;
        options.writeBytes = [&calls, partly](int fd, const char* data, qint64 size) -> qint64 {
            if (partly && calls++ == 0)
                return ::write(fd, data, size_t(size / 2));
            errno = ENOSPC;
            return -1;
        };
        DesktopPhotoLibrary library(options);
        library.setAuthorizationStatus(PhotoAuthorization::authorized);
        const PhotoSaveResult result = save(library, pngBytes());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QStringLiteral("There isn't enough space to save the image."));
        EXPECT_EQ(entriesOf(album()), QStringList()) << "neither the image's name nor a temporary file is left";
    }
}

TEST_F(PhotoLibraryTest, AFolderItCannotWriteNamesTheFolder)
{
    // The pictures folder is a file, so nothing can be made inside it (this holds for root too).
    QFile blocker(directory.path() + QStringLiteral("/Pictures"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DesktopPhotoLibrary library(options());
    library.setAuthorizationStatus(PhotoAuthorization::authorized);
    const PhotoSaveResult result = save(library, pngBytes());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("The image couldn't be saved in the folder \u201C%1\u201D.").arg(album()));

    // A write that fails for another reason than space names the folder too, and leaves nothing.
    QFile::remove(blocker.fileName());
    auto options = this->options();
    options.writeBytes = [](int, const char*, qint64) -> qint64 {
        errno = EIO;
        return -1;
    };
    DesktopPhotoLibrary failing(options);
    const PhotoSaveResult failed = save(failing, pngBytes());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, QStringLiteral("The image couldn't be saved in the folder \u201C%1\u201D.").arg(album()));
    EXPECT_EQ(entriesOf(album()), QStringList());
}

TEST_F(PhotoLibraryTest, WritesNothingWithoutAccessOrWithoutAPng)
{
    DesktopPhotoLibrary library(options());
    for (const auto status :
         {PhotoAuthorization::notDetermined, PhotoAuthorization::denied, PhotoAuthorization::restricted}) {
        library.setAuthorizationStatus(status);
        const PhotoSaveResult result = save(library, pngBytes());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QStringLiteral("Please allow Photos access in Settings to save images."));
    }
    library.setAuthorizationStatus(PhotoAuthorization::authorized);
    for (const QByteArray& notPng : {QByteArray(), QByteArray("GIF89a and more")}) {
        const PhotoSaveResult result = save(library, notPng);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QStringLiteral("The image couldn't be saved because it isn't a PNG image."));
    }
    EXPECT_FALSE(QFileInfo::exists(album()));
}

TEST_F(PhotoLibraryTest, WithoutAPromptTheAnswerStaysNotDetermined)
{
    DesktopPhotoLibrary library(options());
    EXPECT_EQ(request(library), PhotoAuthorization::notDetermined);
    EXPECT_EQ(library.authorizationStatus(), PhotoAuthorization::notDetermined);
    EXPECT_FALSE(QFileInfo::exists(options().authorizationPath));
}

TEST_F(PhotoLibraryTest, AsksOnceAndKeepsTheAnswer)
{
    for (const bool allowed : {true, false}) {
        QFile::remove(options().authorizationPath);
        const PhotoAuthorization expected = allowed ? PhotoAuthorization::authorized : PhotoAuthorization::denied;
        {
            DesktopPhotoLibrary library(options());
            int asked = 0;
            QString askedFor;
            std::function<void(bool)> answer;
            library.setPermissionPrompt([&](const QString& applicationName, std::function<void(bool)> reply) {
                ++asked;
                askedFor = applicationName;
                answer = std::move(reply);
            });
            // Two requests while the question is up: one question answers both.
            std::optional<PhotoAuthorization> first, second;
            library.requestAddOnlyAuthorization([&](PhotoAuthorization status) { first = status; });
            library.requestAddOnlyAuthorization([&](PhotoAuthorization status) { second = status; });
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(askedFor, QStringLiteral("Vexlo"));
            ASSERT_TRUE(answer);
            QCoreApplication::processEvents();
            EXPECT_FALSE(first.has_value()) << "no answer before the person chose";
            answer(allowed);
            answer(!allowed); // a second reply of the same question counts for nothing
            EXPECT_TRUE(QTest::qWaitFor([&] { return first && second; }, 2000));
            EXPECT_EQ(first, expected);
            EXPECT_EQ(second, expected);
            EXPECT_EQ(library.authorizationStatus(), expected);
            // Answered once, never asked again.
            EXPECT_EQ(request(library), expected);
            EXPECT_EQ(asked, 1);
        }
        EXPECT_EQ(modeOf(options().authorizationPath), 0600u);
        EXPECT_EQ(modeOf(QFileInfo(options().authorizationPath).absolutePath()), 0700u);
        DesktopPhotoLibrary reopened(options());
        EXPECT_EQ(reopened.authorizationStatus(), expected) << "the answer outlives the process";
    }
}

TEST_F(PhotoLibraryTest, AStatusSetDirectlyIsStoredAndAnsweredWithoutAsking)
{
    for (const auto status : {PhotoAuthorization::restricted, PhotoAuthorization::limited, PhotoAuthorization::denied,
                              PhotoAuthorization::authorized}) {
        {
            DesktopPhotoLibrary library(options());
            library.setPermissionPrompt([](const QString&, std::function<void(bool)>) {
                ADD_FAILURE() << "asked although the answer is known";
            });
            library.setAuthorizationStatus(status);
            EXPECT_EQ(request(library), status);
        }
        EXPECT_EQ(DesktopPhotoLibrary(options()).authorizationStatus(), status);
    }
    // What the file holds when it is not one of the answers counts as no answer.
    QFile stored(options().authorizationPath);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write("yes please\n");
    stored.close();
    EXPECT_EQ(DesktopPhotoLibrary(options()).authorizationStatus(), PhotoAuthorization::notDetermined);
}
