/*
 * Keeps reminders and their lists in an SQLite database, the user's access answer in a small file
 * beside it, and the reminders' alarms as requests in a notification center. Calls check the
 * access status first, then do their database work as jobs on queue_, and their answers return to
 * the thread that made the call. Saving and removing pass through the main thread in between,
 * where alarms are changed and storeChanged is emitted before the caller hears the result. The
 * status, the prompt and the requests waiting for an answer are shared between threads under
 * mutex_, while db_ is used on queue_ alone.
 */
#include "platform/reminders/ReminderStore.h"

#include "platform/core/AccessQuestion.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Sqlite.h"
#include "platform/notifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUuid>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexlo::reminders {
namespace {

constexpr auto tag = u"Reminders";

// Reverses toString by comparing the name with that of each status, so the stored file and the
// enum cannot drift apart in spelling. A status missing from this list would be written but not
// recognized at the next start. An empty or unknown name gives nullopt.
std::optional<AuthorizationStatus> statusFromName(const QByteArray& name)
{
    for (const auto status :
         {AuthorizationStatus::notDetermined, AuthorizationStatus::restricted, AuthorizationStatus::denied,
          AuthorizationStatus::fullAccess, AuthorizationStatus::writeOnly}) {
        if (name == toString(status).toLatin1())
            return status;
    }
    return std::nullopt;
}

/// Writes `data` to `path` through a user-only file beside it that is renamed over it once whole.
bool writeUserOnly(const QString& path, const QByteArray& data)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (!DataDirectory::ensurePrivateDirectory(directory))
        return false;
    // The temporary file sits in the same directory because a rename replaces its target in one
    // step only within one file system. Readers therefore see the old contents or the new ones,
    // not a half-written file.
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".new"));
    // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link, and O_TRUNC clears
    // what an interrupted earlier write left there.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The mode given to open applies only when the file is created, so fchmod also narrows a
    // leftover file. A short write counts as failure, and fsync comes before the rename so that
    // the new name does not point at data that has not reached the disk.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, data.constData(), size_t(data.size())) == data.size() &&
              ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is closed even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

/// Runs `answer` later on the thread that is calling now (through an object that lives there).
class CallerThread
{
public:
    // A QObject belongs to the thread that creates it, so a CallerThread has to be made directly
    // in the called method and not inside a job on queue_. That thread needs a running event loop
    // for the answer to arrive.
    CallerThread() : context_(new QObject) {}
    void post(std::function<void()> answer) const
    {
        // The lambda captures the bare pointer and not this, because the CallerThread itself may
        // be gone by the time the answer runs.
        QObject* context = context_;
        QMetaObject::invokeMethod(
            context,
            [context, answer = std::move(answer)] {
                answer();
                // The context is deleted after its first answer, so post may be called only once
                // for a CallerThread and all its copies together. Every path through the methods
                // below must therefore answer exactly once.
                delete context;
            },
            Qt::QueuedConnection);
    }

private:
    // Copies share this object and no destructor frees it; the posted job does.
    QObject* context_;
};

ReminderError accessError()
{
    return {ReminderError::Code::accessDenied,
            QStringLiteral("The user has not given this application access to their reminders.")};
}

ReminderError unavailableError(const QString& why)
{
    return {ReminderError::Code::storeUnavailable, QStringLiteral("The reminders store is unavailable: %1").arg(why)};
}

// A random UUID in upper case without braces, used for both lists and reminders.
QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The identifier depends only on the reminder and the alarm's position, so requests can be
// cancelled later from a count, without keeping their identifiers. Reminder "A1" with index 2
// gives the prefix followed by "A1-2".
QString alarmIdentifier(const QString& reminder, int index)
{
    return ReminderStore::alarmIdentifierPrefix() + reminder + u'-' + QString::number(index);
}

// Writes the alarms as a JSON array of milliseconds since the epoch, so an alarm one second after
// the epoch becomes [1000]. JSON numbers are doubles, which hold whole milliseconds exactly up to
// 2^53, far beyond any usual date. The time zone is not kept.
QString alarmsText(const QList<QDateTime>& alarms)
{
    QJsonArray array;
    for (const QDateTime& alarm : alarms)
        array.append(double(alarm.toMSecsSinceEpoch()));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Reads what alarmsText wrote and returns the times in UTC. Text that is not a JSON array gives an
// empty list, and entries that are not numbers are skipped, so a damaged column costs the alarms
// but not the reminder.
QList<QDateTime> alarmsFromText(const QString& text)
{
    QList<QDateTime> alarms;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    for (const QJsonValue value : document.array()) {
        if (value.isDouble())
            alarms.append(QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble()), QTimeZone::utc()));
    }
    return alarms;
}

