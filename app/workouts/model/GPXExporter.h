#pragma once
// A workout route as a GPX 1.1 document (one track, one segment), and the temporary file the share sheet hands on.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::GPXExporter {

struct TrackPoint
{
    double latitude = 0;             ///< degrees
    double longitude = 0;            ///< degrees
    std::optional<double> elevation; ///< metres; absent: no elevation element
    QDateTime timestamp;

    bool operator==(const TrackPoint&) const = default;
};

/// The document. Every text is escaped, and characters XML cannot hold are left out of the name; a point whose
/// coordinate is not a finite number is left out, as is an elevation that is not one.
QString generateGPX(const QList<TrackPoint>& points, const QString& workoutName, const QDateTime& workoutStart);

/// "Morning Run 10/05: Park" → "Morning_Run_10-05-_Park": path separators, colons and other characters that some
/// file systems refuse become "-", spaces "_", control characters are dropped, leading dots too; never empty.
QString safeFileName(const QString& baseName);

/// `<data>/app/tmp/exports`: user-only, where exported files wait while a share is open.
QString exportDirectory();

/// Writes the document, whole or not at all, as `<safe base name>.gpx` in the export directory, replacing a file
/// of that name; user-only (0600). The file's path, or none when it could not be written.
std::optional<QString> writeGPXFile(const QString& document, const QString& baseName);

/// Removes an exported file once its share has ended; a path outside the export directory is left alone.
void removeGPXFile(const QString& path);

/// `<workout name>_<yyyy-MM-dd>`, the base name the share sheet gives the file.
QString baseFileName(const QString& workoutName, const QDateTime& workoutStart);

} // namespace vexlo::GPXExporter
