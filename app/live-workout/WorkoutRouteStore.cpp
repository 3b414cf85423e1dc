/*
 * Keeps the route points of a workout in a file with one JSON object per line. Appending, clearing
 * and loading all go through one queue and rely on it running tasks in order, so a load sees the
 * appends made before it. The tasks hold their own copy of the path and do not touch the store
 * object.
 */
#include "app/live-workout/WorkoutRouteStore.h"

#include "app/foundation/JsonCoding.h"
#include "platform/core/DataDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace vexlo {

QString WorkoutRouteStore::defaultPath()
{
    return DataDirectory::app() + QStringLiteral("/workoutSessionLocations.jsonl");
}

WorkoutRouteStore::WorkoutRouteStore(QString path)
    : path_(std::move(path)), queue_(QStringLiteral("com.vexlo.workoutSessionLocations"))
{
}

void WorkoutRouteStore::append(const QList<WorkoutSessionLocation>& points)
{
    if (points.isEmpty())
        return;
    queue_.async([path = path_, points] {
        QByteArray lines;
        for (const WorkoutSessionLocation& point : points) {
            // Compact form is required: the reader splits at line breaks, and indented JSON would
            // spread one point over several lines.
            lines += QJsonDocument(point.toJson()).toJson(QJsonDocument::Compact);
            lines += '\n';
        }
        if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path).absolutePath()))
            return;
        // Read access serves the check of the last byte; append mode puts the write at the end
        // wherever that check left the position.
        QFile file(path);
        // A new file is created user-only; the permissions apply only when the file does not exist yet.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        // A process that ended while writing left half a line: close it, so the next point starts a line.
        if (file.size() > 0 && file.seek(file.size() - 1) && file.peek(1) != "\n")
            lines.prepend('\n');
        file.write(lines);
    });
}

void WorkoutRouteStore::clear()
{
    queue_.async([path = path_] { QFile::remove(path); });
}

// The completion is called inside the queued task, not before load returns to its caller's own
// code, so a receiver bound to another thread has to pass the list on itself.
void WorkoutRouteStore::load(std::function<void(QList<WorkoutSessionLocation>)> completion)
{
    queue_.async([path = path_, completion = std::move(completion)] { completion(read(path)); });
}

void WorkoutRouteStore::waitForPendingWrites()
{
    // An empty task run synchronously: it returns once the tasks queued ahead of it are done.
    queue_.sync([] {});
}

QList<WorkoutSessionLocation> WorkoutRouteStore::read(const QString& path)
{
    QList<WorkoutSessionLocation> points;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return points;
    const QByteArray content = file.readAll();
    // The final line break yields an empty last piece, skipped here. A half-written line fails to
    // parse and costs only its own point.
    for (const QByteArray& line : content.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        if (const std::optional<WorkoutSessionLocation> point = WorkoutSessionLocation::fromJson(document.object()))
            points.append(*point);
    }
    return points;
}

} // namespace vexlo