// Binding an index without a value stores NULL, which readReminder takes as an absent part of the
// due date.
void bindOptional(SQLite::Statement& statement, int index, std::optional<int> value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

// Should several lists be marked as default, the one with the lowest rowid wins, so the choice
// stays the same from call to call.
std::optional<ReminderList> defaultList(SQLite::Database& db)
{
    SQLite::Statement query(db, "SELECT identifier, title FROM lists WHERE is_default = 1 ORDER BY rowid LIMIT 1");
    if (!query.executeStep())
        return std::nullopt;
    return ReminderList{Sqlite::requireText(query.getColumn(0)), Sqlite::requireText(query.getColumn(1))};
}

std::optional<ReminderList> listNamed(SQLite::Database& db, const QString& identifier)
{
    SQLite::Statement query(db, "SELECT identifier, title FROM lists WHERE identifier = ?");
    query.bind(1, identifier.toStdString());
    if (!query.executeStep())
        return std::nullopt;
    return ReminderList{Sqlite::requireText(query.getColumn(0)), Sqlite::requireText(query.getColumn(1))};
}

// Gives nullopt when no row matches. The join also needs the reminder's list to exist, so a
// reminder whose list is gone counts as not found. A column of the wrong kind throws
// Sqlite::ColumnError, which the caller has to handle.
std::optional<StoredReminder> readReminder(SQLite::Database& db, const QString& identifier)
{
    SQLite::Statement query(db, "SELECT r.identifier, r.list, r.title, r.notes, r.due_year, r.due_month, r.due_day, "
                                "r.due_hour, r.due_minute, r.priority, r.completed, r.alarms, l.title "
                                "FROM reminders r JOIN lists l ON l.identifier = r.list WHERE r.identifier = ?");
    query.bind(1, identifier.toStdString());
    if (!query.executeStep())
        return std::nullopt;
    StoredReminder stored;
    Reminder& reminder = stored.reminder;
    reminder.calendarItemIdentifier = Sqlite::requireText(query.getColumn(0));
    reminder.listIdentifier = Sqlite::requireText(query.getColumn(1));
    reminder.title = Sqlite::requireText(query.getColumn(2));
    reminder.notes = Sqlite::optionalText(query.getColumn(3));
    const auto year = Sqlite::optionalInteger(query.getColumn(4));
    const auto month = Sqlite::optionalInteger(query.getColumn(5));
    const auto day = Sqlite::optionalInteger(query.getColumn(6));
    const auto hour = Sqlite::optionalInteger(query.getColumn(7));
    const auto minute = Sqlite::optionalInteger(query.getColumn(8));
    // A due date needs year, month and day together; a row with a year and month but no day reads
    // as a reminder without one. Hour and minute are optional, and a stored date that is not valid
    // is dropped while the rest of the reminder is kept.
    if (year && month && day) {
        DueDateComponents due{int(*year), int(*month), int(*day)};
        if (hour)
            due.hour = int(*hour);
        if (minute)
            due.minute = int(*minute);
        if (due.isValid())
            reminder.dueDateComponents = due;
    }
    reminder.priority = int(Sqlite::requireInteger(query.getColumn(9)));
    reminder.completed = Sqlite::requireBool(query.getColumn(10));
    reminder.alarms = alarmsFromText(Sqlite::requireText(query.getColumn(11)));
    stored.list = {reminder.listIdentifier, Sqlite::requireText(query.getColumn(12))};
    return stored;
}

// Tells how many alarm requests the stored version of a reminder may have, which is what
// removeAlarms needs to rebuild their identifiers. It must run before the row is replaced or
// deleted. A missing or unreadable row counts as 0, so it does not stop the reminder from being
// overwritten or removed.
int storedAlarmCount(SQLite::Database& db, const QString& identifier)
{
    SQLite::Statement query(db, "SELECT alarms FROM reminders WHERE identifier = ?");
    query.bind(1, identifier.toStdString());
    if (!query.executeStep())
        return 0;
    try {
        return int(alarmsFromText(Sqlite::requireText(query.getColumn(0))).size());
    } catch (const Sqlite::ColumnError&) {
        return 0;
    }
}

} // namespace

