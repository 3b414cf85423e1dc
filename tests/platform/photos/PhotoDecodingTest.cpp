// Decoding picked photos: turned upright by their EXIF orientation, refused when too large before any decoding,
// and nothing for what is no image; the picker loads off the GUI thread and only the newest pick answers.
#include "platform/photos/PhotoDecoding.h"
#include "platform/core/SerialQueue.h"
#include "platform/photos/PhotoPicker.h"
#include "tests/support/ClaimedPng.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPrinting.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <future>

using namespace vexlo;
using namespace vexlo::photos;
using vexlo::test::pngClaiming;

namespace {

/// 40 x 20: the left half red, the right half blue.
QImage halves()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

/// The JPEG with an EXIF segment whose orientation tag is `orientation` (6: turn 90 degrees clockwise to show).
QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8); // big-endian, first directory at 8
    auto append16 = [&tiff](quint16 value) { tiff.append(char(value >> 8)).append(char(value & 0xff)); };
    auto append32 = [&](quint32 value) {
        append16(quint16(value >> 16));
        append16(quint16(value & 0xffff));
    };
    append16(1);      // one entry
    append16(0x0112); // Orientation
    append16(3);      // SHORT
    append32(1);      // one value
    append16(orientation);
    append16(0);
    append32(0); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2); // right after the start-of-image marker
}

bool reddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

bool bluish(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

QString writeFile(const QTemporaryDir& directory, const QString& name, const QByteArray& bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "could not write " << qPrintable(path);
    return path;
}

} // namespace

TEST(DecodePhoto, TurnsTheImageAsItsExifOrientationSays)
{
    const QByteArray jpeg = encoded(halves(), "JPEG");
    const QImage plain = decodePhoto(jpeg);
    ASSERT_EQ(plain.size(), QSize(40, 20));
    EXPECT_TRUE(reddish(plain.pixel(5, 10)));
    EXPECT_TRUE(bluish(plain.pixel(35, 10)));

    // Turned a quarter clockwise: the left half ends up on top.
    const QImage turned = decodePhoto(withExifOrientation(jpeg, 6));
    ASSERT_EQ(turned.size(), QSize(20, 40));
    EXPECT_TRUE(reddish(turned.pixel(10, 5))) << std::hex << turned.pixel(10, 5);
    EXPECT_TRUE(bluish(turned.pixel(10, 35))) << std::hex << turned.pixel(10, 35);
    // Upside down.
    const QImage flipped = decodePhoto(withExifOrientation(jpeg, 3));
    ASSERT_EQ(flipped.size(), QSize(40, 20));
    EXPECT_TRUE(bluish(flipped.pixel(5, 10)));
    EXPECT_TRUE(reddish(flipped.pixel(35, 10)));

    // The same from a file.
    QTemporaryDir directory;
    const QImage fromFile =
        decodePhoto(writeFile(directory, QStringLiteral("turned.jpg"), withExifOrientation(jpeg, 6)));
    EXPECT_EQ(fromFile.size(), QSize(20, 40));
}

TEST(DecodePhoto, RefusesMoreThanAHundredMegapixelsBeforeDecoding)
{
    test::LogCapture log;
    QTemporaryDir directory;
    // 20000 x 20000 claimed by the header, a few rows of data behind it.
    const QByteArray huge = pngClaiming(20000, 20000, 4);
    EXPECT_TRUE(decodePhoto(huge).isNull());
    EXPECT_TRUE(decodePhoto(writeFile(directory, QStringLiteral("huge.png"), huge)).isNull());
    EXPECT_EQ(log.linesContaining(QStringLiteral("20000 x 20000 pixels is more than a photo may have")).size(), 2);

    // One pixel more than allowed is refused; exactly the limit goes on to the decoder (which finds the data
    // cut short).
    log.clear();
    EXPECT_TRUE(decodePhoto(pngClaiming(10001, 10000, 1)).isNull());
    EXPECT_EQ(log.linesContaining(QStringLiteral("more than a photo may have")).size(), 1);
    log.clear();
    EXPECT_TRUE(decodePhoto(pngClaiming(10000, 10000, 1)).isNull());
    EXPECT_EQ(log.linesContaining(QStringLiteral("more than a photo may have")).size(), 0);
    EXPECT_EQ(log.linesContaining(QStringLiteral("Could not decode the photo")).size(), 1);

    // A small picture of the same making decodes.
    const QImage small = decodePhoto(pngClaiming(16, 8, 8));
    EXPECT_EQ(small.size(), QSize(16, 8));
}

TEST(DecodePhoto, GivesNoImageForWhatIsNoImage)
{
    QTemporaryDir directory;
    const QByteArray png = encoded(halves(), "PNG");
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"notes.txt", "Walk 5 km on Sunday.\n"},
        {"empty.png", {}},
        {"cut.png", png.left(png.size() / 2)},
        {"garbage.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(512, '\x5a')},
        {"garbage.jpg", QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(512, '\x00')},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(decodePhoto(c.bytes).isNull()) << c.name;
        EXPECT_TRUE(decodePhoto(writeFile(directory, QString::fromLatin1(c.name), c.bytes)).isNull()) << c.name;
    }
    EXPECT_TRUE(decodePhoto(directory.filePath(QStringLiteral("missing.png"))).isNull());
    EXPECT_EQ(decodePhoto(png).size(), QSize(40, 20));
}

