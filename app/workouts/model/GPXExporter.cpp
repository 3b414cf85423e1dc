/*
 * Builds the GPX text in memory, derives a file name from the workout's name and day, and keeps
 * the text as a file in the export directory until it is removed. The steps are separate: a caller
 * passes generateGPX's document and a base name, such as baseFileName's, to writeGPXFile, which
 * cleans the name itself, and later gives the returned path to removeGPXFile. The functions keep
 * no state between calls.
 */
#include "app/workouts/model/GPXExporter.h"

#include "platform/core/DataDirectory.h"

#include "platform/core/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace vexlo::GPXExporter {

namespace {

/// XML 1.0 cannot hold most control characters, lone surrogates or U+FFFE/U+FFFF, even escaped.
QString withoutInvalidXmlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A complete surrogate pair is one character above U+FFFF, which XML allows, so both
        // halves are copied and the index skips the second. A half without its partner falls
        // through to the range test and is dropped there.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed =
            (u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD));
        if (allowed)
            out += c;
    }
    return out;
}

QString escaped(const QString& text)
{
    QString out = withoutInvalidXmlCharacters(text);
    // The ampersand must go first: replaced later, it would also hit the ampersands that the other
    // replacements insert, and the name would show entity text instead of the character.
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    out.replace(u'\'', QStringLiteral("&apos;"));
    return out;
}

// The trailing Z means UTC, so the moment is converted first: 10:00 at UTC+2 becomes
// 08:00:00.000Z.
QString timeText(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString generateGPX(const QList<TrackPoint>& points, const QString& workoutName, const QDateTime& workoutStart)
{
    const QString name = escaped(workoutName);
    QString gpx;
    // Only an estimate to save regrowing the string. The name counts twice because both the
    // metadata and the track carry it.
    gpx.reserve(420 + 2 * name.size() + points.size() * 120);
    gpx += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<gpx version=\"1.1\" creator=\"Vexlo App\"\n"
                          "  xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
                          "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
                          "  xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
                          "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
                          "  <metadata>\n"
                          "    <name>");
    gpx += name;
    gpx += QStringLiteral("</name>\n    <time>");
    gpx += timeText(workoutStart);
    gpx += QStringLiteral("</time>\n  </metadata>\n  <trk>\n    <name>");
    gpx += name;
    gpx += QStringLiteral("</name>\n    <trkseg>\n");
    for (const TrackPoint& point : points) {
        // An invalid timestamp drops the point too, since its time element would have no usable
        // value.
        if (!std::isfinite(point.latitude) || !std::isfinite(point.longitude) || !point.timestamp.isValid())
            continue;
        gpx += QStringLiteral("      <trkpt lat=\"");
        gpx += shortest(point.latitude);
        gpx += QStringLiteral("\" lon=\"");
        gpx += shortest(point.longitude);
        gpx += QStringLiteral("\">");
        if (point.elevation && std::isfinite(*point.elevation)) {
            gpx += QStringLiteral("\n        <ele>");
            gpx += QString::asprintf("%.1f", *point.elevation);
            gpx += QStringLiteral("</ele>");
        }
        gpx += QStringLiteral("\n        <time>");
        gpx += timeText(point.timestamp);
        gpx += QStringLiteral("</time>\n      </trkpt>\n");
    }
    gpx += QStringLiteral("    </trkseg>\n  </trk>\n</gpx>");
    return gpx;
}

QString safeFileName(const QString& baseName)
{
    QString out;
    out.reserve(baseName.size());
    for (const QChar c : baseName) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            continue;
        if (c == u'/' || c == u':' || c == u'\\' || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' ||
            c == u'*')
            out += u'-';
        else if (c == u' ')
            out += u'_';
        else
            out += c;
    }
    // A leading dot hides the file, and "." or ".." would name a directory.
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    // Room for ".gpx" within the 255 bytes most file systems allow.
    while (out.toUtf8().size() > 200)
        out.chop(out.size() > 1 && out[out.size() - 1].isLowSurrogate() ? 2 : 1);
    // A name made only of dots or control characters is empty by now, and the file would be called
    // just ".gpx".
    if (out.isEmpty())
        out = QStringLiteral("Workout");
    return out;
}

QString baseFileName(const QString& workoutName, const QDateTime& workoutStart)
{
    // The day is taken in the current calendar's time zone, not in the one the start carries:
    // 23:30 UTC falls on the next day at UTC+2.
    const QDate day = workoutStart.toTimeZone(Calendar::current().timeZone).date();
    return workoutName + u'_' + day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString exportDirectory()
{
    return DataDirectory::temporary() + QStringLiteral("/exports");
}

std::optional<QString> writeGPXFile(const QString& document, const QString& baseName)
{
    const QString directory = exportDirectory();
    // The parent is ensured before the directory inside it, and a failure of either ends the
    // export before a file is opened.
    if (!DataDirectory::ensurePrivateDirectory(DataDirectory::temporary()) ||
        !DataDirectory::ensurePrivateDirectory(directory))
        return std::nullopt;
    const QString path = QDir(directory).filePath(safeFileName(baseName) + QStringLiteral(".gpx"));
    // QSaveFile writes to a temporary file and puts it in place only at commit(), so the early
    // returns below leave an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // The permissions pass to the file that replaces the old one at commit.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    const QByteArray bytes = document.toUtf8();
    // A short write counts as a failure. The comparison is in UTF-8 bytes, which can outnumber the
    // document's characters.
    if (file.write(bytes) != bytes.size())
        return std::nullopt;
    if (!file.commit())
        return std::nullopt;
    return path;
}

void removeGPXFile(const QString& path)
{
    const QFileInfo info(path);
    // The file must lie directly in the export directory; one in a subdirectory is left alone as
    // well. A removal that fails, for instance because the file is already gone, is not reported.
    if (info.absoluteDir() != QDir(exportDirectory()))
        return;
    QFile::remove(info.absoluteFilePath());
}

} // namespace vexlo::GPXExporter