ReminderStore::ReminderStore(Options options, QObject* parent) : QObject(parent), options_(std::move(options))
{
    // Empty paths stand for the default files in the platform data directory, so a caller can
    // point the store elsewhere by filling them in.
    if (options_.databasePath.isEmpty())
        options_.databasePath = DataDirectory::platform() + QStringLiteral("/reminders.sqlite3");
    if (options_.authorizationPath.isEmpty())
        options_.authorizationPath = DataDirectory::platform() + QStringLiteral("/reminders-authorization");
    // A missing file is normal before the first answer and leaves status_ at its initial value
    // without a log line. The trim takes off the newline that storeAnswer adds.
    QFile stored(options_.authorizationPath);
    if (stored.open(QIODevice::ReadOnly)) {
        const QByteArray name = stored.readAll().trimmed();
        if (const auto status = statusFromName(name))
            status_ = *status;
        else
            Log::line(tag,
                      QStringLiteral("Ignored the unreadable access answer in %1").arg(options_.authorizationPath));
    }
    // Wraps the general question in the PermissionPrompt form, adding the reminders texts. The
    // texts are translated when the question is asked, so they follow the language of that moment.
    // Without a question, prompt_ stays empty until setPermissionPrompt is called.
    if (options_.question) {
        prompt_ = [prompt = options_.question->prompt()](const QString& applicationName,
                                                         std::function<void(bool)> answer) {
            //: Title of the question that asks for full access to the user's reminders; %1 is the app's name
            prompt(
                QCoreApplication::translate("ReminderAccessQuestion", "“%1” Would Like Full Access to Your Reminders")
                    .arg(applicationName),
                //: Text of the reminders access question: what the app does with reminders
                QCoreApplication::translate("ReminderAccessQuestion", "The coach adds the reminders you ask for, "
                                                                      "such as your next workout, and can remove "
                                                                      "them again."),
                std::move(answer));
        };
    }
}

QString ReminderStore::allowText()
{
    //: Button of the reminders access question: allow full access
    return QCoreApplication::translate("ReminderAccessQuestion", "Allow Full Access");
}

QString ReminderStore::denyText()
{
    //: Button of the reminders access question: refuse
    return QCoreApplication::translate("ReminderAccessQuestion", "Don't Allow");
}

ReminderStore::~ReminderStore()
{
    // The connection is closed on the queue that uses it, and the destructor waits for that before
    // the members go away.
    queue_.sync([this] { db_.reset(); });
}

AuthorizationStatus ReminderStore::authorizationStatus() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

// Sets the status without asking the user. Setting the current status again does nothing: no file
// is written and no signal is sent.
void ReminderStore::setAuthorizationStatus(AuthorizationStatus status)
{
    {
        // The lock covers only the comparison and the change, so the file is written without
        // holding up other threads that ask for the status.
        std::lock_guard lock(mutex_);
        if (status_ == status)
            return;
        status_ = status;
    }
    storeAnswer(status);
    MainThread::dispatch(this, [this, status] { Q_EMIT authorizationStatusChanged(status); });
}

void ReminderStore::storeAnswer(AuthorizationStatus status)
{
    if (!writeUserOnly(options_.authorizationPath, toString(status).toLatin1() + '\n'))
        Log::line(tag, QStringLiteral("Failed to store the access answer in %1: %2")
                           .arg(options_.authorizationPath, QString::fromLocal8Bit(std::strerror(errno))));
}

