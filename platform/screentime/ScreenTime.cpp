/*
 * Turns desktop entries into a sorted list of lockable applications, reduces typed web addresses
 * to a host, and keeps the authorization answer, shields and schedules in JSON files. The classes
 * that own a file hold no copy of its content: getters read it again, and a change to one key
 * reads the whole object, alters it and writes it back. Two objects over the same path therefore
 * see each other's writes. The one state held in memory is AuthorizationCenter's list of waiting
 * completions, filled by requestAuthorization and emptied by answer.
 */
#include "platform/screentime/ScreenTime.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace vexlo::screentime {

namespace {

/// The freedesktop main categories: the ones a person picks from.
const QStringList mainCategories{"AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
                                 "Network",    "Office", "Science", "Settings",    "System",    "Utility"};

// A file that is absent, unreadable, not JSON or not an object at its top gives an empty object,
// which the callers take as nothing set.
QJsonObject readJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

/// Writes `object` to `path` for its owner only, creating the directory (0700) first.
bool writeJsonFile(const QString& path, const QJsonObject& object)
{
    if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and renames it over the path on commit, so a reader
    // meets the old content or the new, not half of it. A failed write makes commit fail, which is
    // why the result of write is not looked at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A value that is absent or no array gives an empty list, and elements that are not strings are
// left out.
QStringList stringsOf(const QJsonValue& value)
{
    QStringList strings;
    const QJsonArray array = value.toArray();
    for (const QJsonValue element : array) {
        if (element.isString())
            strings.append(element.toString());
    }
    return strings;
}

QJsonArray arrayOf(const QStringList& strings)
{
    return QJsonArray::fromStringList(strings);
}

/// The program of an Exec line: its first word (quotes honoured), without its directory.
QString executableOf(const QString& exec)
{
    // For the line "/opt/My App/run" --new, with the path in quotes, the space inside the quotes
    // is kept, the word ends at the space after them, and the result is run.
    QString word;
    bool quoted = false;
    for (const QChar c : exec.trimmed()) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (c.isSpace() && !quoted)
            break;
        word.append(c);
    }
    // In "env LANG=C gimp" the first word is a wrapper and not the program, so no executable is
    // given; otherwise windows would be compared with "env".
    if (word == QLatin1String("env") || word.endsWith(QLatin1String("/env")))
        return {};
    return QFileInfo(word).fileName();
}

} // namespace

bool LockableApplication::ownsWindow(const QString& instanceName, const QString& className) const
{
    // A window class replaces the executable altogether: when it does not match, the executable is
    // not tried.
    const QString key = windowClass.isEmpty() ? executable : windowClass;
    // Without this check an entry with neither value would match a window whose instance or class
    // name is empty.
    if (key.isEmpty())
        return false;
    return key.compare(instanceName, Qt::CaseInsensitive) == 0 || key.compare(className, Qt::CaseInsensitive) == 0;
}

