#include "app/live-workout/manager/WorkoutRouteStore.h"

#include "app/foundation/JsonCoding.h"
#include "platform/core/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace vexlo {

namespace {

QByteArray linesOf(const QList<WorkoutSessionLocation>& points)
{
    QByteArray lines;
    for (const WorkoutSessionLocation& point : points) {
        lines += QJsonDocument(point.toJson()).toJson(QJsonDocument::Compact);
        lines += '\n';
    }
    return lines;
}

/// The size of the chosen-end record; an end is written over it, padded with spaces.
constexpr qsizetype endRecordSize = 128;

QByteArray endRecord(const QJsonObject& object)
{
    QByteArray record = QJsonDocument(object).toJson(QJsonDocument::Compact);
    record.resize(endRecordSize - 1, ' ');
    return record + '\n';
}

/// Writes the record over the start of the file, which keeps its size (made when missing).
void writeEndRecord(const QString& path, const QByteArray& record)
{
    if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path).absolutePath()))
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite, QFileDevice::ReadOwner | QFileDevice::WriteOwner) && file.seek(0))
        file.write(record);
}

QString keptFileName(const QUuid& workout)
{
    return workout.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jsonl");
}

} // namespace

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
    queue_.async([this, points] {
        // Points a full disk turned away go first, so that the file keeps the route in order.
        unwritten_ += points;
        QByteArray lines = linesOf(unwritten_);
        if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path_).absolutePath()))
            return;
        QFile file(path_);
        // A new file is created user-only; the permissions apply only when the file does not exist yet.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        qint64 before = file.size();
        // A process that ended (or a disk that filled) while writing left part of a line: it is no point, so it
        // goes, and the new points start a line of their own.
        if (before > 0 && file.seek(before - 1) && file.peek(1) != "\n") {
            const qint64 tail = std::min<qint64>(before, 64 * 1024);
            if (file.seek(before - tail)) {
                const qint64 lineBreak = file.read(tail).lastIndexOf('\n');
                before = lineBreak < 0 ? before - tail : before - tail + lineBreak + 1;
                if (!file.resize(before))
                    return;
            }
        }
        if (file.seek(before) && file.write(lines) == lines.size() && file.flush()) {
            unwritten_.clear();
            return;
        }
        // Part of a batch: take it back, so no torn line stays behind, and try the points again with the next.
        file.close();
        (void)QFile(path_).resize(before);
    });
}

void WorkoutRouteStore::clear()
{
    queue_.async([this] {
        unwritten_.clear();
        QFile::remove(path_);
    });
}

void WorkoutRouteStore::load(std::function<void(QList<WorkoutSessionLocation>)> completion)
{
    queue_.async([path = path_, completion = std::move(completion)] { completion(read(path)); });
}

void WorkoutRouteStore::waitForPendingWrites()
{
    queue_.sync([] {});
}

QString WorkoutRouteStore::keptDirectory() const
{
    return QFileInfo(path_).absolutePath() + QStringLiteral("/unsavedWorkoutRoutes");
}

void WorkoutRouteStore::keep(const QUuid& workout, const QList<WorkoutSessionLocation>& points)
{
    if (workout.isNull() || points.isEmpty())
        return;
    queue_.async([directory = keptDirectory(), workout, points] {
        if (!DataDirectory::ensurePrivateDirectory(directory))
            return;
        // A new file is created user-only (the permissions apply only to a file that does not exist yet); a
        // line cut short by the end of the process is skipped when the file is read.
        const QString path = directory + u'/' + keptFileName(workout);
        QFile::remove(path);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            file.write(linesOf(points));
    });
}

void WorkoutRouteStore::loadKept(std::function<void(QList<KeptRoute>)> completion)
{
    queue_.async([directory = keptDirectory(), completion = std::move(completion)] {
        QList<KeptRoute> routes;
        const QStringList names = QDir(directory).entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            const QString path = directory + u'/' + name;
            const QUuid workout(QStringView(name).chopped(6));
            QList<WorkoutSessionLocation> points = read(path);
            if (workout.isNull() || points.isEmpty()) {
                QFile::remove(path);
                continue;
            }
            routes.append({workout, std::move(points)});
        }
        completion(std::move(routes));
    });
}

void WorkoutRouteStore::forgetKept(const QUuid& workout)
{
    queue_.async([path = keptDirectory() + u'/' + keptFileName(workout)] { QFile::remove(path); });
}

QString WorkoutRouteStore::endPath() const
{
    return QFileInfo(path_).absolutePath() + QStringLiteral("/workoutEnd.json");
}

void WorkoutRouteStore::reserveEnd()
{
    queue_.async([path = endPath()] {
        if (!QFileInfo::exists(path))
            writeEndRecord(path, endRecord({}));
    });
}

void WorkoutRouteStore::recordEnd(const QUuid& session, const QDateTime& end)
{
    const QJsonObject object{{QStringLiteral("session"), session.toString(QUuid::WithoutBraces).toUpper()},
                             {QStringLiteral("end"), Json::secondsSinceReferenceDate(end)}};
    queue_.async([path = endPath(), record = endRecord(object)] { writeEndRecord(path, record); });
}

void WorkoutRouteStore::clearEnd()
{
    queue_.async([path = endPath()] { QFile::remove(path); });
}

std::optional<WorkoutRouteStore::ChosenEnd> WorkoutRouteStore::chosenEnd()
{
    waitForPendingWrites();
    QFile file(endPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(endRecordSize).trimmed()).object();
    const QUuid session(object.value(QStringLiteral("session")).toString());
    const std::optional<QDateTime> end = Json::readDate(object.value(QStringLiteral("end")));
    if (session.isNull() || !end)
        return std::nullopt;
    return ChosenEnd{session, *end};
}

QList<WorkoutSessionLocation> WorkoutRouteStore::read(const QString& path)
{
    QList<WorkoutSessionLocation> points;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return points;
    QByteArray content = file.readAll();
    // Every whole point ends its line: what follows the last line break was cut off by the end of the process
    // or a full disk, however much of it there is.
    content.truncate(content.lastIndexOf('\n') + 1);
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