namespace {

class PhotoPickerTest : public ::testing::Test
{
protected:
    QUrl file(const QString& name, const QByteArray& bytes) const
    {
        return QUrl::fromLocalFile(writeFile(directory, name, bytes));
    }
    /// Waits until the picker has answered its last pick.
    static bool settled(const PhotoPicker& picker)
    {
        return QTest::qWaitFor([&] { return !picker.isLoading(); }, 5000);
    }

    QTemporaryDir directory;
};

} // namespace

TEST_F(PhotoPickerTest, LoadsThePickedPhotoOffTheGuiThread)
{
    PhotoPicker picker;
    QSignalSpy changed(&picker, &PhotoPicker::photoChanged);
    QSignalSpy loading(&picker, &PhotoPicker::loadingChanged);
    bool answeredOnGuiThread = false;
    QObject::connect(&picker, &PhotoPicker::photoChanged,
                     [&] { answeredOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread(); });
    EXPECT_FALSE(picker.hasPhoto());

    // While the picker's queue is held, the GUI thread goes on and no answer comes.
    std::promise<void> release;
    SerialQueue::named(QStringLiteral("photos.picker")).async([held = release.get_future().share()] { held.wait(); });
    picker.load(file(QStringLiteral("turned.jpg"), withExifOrientation(encoded(halves(), "JPEG"), 6)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker.isLoading());
    EXPECT_EQ(changed.size(), 0);
    release.set_value();
    ASSERT_TRUE(settled(picker));
    EXPECT_TRUE(answeredOnGuiThread);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(loading.size(), 2);
    EXPECT_TRUE(picker.hasPhoto());
    EXPECT_EQ(picker.photo().size(), QSize(20, 40));

    // From bytes, as a picker item hands them over.
    picker.loadData(encoded(halves(), "PNG"));
    ASSERT_TRUE(settled(picker));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(picker.photo().size(), QSize(40, 20));
}

TEST_F(PhotoPickerTest, APickThatIsNoImageKeepsThePreviousPhoto)
{
    PhotoPicker picker;
    picker.loadData(encoded(halves(), "PNG"));
    ASSERT_TRUE(settled(picker));
    QSignalSpy changed(&picker, &PhotoPicker::photoChanged);

    picker.load(file(QStringLiteral("notes.txt"), "not a photo"));
    EXPECT_TRUE(picker.isLoading());
    ASSERT_TRUE(settled(picker));
    picker.load(file(QStringLiteral("huge.png"), pngClaiming(20000, 20000, 2)));
    ASSERT_TRUE(settled(picker));
    picker.load(QUrl(QStringLiteral("https://example.com/photo.png")));
    EXPECT_FALSE(picker.isLoading()) << "a remote address is no pick";

    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(picker.photo().size(), QSize(40, 20));
}

TEST_F(PhotoPickerTest, ARefusedPickSaysWhyUntilAPickLoads)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    PhotoPicker picker;
    QSignalSpy told(&picker, &PhotoPicker::refusalChanged);
    EXPECT_TRUE(picker.refusal().isEmpty());
    picker.load(file(QStringLiteral("huge.png"), pngClaiming(20000, 20000, 2)));
    ASSERT_TRUE(settled(picker));
    EXPECT_EQ(picker.refusal(),
              QStringLiteral("This photo is too large to use (20,000 × 20,000 pixels). Choose a smaller one."));
    EXPECT_EQ(told.size(), 1);
    picker.load(file(QStringLiteral("notes.txt"), "not a photo"));
    ASSERT_TRUE(settled(picker));
    EXPECT_EQ(picker.refusal(), QStringLiteral("This file could not be opened as a photo. Choose another one."));
    EXPECT_EQ(told.size(), 2);
    picker.loadData(encoded(halves(), "PNG"));
    ASSERT_TRUE(settled(picker));
    EXPECT_TRUE(picker.hasPhoto());
    EXPECT_TRUE(picker.refusal().isEmpty());
    EXPECT_EQ(told.size(), 3);
    QLocale::setDefault(QLocale::c());
}

TEST_F(PhotoPickerTest, OnlyTheNewestOfOverlappingPicksAnswers)
{
    PhotoPicker picker;
    QSignalSpy changed(&picker, &PhotoPicker::photoChanged);
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    picker.load(file(QStringLiteral("large.png"), encoded(large, "PNG")));
    picker.load(file(QStringLiteral("small.png"), encoded(halves(), "PNG")));
    ASSERT_TRUE(settled(picker));
    // The queue is serial: once the newest pick has answered, the older one has come back and been dropped.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(picker.photo().size(), QSize(40, 20));
}

TEST(PhotoPicker, FiltersTheDialogToImageFiles)
{
    const QStringList filters = PhotoPicker::nameFilters();
    ASSERT_EQ(filters.size(), 1);
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.JPG", "*.gif"})
        EXPECT_TRUE(filters.first().contains(QLatin1String(pattern)))
            << pattern << " in " << qPrintable(filters.first());
    EXPECT_TRUE(filters.first().startsWith(QStringLiteral("Images (")));
    EXPECT_FALSE(filters.first().contains(QStringLiteral("*.txt")));
}