void ReminderStore::setPermissionPrompt(PermissionPrompt prompt)
{
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

// Answers at once when the status is already settled, and otherwise puts the request in line for
// the user's answer. The completion arrives later on the calling thread, even when the result is
// known immediately, and its error is empty in every case. It may be left empty.
void ReminderStore::requestFullAccessToReminders(AccessHandler completion)
{
    CallerThread caller;
    auto answer = [caller, completion = std::move(completion)](bool granted) {
        caller.post([completion, granted] {
            if (completion)
                completion(granted, std::nullopt);
        });
    };
    std::unique_lock lock(mutex_);
    switch (status_) {
    case AuthorizationStatus::fullAccess:
        lock.unlock();
        answer(true);
        return;
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
        lock.unlock();
        answer(false);
        return;
    case AuthorizationStatus::notDetermined:
    // Write-only access is not enough here, so the user is asked for the upgrade just as if no
    // answer had been given.
    case AuthorizationStatus::writeOnly:
        break;
    }
    if (!prompt_) {
        // The lock has to be released first, because authorizationStatus() in the log line takes
        // the same mutex.
        lock.unlock();
        Log::line(
            tag,
            QStringLiteral("No access question is installed; reminders stay %1").arg(toString(authorizationStatus())));
        answer(false);
        return;
    }
    // One question for every request that comes while it is up.
    waitingForAnswer_.append(std::move(answer));
    // If two requests arrive while the status is undetermined, the first opens the question and
    // the second stops here with its handler in the list; answerPrompt then answers both.
    if (promptOpen_)
        return;
    promptOpen_ = true;
    // Copied under the lock, since setPermissionPrompt may replace prompt_ before the main thread
    // gets to show the question.
    const PermissionPrompt prompt = prompt_;
    lock.unlock();
    // The user may answer after the store has been destroyed; the guarded pointer is then null and
    // the answer is ignored.
    QPointer<ReminderStore> self(this);
    MainThread::dispatch(this, [self, prompt, name = options_.applicationName] {
        prompt(name, [self](bool allowed) {
            if (self)
                self->answerPrompt(allowed);
        });
    });
}

// Turns the user's answer into a status, stores and announces it, and then answers the waiting
// requests. They receive what the user chose, so refusing the upgrade from write-only answers
// false although adding reminders still works.
void ReminderStore::answerPrompt(bool allowed)
{
    QList<std::function<void(bool)>> waiting;
    AuthorizationStatus status;
    {
        std::lock_guard lock(mutex_);
        promptOpen_ = false;
        // Taking the list and clearing promptOpen_ under one lock means that a request arriving
        // now sees either the open question or the new status, and none is left behind in the
        // list.
        waiting = std::exchange(waitingForAnswer_, {});
        // Refusing the upgrade keeps write-only access.
        status_ = allowed ? AuthorizationStatus::fullAccess
                          : (status_ == AuthorizationStatus::writeOnly ? AuthorizationStatus::writeOnly
                                                                       : AuthorizationStatus::denied);
        status = status_;
    }
    storeAnswer(status);
    MainThread::dispatch(this, [this, status] { Q_EMIT authorizationStatusChanged(status); });
    for (auto& answer : waiting)
        answer(allowed);
}

// Opens the database at first use and returns the same connection afterwards. A failed open leaves
// db_ empty, so the next job tries again, and callers must handle null. Call it only from jobs on
// queue_.
SQLite::Database* ReminderStore::database()
{
    if (db_)
        return db_.get();
    Sqlite::OpenOptions options;
    options.logTag = QString::fromUtf16(tag);
    options.noun = QStringLiteral("reminders store");
    // SQLite does no locking of its own for this connection, which is why it must not be used from
    // two threads at once.
    options.threading = SQLite::OPEN_NOMUTEX;
    options.damage = Sqlite::Damage::moveAsideUnreadable;
    options.movedAside = [this](const QString& kept) {
        MainThread::dispatch(this, [this, kept] { Q_EMIT damagedFileSetAside(kept); });
    };
    const QString defaultTitle =
        QCoreApplication::translate("vexlo::reminders::ReminderStore", "Reminders", "Name of the default list");
    // Works on a new database and an existing one alike: tables are created only if absent, and a
    // default list is added only when none is marked. Its title is stored in the language in use
    // at that time and does not change with a later language.
    options.setUp = [defaultTitle](SQLite::Database& db) {
        db.exec("CREATE TABLE IF NOT EXISTS lists (identifier TEXT PRIMARY KEY, title TEXT NOT NULL, "
                "is_default INTEGER NOT NULL DEFAULT 0)");
        db.exec("CREATE TABLE IF NOT EXISTS reminders (identifier TEXT PRIMARY KEY, list TEXT NOT NULL, "
                "title TEXT NOT NULL, notes TEXT, due_year INTEGER, due_month INTEGER, due_day INTEGER, "
                "due_hour INTEGER, due_minute INTEGER, priority INTEGER NOT NULL DEFAULT 0, "
                "completed INTEGER NOT NULL DEFAULT 0, alarms TEXT NOT NULL DEFAULT '[]')");
        SQLite::Statement insert(db, "INSERT INTO lists (identifier, title, is_default) SELECT ?, ?, 1 "
                                     "WHERE NOT EXISTS (SELECT 1 FROM lists WHERE is_default = 1)");
        insert.bind(1, newIdentifier().toStdString());
        insert.bind(2, defaultTitle.toStdString());
        insert.exec();
    };
    Sqlite::OpenFailure failure;
    db_ = Sqlite::open(options_.databasePath, options, &failure);
    if (!db_)
        Log::line(tag, QStringLiteral("Cannot open %1: %2").arg(options_.databasePath, failure.message));
    return db_.get();
}

// Write-only access is enough here, as for save. The completion is called without a check and so
// must not be empty. If no list is marked as default, both the list and the error come back empty.
void ReminderStore::defaultListForNewReminders(const ListHandler& completion)
{
    CallerThread caller;
    const AuthorizationStatus status = authorizationStatus();
    if (status != AuthorizationStatus::fullAccess && status != AuthorizationStatus::writeOnly) {
        caller.post([completion] { completion(std::nullopt, accessError()); });
        return;
    }
    queue_.async([this, caller, completion]() {
        std::optional<ReminderList> list;
        std::optional<ReminderError> error;
        try {
            if (SQLite::Database* db = database())
                list = defaultList(*db);
            else
                error = unavailableError(options_.databasePath);
        } catch (const std::exception& e) {
            error = unavailableError(QString::fromUtf8(e.what()));
        }
        caller.post([completion, list, error] { completion(list, error); });
    });
}

// Adds a reminder when its identifier is empty and otherwise replaces the whole stored row with
// that identifier, or inserts it if there is none. Access and content are checked before anything
// is queued. The answer carries the final identifier, which is how a caller learns the one given
// to a new reminder.
void ReminderStore::save(const Reminder& reminder, SaveHandler completion)
{
    CallerThread caller;
    const auto answer = [caller, completion = std::move(completion)](const QString& identifier,
                                                                     const std::optional<ReminderError>& error) {
        caller.post([completion, identifier, error] {
            if (completion)
                completion(identifier, error);
        });
    };
    const AuthorizationStatus status = authorizationStatus();
    if (status != AuthorizationStatus::fullAccess && status != AuthorizationStatus::writeOnly) {
        answer({}, accessError());
        return;
    }
    // A title of spaces alone counts as missing; having no due date at all is allowed.
    if (reminder.title.trimmed().isEmpty() || (reminder.dueDateComponents && !reminder.dueDateComponents->isValid())) {
        answer({}, ReminderError{ReminderError::Code::invalidReminder,
                                 QStringLiteral("A reminder needs a title and a due date that exists.")});
        return;
    }
    queue_.async([this, reminder, answer]() {
        SQLite::Database* db = database();
        if (!db) {
            answer({}, unavailableError(options_.databasePath));
            return;
        }
        Reminder stored = reminder;
        int previousAlarms = 0;
        try {
            // Finding the list, counting the old alarms and writing the row share one transaction
            // that takes the write lock at its start, so the count belongs to the very version
            // being replaced. A refusal is returned as a value, while database failures arrive as
            // exceptions.
            const std::optional<ReminderError> refused = Sqlite::transaction(*db, Sqlite::Begin::immediate, [&]() {
                std::optional<ReminderList> list =
                    stored.listIdentifier.isEmpty() ? defaultList(*db) : listNamed(*db, stored.listIdentifier);
                if (!list)
                    return std::optional<ReminderError>(
                        ReminderError{ReminderError::Code::noList, QStringLiteral("There is no list to save into.")});
                stored.listIdentifier = list->identifier;
                if (stored.calendarItemIdentifier.isEmpty())
                    stored.calendarItemIdentifier = newIdentifier();
                else
                    previousAlarms = storedAlarmCount(*db, stored.calendarItemIdentifier);
                // REPLACE deletes the old row before inserting the new one, so every column must
                // be listed here; one left out would fall back to its default.
                SQLite::Statement write(*db, "INSERT OR REPLACE INTO reminders (identifier, list, title, notes, "
                                             "due_year, due_month, due_day, due_hour, due_minute, priority, "
                                             "completed, alarms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                write.bind(1, stored.calendarItemIdentifier.toStdString());
                write.bind(2, stored.listIdentifier.toStdString());
                write.bind(3, stored.title.toStdString());
                if (stored.notes)
                    write.bind(4, stored.notes->toStdString());
                else
                    write.bind(4);
                const auto& due = stored.dueDateComponents;
                bindOptional(write, 5, due ? std::optional<int>(due->year) : std::nullopt);
                bindOptional(write, 6, due ? std::optional<int>(due->month) : std::nullopt);
                bindOptional(write, 7, due ? std::optional<int>(due->day) : std::nullopt);
                bindOptional(write, 8, due ? due->hour : std::nullopt);
                bindOptional(write, 9, due ? due->minute : std::nullopt);
                write.bind(10, stored.priority);
                write.bind(11, stored.completed ? 1 : 0);
                write.bind(12, alarmsText(stored.alarms).toStdString());
                write.exec();
                return std::optional<ReminderError>();
            });
            if (refused) {
                answer({}, refused);
                return;
            }
        } catch (const std::exception& e) {
            Log::line(tag, QStringLiteral("Cannot save a reminder in %1: %2")
                               .arg(options_.databasePath, QString::fromUtf8(e.what())));
            answer({}, unavailableError(QString::fromUtf8(e.what())));
            return;
        }
        // Alarms change only after the row has been written, so a failed save leaves the earlier
        // alarms in place. The answer comes last, when the alarm requests have been handed over
        // and storeChanged has been emitted.
        MainThread::dispatch(this, [this, stored, previousAlarms, answer]() {
            scheduleAlarms(stored.calendarItemIdentifier, previousAlarms, stored);
            Q_EMIT storeChanged();
            answer(stored.calendarItemIdentifier, std::nullopt);
        });
    });
}

// Looks up one reminder. With write-only access nothing can be read, so the answer is the same as
// for an unknown identifier: no reminder and no error.
void ReminderStore::reminder(const QString& identifier, const LookupHandler& completion)
{
    CallerThread caller;
    const AuthorizationStatus status = authorizationStatus();
    if (status == AuthorizationStatus::writeOnly) {
        caller.post([completion] { completion(std::nullopt, std::nullopt); });
        return;
    }
    if (status != AuthorizationStatus::fullAccess) {
        caller.post([completion] { completion(std::nullopt, accessError()); });
        return;
    }
    queue_.async([this, identifier, caller, completion]() {
        std::optional<StoredReminder> found;
        std::optional<ReminderError> error;
        if (SQLite::Database* db = database()) {
            try {
                // An unreadable row is logged and then reported like a missing one, while other
                // failures reach the caller as an error.
                found = readReminder(*db, identifier);
            } catch (const Sqlite::ColumnError& e) {
                Log::line(tag, QStringLiteral("Skipped the unreadable reminder %1: %2")
                                   .arg(identifier, QString::fromUtf8(e.what())));
            } catch (const std::exception& e) {
                error = unavailableError(QString::fromUtf8(e.what()));
            }
        } else {
            error = unavailableError(options_.databasePath);
        }
        caller.post([completion, found, error] { completion(found, error); });
    });
}

// Deletes a reminder and cancels its alarms. An identifier that is not stored is no error: the
// caller gets success, but storeChanged is not emitted, so removing the same reminder twice is
// harmless.
void ReminderStore::remove(const QString& identifier, ErrorHandler completion)
{
    CallerThread caller;
    const auto answer = [caller, completion = std::move(completion)](const std::optional<ReminderError>& error) {
        caller.post([completion, error] {
            if (completion)
                completion(error);
        });
    };
    const AuthorizationStatus status = authorizationStatus();
    if (status == AuthorizationStatus::writeOnly) {
        // Nothing can be looked up, so nothing is found to remove.
        answer(std::nullopt);
        return;
    }
    if (status != AuthorizationStatus::fullAccess) {
        answer(accessError());
        return;
    }
    queue_.async([this, identifier, answer]() {
        SQLite::Database* db = database();
        if (!db) {
            answer(unavailableError(options_.databasePath));
            return;
        }
        int alarms = 0;
        bool removed = false;
        try {
            Sqlite::transaction(*db, Sqlite::Begin::immediate, [&] {
                // The count has to be taken before the delete, as the alarms are stored in the row
                // itself.
                alarms = storedAlarmCount(*db, identifier);
                SQLite::Statement erase(*db, "DELETE FROM reminders WHERE identifier = ?");
                erase.bind(1, identifier.toStdString());
                removed = erase.exec() > 0;
            });
        } catch (const std::exception& e) {
            Log::line(tag,
                      QStringLiteral("Cannot remove the reminder %1: %2").arg(identifier, QString::fromUtf8(e.what())));
            answer(unavailableError(QString::fromUtf8(e.what())));
            return;
        }
        MainThread::dispatch(this, [this, identifier, alarms, removed, answer]() {
            if (removed) {
                removeAlarms(identifier, alarms);
                Q_EMIT storeChanged();
            }
            answer(std::nullopt);
        });
    });
}

// Waits for an empty job, and so for the work queued ahead of it. Handlers and signals that this
// work posted to other threads may still be on their way.
void ReminderStore::synchronize()
{
    queue_.sync([] {});
}

// Brings the notification center in line with the saved reminder. The old requests go first, by
// their old count: going from three alarms to one removes indexes 0 to 2 and adds index 0 again,
// where removing by the new count would leave two old alarms ringing.
void ReminderStore::scheduleAlarms(const QString& identifier, int previousAlarms, const Reminder& reminder)
{
    removeAlarms(identifier, previousAlarms);
    // A completed reminder rings no more; an alarm in the past has rung already.
    if (reminder.completed || !options_.notificationCenter)
        return;
    const QDateTime now = Clock::now();
    for (int index = 0; index < reminder.alarms.size(); ++index) {
        // The trigger is an interval counted from now, so an alarm 90,500 ms ahead is requested
        // for 90.5 seconds. Skipped alarms keep their index: with one past and one future alarm,
        // only index 1 is requested.
        const qint64 ms = now.msecsTo(reminder.alarms[index]);
        if (ms <= 0)
            continue;
        notifications::NotificationRequest request;
        request.identifier = alarmIdentifier(identifier, index);
        request.content.title = reminder.title;
        // Only the first line of the notes is shown, so "Bring shoes" followed by a second line
        // gives "Bring shoes"; without notes the body is empty.
        request.content.body = reminder.notes.value_or(QString()).section(u'\n', 0, 0);
        request.content.sound = QStringLiteral("default");
        // The reminder's identifier travels with the request so that reminderOfAlarm can return it
        // without taking the alarm identifier apart.
        request.content.userInfo = {{alarmReminderKey(), identifier}};
        request.trigger = notifications::NotificationTrigger::afterInterval(double(ms) / 1000.0);
        options_.notificationCenter->add(
            request, [id = request.identifier](std::optional<notifications::NotificationError> error) {
                if (error)
                    Log::line(tag, QStringLiteral("The alarm %1 was not scheduled: %2").arg(id, error->message));
            });
    }
}

// Rebuilds the identifiers for indexes 0 to alarms - 1 and withdraws both the requests still
// waiting and the notifications already shown. Some of these may never have been requested,
// because past alarms are skipped when scheduling.
void ReminderStore::removeAlarms(const QString& identifier, int alarms)
{
    if (alarms <= 0 || !options_.notificationCenter)
        return;
    QStringList identifiers;
    for (int index = 0; index < alarms; ++index)
        identifiers << alarmIdentifier(identifier, index);
    options_.notificationCenter->removePendingNotificationRequests(identifiers);
    options_.notificationCenter->removeDeliveredNotifications(identifiers);
}

// Gives the reminder an alarm belongs to, or an empty string for a notification whose identifier
// lacks the alarm prefix, which lets callers pass in any request.
QString ReminderStore::reminderOfAlarm(const notifications::NotificationRequest& request)
{
    if (!request.identifier.startsWith(alarmIdentifierPrefix()))
        return {};
    return request.content.userInfo.value(alarmReminderKey()).toString();
}

} // namespace vexlo::reminders