std::optional<LockableApplication> readDesktopEntry(const QString& id, const QString& text, const QString& locale)
{
    QHash<QString, QString> values;
    bool inEntry = false;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group, such as "[Desktop Action new-window]", switches reading off, so its
            // Name and Exec do not overwrite those of the main group.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // The line is cut at its first equals sign, so "Exec=env A=b" keeps "env A=b" as its
        // value. When a key is repeated, the last one counts.
        values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    if (values.value(QStringLiteral("NoDisplay")) == QLatin1String("true") ||
        values.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    QString name = values.value(QStringLiteral("Name"));
    if (!locale.isEmpty()) {
        const QString language = locale.section(QLatin1Char('_'), 0, 0);
        // For the locale "de_AT" the order is Name[de_AT], then Name[de], then the plain Name.
        name = values.value(QStringLiteral("Name[%1]").arg(locale),
                            values.value(QStringLiteral("Name[%1]").arg(language), name));
    }
    if (name.isEmpty())
        return std::nullopt;
    LockableApplication application;
    application.id = id;
    application.name = name;
    application.icon = values.value(QStringLiteral("Icon"));
    // Such lists usually end in a separator, as in "Game;Network;"; the empty part after it is
    // skipped.
    application.categories = values.value(QStringLiteral("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    application.windowClass = values.value(QStringLiteral("StartupWMClass"));
    application.executable = executableOf(values.value(QStringLiteral("Exec")));
    return application;
}

QStringList xdgDataDirectories()
{
    QStringList directories;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // The user's own directory comes first, so in lockableApplications its entry takes the place
    // of a system entry with the same id.
    directories.append(home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    directories.append((dirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : dirs)
                           .split(QLatin1Char(':'), Qt::SkipEmptyParts));
    return directories;
}

QList<LockableApplication> lockableApplications(const QStringList& dataDirectories)
{
    QSet<QString> seen;
    QList<LockableApplication> applications;
    const QString locale = QLocale().name();
    for (const QString& directory : dataDirectories) {
        const QDir applicationsDir(directory + QStringLiteral("/applications"));
        if (!applicationsDir.exists())
            continue;
        // Entries in subdirectories have ids with the directories joined by "-".
        QDirIterator it(applicationsDir.path(), {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = applicationsDir.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is marked before the entry is read, so a user's entry with Hidden=true,
            // though not listed itself, also keeps the system's entry of that id out of the list.
            seen.insert(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            if (std::optional<LockableApplication> application =
                    readDesktopEntry(id, QString::fromUtf8(file.readAll()), locale))
                applications.append(*application);
        }
    }
    std::sort(applications.begin(), applications.end(), [](const LockableApplication& a, const LockableApplication& b) {
        // Ids are unique here, so ordering equal names by id makes the result independent of the
        // order in which the directories are walked.
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    return applications;
}

const QStringList& blockableCategories()
{
    return mainCategories;
}

QStringList applicationCategories(const QList<LockableApplication>& applications)
{
    QSet<QString> categories;
    for (const LockableApplication& application : applications) {
        for (const QString& category : application.categories) {
            // Entries also name additional categories such as "GTK" or "Qt"; those are left out
            // because the selection offers the main ones.
            if (mainCategories.contains(category))
                categories.insert(category);
        }
    }
    QStringList sorted(categories.cbegin(), categories.cend());
    sorted.sort();
    return sorted;
}

std::optional<QString> normalizedWebDomain(const QString& typed)
{
    QString text = typed.trimmed().toLower();
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    // The encoded form is ASCII: "bücher.example" becomes "xn--bcher-kva.example", which the
    // pattern below accepts. The port and path are not part of the host.
    const QString host = url.host(QUrl::FullyEncoded);
    // At most 253 characters, with at least one label before the last. Those labels have 1 to 63
    // characters and no hyphen at either end; the last has 2 to 63. "localhost" is refused because
    // it has no dot.
    static const QRegularExpression domain(
        QStringLiteral("^(?=.{1,253}$)([a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z0-9-]{2,63}$"));
    if (!url.isValid() || !domain.match(host).hasMatch())
        return std::nullopt;
    return host;
}

QJsonObject ActivitySelection::toJson() const
{
    return {{QStringLiteral("applications"), arrayOf(applicationTokens)},
            {QStringLiteral("categories"), arrayOf(categoryTokens)},
            {QStringLiteral("webDomains"), arrayOf(webDomains)}};
}

std::optional<ActivitySelection> ActivitySelection::fromJson(const QJsonObject& object)
{
    // Applications and categories must both be arrays, though they may be empty. Web domains may
    // be absent and then read as an empty list.
    if (!object.value(QStringLiteral("applications")).isArray() ||
        !object.value(QStringLiteral("categories")).isArray())
        return std::nullopt;
    return ActivitySelection{stringsOf(object.value(QStringLiteral("applications"))),
                             stringsOf(object.value(QStringLiteral("categories"))),
                             stringsOf(object.value(QStringLiteral("webDomains")))};
}

// Authorization ----------------------------------------------------------------------------------------------

AuthorizationCenter::AuthorizationCenter(QString file, QObject* parent) : QObject(parent), file_(std::move(file)) {}

AuthorizationStatus AuthorizationCenter::authorizationStatus() const
{
    const QString status = readJsonFile(file_).value(QStringLiteral("status")).toString();
    if (status == QLatin1String("approved"))
        return AuthorizationStatus::Approved;
    if (status == QLatin1String("denied"))
        return AuthorizationStatus::Denied;
    // A missing file or any other text counts as not asked yet.
    return AuthorizationStatus::NotDetermined;
}

void AuthorizationCenter::requestAuthorization(std::function<void(bool)> completion)
{
    // The completion runs inside this call when approval is already kept, before
    // requestAuthorization returns.
    if (authorizationStatus() == AuthorizationStatus::Approved) {
        if (completion)
            completion(true);
        return;
    }
    // Asking means that pending_ is not empty, so this is taken before the append. Later requests
    // join the open question without a second signal. An empty completion is appended too, since
    // its entry is what marks the question as open.
    const bool wasAsking = isAsking();
    pending_.append(std::move(completion));
    if (!wasAsking)
        Q_EMIT isAskingChanged();
}

void AuthorizationCenter::answer(bool allow)
{
    // With no question open, an answer such as a second click must not replace the one kept.
    if (!isAsking())
        return;
    const AuthorizationStatus before = authorizationStatus();
    if (!writeJsonFile(file_,
                       {{QStringLiteral("status"), allow ? QStringLiteral("approved") : QStringLiteral("denied")}}))
        Log::line(u"ScreenTime", u"could not keep the authorization answer");
    // The list is emptied before signals and completions run. Slots then see isAsking as false,
    // and a completion that asks again opens a new question instead of changing the list being
    // walked.
    const QList<std::function<void(bool)>> waiting = std::exchange(pending_, {});
    Q_EMIT isAskingChanged();
    // The status is read back from the file, so when nothing could be written no change is
    // announced, yet the completions still receive the person's answer.
    if (authorizationStatus() != before)
        Q_EMIT authorizationStatusChanged();
    for (const auto& completion : waiting) {
        if (completion)
            completion(allow);
    }
}

// Managed settings -------------------------------------------------------------------------------------------

ManagedSettingsStore::ManagedSettingsStore(QString directory, QString name)
    : directory_(std::move(directory)), name_(std::move(name))
{
}

QString ManagedSettingsStore::path() const
{
    return QDir(directory_).filePath(name_ + QStringLiteral(".json"));
}

QJsonObject ManagedSettingsStore::read() const
{
    return readJsonFile(path());
}

void ManagedSettingsStore::write(const QJsonObject& object) const
{
    // The setters return nothing, so the log is the one place where a failed write shows.
    if (!writeJsonFile(path(), object))
        Log::line(u"ScreenTime", QStringLiteral("could not write the store %1").arg(name_));
}

namespace {

// No array under the key means not set, while an empty array gives an empty set. putSet keeps the
// same difference by removing the key for none.
std::optional<QSet<QString>> setOf(const QJsonObject& object, const QString& key)
{
    if (!object.value(key).isArray())
        return std::nullopt;
    const QStringList strings = stringsOf(object.value(key));
    return QSet<QString>(strings.cbegin(), strings.cend());
}

void putSet(QJsonObject& object, const QString& key, const std::optional<QSet<QString>>& set)
{
    if (!set) {
        object.remove(key);
        return;
    }
    QStringList sorted(set->cbegin(), set->cend());
    // A QSet has no fixed order; sorting gives equal sets the same array in the file.
    sorted.sort();
    object.insert(key, QJsonArray::fromStringList(sorted));
}

} // namespace

std::optional<QSet<QString>> ManagedSettingsStore::shieldedApplications() const
{
    return setOf(read(), QStringLiteral("shieldApplications"));
}

std::optional<QSet<QString>> ManagedSettingsStore::shieldedCategories() const
{
    return setOf(read(), QStringLiteral("shieldApplicationCategories"));
}

void ManagedSettingsStore::setShieldedApplications(const std::optional<QSet<QString>>& applications)
{
    // The object is read first so that the categories and other keys in the file survive a change
    // of the applications.
    QJsonObject object = read();
    putSet(object, QStringLiteral("shieldApplications"), applications);
    write(object);
}

void ManagedSettingsStore::setShieldedCategories(const std::optional<QSet<QString>>& categories)
{
    QJsonObject object = read();
    putSet(object, QStringLiteral("shieldApplicationCategories"), categories);
    write(object);
}

void ManagedSettingsStore::clearAllSettings()
{
    // The file stays, holding an empty object, so both getters return none afterwards.
    write({});
}

// Device activity --------------------------------------------------------------------------------------------

DeviceActivityCenter::DeviceActivityCenter(QString file) : file_(std::move(file)) {}

bool DeviceActivityCenter::startMonitoring(const QString& name, const DailySchedule& schedule)
{
    QJsonObject object = readJsonFile(file_);
    // An entry of the same name is replaced, and the schedules under other names are written back
    // unchanged.
    object.insert(name, QJsonObject{{QStringLiteral("startHour"), schedule.startHour},
                                    {QStringLiteral("startMinute"), schedule.startMinute},
                                    {QStringLiteral("endHour"), schedule.endHour},
                                    {QStringLiteral("endMinute"), schedule.endMinute},
                                    {QStringLiteral("repeats"), schedule.repeats}});
    return writeJsonFile(file_, object);
}

void DeviceActivityCenter::stopMonitoring(const QStringList& names)
{
    QJsonObject object = readJsonFile(file_);
    // A name that is not monitored is passed over.
    for (const QString& name : names)
        object.remove(name);
    writeJsonFile(file_, object);
}

std::optional<DailySchedule> DeviceActivityCenter::schedule(const QString& name) const
{
    const QJsonObject object = readJsonFile(file_).value(name).toObject();
    // An unknown name and a value that is no object both arrive here as an empty object.
    if (object.isEmpty())
        return std::nullopt;
    // Missing fields fall back to the defaults of DailySchedule, so an entry with only startHour 8
    // runs from 08:00 to 23:59 and repeats.
    return DailySchedule{
        object.value(QStringLiteral("startHour")).toInt(), object.value(QStringLiteral("startMinute")).toInt(),
        object.value(QStringLiteral("endHour")).toInt(23), object.value(QStringLiteral("endMinute")).toInt(59),
        object.value(QStringLiteral("repeats")).toBool(true)};
}

QDateTime nextIntervalStart(const DailySchedule& schedule, const QDateTime& now)
{
    // Clamping keeps the time valid whatever the file held: a start of 25:70 becomes 23:59. The
    // end and the repeats flag play no part here.
    const QTime start(std::clamp(schedule.startHour, 0, 23), std::clamp(schedule.startMinute, 0, 59));
    QDateTime candidate(now.date(), start, now.timeZone());
    // With a start of 08:00, 07:59 gives today, but exactly 08:00 gives tomorrow, because the
    // result must lie after now.
    if (candidate <= now)
        candidate = QDateTime(now.date().addDays(1), start, now.timeZone());
    return candidate;
}

} // namespace vexlo::screentime
