/*
 * Checks the GPX export from three sides: the exact text against a golden file, the meaning by
 * reading the document back with an XML reader, and the files it writes, their names, permissions
 * and removal. parse() turns a document into a ParsedTrack, which the round-trip test compares
 * with the points it put in. The file tests work in the app's data directory, and one document
 * also goes through xmllint where that is installed.
 */
#include "app/workouts/model/GPXExporter.h"

#include "platform/core/DataDirectory.h"
#include "tests/support/Golden.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;
using GPXExporter::TrackPoint;

namespace {

// Times on one fixed day in UTC, so the expected text does not depend on the machine's zone.
QDateTime at(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(h, m, s, ms), QTimeZone::utc());
}

// What the reader found. The names are in document order, and an empty error means the document
// was well formed and in the right namespace.
struct ParsedTrack
{
    QStringList names;
    QString metadataTime;
    QList<TrackPoint> points;
    QString error;
};

/// Reads the document back as any GPX reader would.
ParsedTrack parse(const QString& document)
{
    ParsedTrack track;
    QXmlStreamReader xml(document);
    TrackPoint point;
    // A time element can belong to the metadata or to a point; these two flags tell which one is
    // being read.
    bool inPoint = false;
    bool inMetadata = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            // Checked as well as the element name, since a reader that goes by namespace would not
            // recognise the document otherwise.
            if (name == u"gpx" && xml.namespaceUri() != u"http://www.topografix.com/GPX/1/1")
                track.error = QStringLiteral("wrong namespace");
            if (name == u"metadata")
                inMetadata = true;
            if (name == u"name")
                track.names << xml.readElementText();
            if (name == u"time") {
                // readElementText() moves on to the matching end tag, so the end of a name, time
                // or ele element never reaches the branch below.
                const QString text = xml.readElementText();
                if (inPoint)
                    point.timestamp = QDateTime::fromString(text, Qt::ISODateWithMs);
                else if (inMetadata)
                    track.metadataTime = text;
            }
            if (name == u"trkpt") {
                inPoint = true;
                // Clears the previous point. Otherwise a point without an ele element would keep
                // the elevation of the one before it.
                point = {};
                point.latitude = xml.attributes().value(QLatin1String("lat")).toDouble();
                point.longitude = xml.attributes().value(QLatin1String("lon")).toDouble();
            }
            if (name == u"ele")
                point.elevation = xml.readElementText().toDouble();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"metadata")
                inMetadata = false;
            // Stored only at the end tag, when the time and elevation inside the point have been
            // read.
            if (xml.name() == u"trkpt") {
                inPoint = false;
                track.points << point;
            }
        }
    }
    if (xml.hasError())
        track.error = xml.errorString();
    return track;
}

} // namespace

TEST(GPXExporter, ExactLayoutForOnePointWithAndOneWithoutElevation)
{
    const QString gpx = GPXExporter::generateGPX(
        {{37.5, -122.25, 12.34, at(6, 30, 15, 250)}, {37.500001, -122.2500001, std::nullopt, at(6, 30, 20)}},
        QStringLiteral("Morning Run"), at(6, 30, 0));
    EXPECT_TRUE(test::matchesGolden(QStringLiteral("gpx/two-points.gpx"), gpx.toUtf8()));
    // An empty track still has its segment, so the document keeps its structure with no points in
    // it.
    EXPECT_TRUE(
        GPXExporter::generateGPX({}, "Run", at(6, 0, 0)).contains("    <trkseg>\n    </trkseg>\n  </trk>\n</gpx>"));
    // An elevation of zero is a real value and is written; only a missing one leaves the element
    // out.
    EXPECT_TRUE(GPXExporter::generateGPX({{1, 2, 0.0, at(6, 0, 0)}}, "Run", at(6, 0, 0)).contains("<ele>0.0</ele>"));
}

