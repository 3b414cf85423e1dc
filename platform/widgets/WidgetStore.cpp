/*
 * Maps the shared widget state to files under the directory that the caller passes in. The two
 * readers go through readFile, which tells a missing file from one that cannot be opened, and then
 * take what they can use from the JSON. The two writers build a complete document and hand it to
 * writePrivateFile, which also stores the host's pictures. File contents are not cached, so each
 * read sees what was last written; only the last logged count of omitted widgets outlives a call.
 */
#include "platform/widgets/WidgetStore.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <atomic>

namespace vexlo::widgets::WidgetStore {

namespace {

constexpr QStringView tag = u"Widgets";

// Gives nothing for a missing file but empty bytes for one that cannot be opened. Empty bytes are
// not valid JSON, so readConfigurations reports such a file as unreadable instead of as an empty
// board.
std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        Log::line(tag, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return QByteArray();
    }
    return file.readAll();
}

std::optional<PlacedWidget> placedFromJson(const QJsonValue& value)
{
    // A value that is not an object becomes an empty one here, so its id is empty and the check
    // below refuses it.
    const QJsonObject object = value.toObject();
    const QString id = object.value(QLatin1String("id")).toString();
    const QString kind = object.value(QLatin1String("kind")).toString();
    const auto family = familyFromName(object.value(QLatin1String("family")).toString());
    if (id.isEmpty() || kind.isEmpty() || !family)
        return std::nullopt;
    return PlacedWidget{id, kind, *family, object.value(QLatin1String("configuration")).toObject().toVariantMap()};
}

} // namespace

QString defaultDirectory()
{
    return DataDirectory::appGroupContainer() + QStringLiteral("/widgets");
}

QString configurationsPath(const QString& directory)
{
    return directory + QStringLiteral("/configurations.json");
}

QString reloadRecordPath(const QString& directory)
{
    return directory + QStringLiteral("/reloads.json");
}

QString snapshotPath(const QString& directory, const QString& id)
{
    return directory + QStringLiteral("/snapshots/") + id + QStringLiteral(".png");
}

Configurations readConfigurations(const QString& directory)
{
    const QString path = configurationsPath(directory);
    const auto bytes = readFile(path);
    if (!bytes)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        Log::line(tag,
                  QStringLiteral("the widget configurations in %1 cannot be read; the board starts empty").arg(path));
        // The false flag makes the host's start move the file aside; a missing file keeps the flag
        // true.
        return {{}, false};
    }
    Configurations result;
    const QJsonArray array = document.array();
    for (const auto& value : array) {
        auto placed = placedFromJson(value);
        if (!placed)
            continue;
        // Elements refused above count neither towards the limit nor as omitted. Of 70 elements
        // with 3 invalid, 67 remain: 64 are kept and 3 omitted.
        if (result.widgets.size() >= configurationLimit) {
            ++result.omitted;
            continue;
        }
        result.widgets.append(std::move(*placed));
    }
    // The board reads the file again at every change; the same count is told once.
    static std::atomic<qsizetype> toldOmitted{0};
    // exchange stores the new count and returns the former one, so reads that omit 3, 3 and 5 log
    // at the first and the third. A read that omits none stops at the first test and leaves the
    // remembered count alone.
    if (result.omitted > 0 && toldOmitted.exchange(result.omitted) != result.omitted)
        Log::line(tag, QStringLiteral("the widget configurations in %1 hold %2 widgets; the board shows the first %3")
                           .arg(path)
                           .arg(result.widgets.size() + result.omitted)
                           .arg(configurationLimit));
    return result;
}

bool writeConfigurations(const QString& directory, const QList<PlacedWidget>& widgets)
{
    QJsonArray array;
    for (const PlacedWidget& widget : widgets) {
        // placedFromJson looks up these same keys and turns the family's name back into its value,
        // so the two have to change together.
        array.append(QJsonObject{{QStringLiteral("id"), widget.id},
                                 {QStringLiteral("kind"), widget.kind},
                                 {QStringLiteral("family"), familyName(widget.family)},
                                 {QStringLiteral("configuration"), QJsonObject::fromVariantMap(widget.configuration)}});
    }
    return writePrivateFile(configurationsPath(directory), QJsonDocument(array).toJson(QJsonDocument::Indented));
}

ReloadRecord readReloadRecord(const QString& directory)
{
    const auto bytes = readFile(reloadRecordPath(directory));
    if (!bytes)
        return {};
    // Bytes that do not parse give a null document, whose object is empty; `all` then reads as 0
    // and no kinds are found.
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    ReloadRecord record;
    record.all = object.value(QLatin1String("all")).toInteger();
    const QJsonObject kinds = object.value(QLatin1String("kinds")).toObject();
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        if (const qint64 stamp = it.value().toInteger(); stamp > 0)
            record.kinds.insert(it.key(), stamp);
    }
    return record;
}

bool writeReloadRecord(const QString& directory, const ReloadRecord& record)
{
    QJsonObject kinds;
    for (auto it = record.kinds.begin(); it != record.kinds.end(); ++it)
        kinds.insert(it.key(), it.value());
    const QJsonObject object{{QStringLiteral("all"), record.all}, {QStringLiteral("kinds"), kinds}};
    return writePrivateFile(reloadRecordPath(directory), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool writePrivateFile(const QString& path, const QByteArray& bytes)
{
    // Done at every write, so the first picture also creates its subdirectory.
    if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path).absolutePath())) {
        Log::line(tag, QStringLiteral("cannot create the directory of %1").arg(path));
        return false;
    }
    // The bytes go to a temporary file that commit renames over `path`, so a failure before that
    // leaves the old file whole. The permissions come last because `path` names the new file only
    // after the commit.
    QSaveFile file(path);
    // The directory is user-only, so the moment before the permissions are narrowed shows nothing to others.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit() ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        Log::line(tag, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace vexlo::widgets::WidgetStore