TEST(GPXExporter, ReadsBackWithEveryTextEscapedAndTimesInUtc)
{
    // Holds the five characters XML escapes, a symbol outside the basic plane, the sequence that
    // ends a CDATA section, and a control character. XML 1.0 does not allow that last one even
    // when escaped, so it has to be dropped.
    const QString name = QStringLiteral("Run & <Fun> \"it's\" 🏃\u0001 ]]>");
    // 08:30 in Berlin is summer time, two hours ahead of UTC, hence the 06:30 expected below.
    const QDateTime berlin(QDate(2024, 5, 1), QTime(8, 30), QTimeZone("Europe/Berlin"));
    QList<TrackPoint> points;
    // Only odd points have an elevation, so the two forms alternate. The extra 7 ms show that
    // fractions of a second survive.
    for (int i = 0; i < 50; ++i)
        points.append({48.15 + i * 1.0e-5, 11.59 - i * 3.3e-6, i % 2 ? std::optional<double>(519.96 + i) : std::nullopt,
                       berlin.addMSecs(i * 1000 + 7)});
    points.append({1e-9, qQNaN(), 1.0, berlin}); // not a place: left out
    const QString gpx = GPXExporter::generateGPX(points, name, berlin);
    // Twice, because the name is written in two places; parse() finds both of them.
    EXPECT_EQ(gpx.count(QStringLiteral("Run &amp; &lt;Fun&gt; &quot;it&apos;s&quot; 🏃 ]]&gt;")), 2);
    EXPECT_TRUE(gpx.contains(QStringLiteral("<time>2024-05-01T06:30:00.000Z</time>")));

    const ParsedTrack track = parse(gpx);
    ASSERT_TRUE(track.error.isEmpty()) << track.error.toStdString();
    EXPECT_EQ(track.names, (QStringList{"Run & <Fun> \"it's\" 🏃 ]]>", "Run & <Fun> \"it's\" 🏃 ]]>"}));
    // 51 points went in. The one whose longitude is not a number must be missing, since the loop
    // below compares by index.
    ASSERT_EQ(track.points.size(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(track.points[i].latitude, points[i].latitude) << i; // shortest text reads back exactly
        EXPECT_EQ(track.points[i].longitude, points[i].longitude) << i;
        // Compares moments, not zones: the time read back is in UTC and the original is in Berlin
        // time.
        EXPECT_EQ(track.points[i].timestamp, points[i].timestamp) << i;
        EXPECT_EQ(track.points[i].elevation.has_value(), points[i].elevation.has_value()) << i;
        if (points[i].elevation) {
            // Elevations are written with one decimal, so they may be off by half of the last
            // digit: 520.96 comes back as 521.0.
            EXPECT_NEAR(*track.points[i].elevation, *points[i].elevation, 0.05) << i;
        }
    }

    // Well-formed for libxml2 too, when its command-line tool is there.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        QTemporaryDir dir;
        QFile file(dir.filePath("track.gpx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gpx.toUtf8());
        // Closed before the tool starts, so that all the text has reached the disk when xmllint
        // reads it.
        file.close();
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), file.fileName()});
        ASSERT_TRUE(lint.waitForFinished(10000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
}

TEST(GPXExporter, FileNamesAreSafe)
{
    // Separators and reserved characters become a dash, spaces an underscore, and control
    // characters vanish. Leading dots are then stripped: "../../etc/passwd" turns into
    // "..-..-etc-passwd" and then "-..-etc-passwd". If nothing is left, as with "..", the name is
    // "Workout".
    const std::pair<const char*, const char*> names[] = {
        {"Morning Run 10/05: Park", "Morning_Run_10-05-_Park"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"..", "Workout"},
        {"", "Workout"},
        {"a\\b<c>d\"e|f?g*h", "a-b-c-d-e-f-g-h"},
        {"tab\there\nnew", "tabherenew"},
        {".hidden", "hidden"},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(GPXExporter::safeFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // The limit is in bytes, not characters: each ü takes two in UTF-8, so 500 of them are 1,000
    // bytes and at most 100 can stay.
    EXPECT_LE(GPXExporter::safeFileName(QString(500, u'ü')).toUtf8().size(), 200);
    // At 23:00 UTC it is already 2 May in Berlin, so the expected date shows that the day was
    // taken in UTC.
    EXPECT_EQ(GPXExporter::baseFileName("Walk", QDateTime(QDate(2024, 5, 1), QTime(23, 0), QTimeZone::utc())),
              QStringLiteral("Walk_2024-05-01"));
}

TEST(GPXExporter, FilesAreUserOnlyInsideTheDataDirectoryAndReplaced)
{
    // The slash in the name must not create a subdirectory; it becomes a dash in the expected
    // path.
    const auto first = GPXExporter::writeGPXFile(QStringLiteral("<gpx>1</gpx>"), QStringLiteral("Evening Ride 1/2"));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, DataDirectory::root() + QStringLiteral("/app/tmp/exports/Evening_Ride_1-2.gpx"));
    EXPECT_FALSE(first->startsWith(QDir::tempPath() + QStringLiteral("/vexlo-export")));
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    constexpr auto ownerDirectory = ownerOnly | QFileDevice::ExeOwner;
    const auto permissions = [](const QString& path) {
        // The user bits Qt also reports as ReadUser/WriteUser/ExeUser are left out of the comparison.
        return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    // The file may be read and written by its owner alone, and both directories above it are
    // closed to everybody else too.
    EXPECT_EQ(permissions(*first), ownerOnly);
    EXPECT_EQ(permissions(GPXExporter::exportDirectory()), ownerDirectory);
    EXPECT_EQ(permissions(DataDirectory::temporary()), ownerDirectory);

    // The same name gives the same path, so the second export replaces the first. Its text has
    // characters beyond ASCII to show that the file is written as UTF-8.
    const auto second =
        GPXExporter::writeGPXFile(QStringLiteral("<gpx>2 – ü</gpx>"), QStringLiteral("Evening Ride 1/2"));
    ASSERT_EQ(second, first);
    // Checked again because replacing a file could bring back default permissions.
    EXPECT_EQ(permissions(*second), ownerOnly);
    QFile file(*second);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("<gpx>2 – ü</gpx>"));
    file.close();

    // The share has ended: the file goes; a path outside the export directory is never removed.
    QTemporaryDir elsewhere;
    // Has the same file name as the real export, so only its directory can tell the two apart.
    const QString outside = elsewhere.filePath(QStringLiteral("Evening_Ride_1-2.gpx"));
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.close();
    GPXExporter::removeGPXFile(outside);
    // As text this path starts with the export directory, but it resolves to the directory above,
    // so comparing prefixes alone would take it for an export.
    GPXExporter::removeGPXFile(GPXExporter::exportDirectory() + QStringLiteral("/../escape.gpx"));
    EXPECT_TRUE(QFile::exists(outside));
    GPXExporter::removeGPXFile(*second);
    EXPECT_FALSE(QFile::exists(*second));
}
