/*
 * Keeps two lists of switches in step with the stored answers: rows change at once on the GUI
 * thread, while a serial queue does the file work. Opening the screen runs a reload, which copies
 * the types, reads their answers on the queue and posts them back to the models. Flipping a switch
 * updates its model and then queues a write; if that fails, a reload puts the rows back. Reads and
 * writes share the one queue, so they run in the order they were asked for, and the connection is
 * used nowhere else.
 */
#include "platform/health/HealthAccessSettings.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/health/HealthAccessSheet.h"
#include "platform/health/HealthDatabase.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::health {

namespace {

// The comment goes in as the disambiguation, which takes part in finding the translation, so
// changing it can detach existing translations.
QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("HealthAccessSettings", source, comment);
}

// A switch has only two states, so turning one off stores an explicit denial.
AuthorizationStatus statusOf(bool allowed)
{
    return allowed ? AuthorizationStatus::sharingAuthorized : AuthorizationStatus::sharingDenied;
}

} // namespace

// One list -------------------------------------------------------------------------------------------------

int HealthAccessToggleModel::allowedCount() const
{
    // Counted afresh on each call, so whatever changes a row must also emit allowedCountChanged.
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.allowed; }));
}

int HealthAccessToggleModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has rows, and a valid parent has none.
    return parent.isValid() ? 0 : count();
}

QVariant HealthAccessToggleModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, foreign and out-of-range indexes, which keeps the row access below within
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case NameRole:
        return row.name;
    case AllowedRole:
        return row.allowed;
    default:
        return {};
    }
}

QHash<int, QByteArray> HealthAccessToggleModel::roleNames() const
{
    return {{NameRole, "name"}, {AllowedRole, "allowed"}};
}

// Replaces all rows and starts each one as not allowed; the stored answers arrive later through
// setAllowed().
void HealthAccessToggleModel::setTypes(const TypeSet& types)
{
    QList<Row> rows;
    for (ObjectType type : types)
        rows.append({type, accessSheetTypeName(type), false});
    // Sorts by the displayed, translated name, so the order follows the user's language and not
    // the order of the enum.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
    // The new rows are complete before the reset starts, so views never see a partly built list.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT allowedCountChanged();
}

// The -1 for an absent type can go straight to setAllowed(), which ignores it.
int HealthAccessToggleModel::rowOf(ObjectType type) const
{
    for (int row = 0; row < count(); ++row) {
        if (rows_[row].type == type)
            return row;
    }
    return -1;
}

// A row that is out of range or already in the wanted state emits nothing, so a reload that sets
// every row notifies views only of real changes.
void HealthAccessToggleModel::setAllowed(int row, bool allowed)
{
    if (row < 0 || row >= count() || rows_[row].allowed == allowed)
        return;
    rows_[row].allowed = allowed;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {AllowedRole});
    Q_EMIT allowedCountChanged();
}

// The screen -----------------------------------------------------------------------------------------------

HealthAccessSettings::HealthAccessSettings(QString applicationName, const TypeSet& share, const TypeSet& read,
                                           QString path, QObject* parent)
    : QObject(parent), applicationName_(std::move(applicationName)), path_(std::move(path)),
      queue_(QStringLiteral("com.vexlo.healthAccessSettings"))
{
    // Only fills the lists, with all switches off; the file is first opened by a queued read or
    // write.
    shareTypes_.setTypes(share);
    readTypes_.setTypes(read);
}

// Queued tasks capture `this`, so waiting for them here also keeps them from running on a
// destroyed object.
HealthAccessSettings::~HealthAccessSettings()
{
    // Writes still queued reach the file; the connection closes on the queue that used it.
    queue_.sync([this] { db_.reset(); });
}

// Reloads even when the screen is already shown, so a repeated call refreshes the switches.
void HealthAccessSettings::show()
{
    if (!shown_) {
        shown_ = true;
        Q_EMIT isShownChanged();
    }
    reload();
}

// Only hides the screen. Queued writes still run, and `loaded` keeps its value until the next
// reload.
void HealthAccessSettings::close()
{
    if (!shown_)
        return;
    shown_ = false;
    Q_EMIT isShownChanged();
}

void HealthAccessSettings::setShareAllowed(int row, bool allowed)
{
    // Needed although setAllowed() checks too, because rows()[row] below is indexed directly.
    if (row < 0 || row >= shareTypes_.count())
        return;
    shareTypes_.setAllowed(row, allowed);
    store(true, {shareTypes_.rows()[row].type}, allowed);
}

// Works as setShareAllowed() does; the `false` passed to store() selects the read answers.
void HealthAccessSettings::setReadAllowed(int row, bool allowed)
{
    if (row < 0 || row >= readTypes_.count())
        return;
    readTypes_.setAllowed(row, allowed);
    store(false, {readTypes_.rows()[row].type}, allowed);
}

// Collects each list into one set, so 5 writable and 7 readable types cost two queued writes and
// not twelve.
void HealthAccessSettings::setAllAllowed(bool allowed)
{
    TypeSet share;
    for (int row = 0; row < shareTypes_.count(); ++row) {
        shareTypes_.setAllowed(row, allowed);
        share.insert(shareTypes_.rows()[row].type);
    }
    TypeSet read;
    for (int row = 0; row < readTypes_.count(); ++row) {
        readTypes_.setAllowed(row, allowed);
        read.insert(readTypes_.rows()[row].type);
    }
    store(true, share, allowed);
    store(false, read, allowed);
}

void HealthAccessSettings::whenIdle(std::function<void()> done)
{
    // The queue is serial, so this task runs after everything queued before it. A reload that a
    // failed write asks for later is not waited for.
    queue_.async([this, done = std::move(done)]() mutable { MainThread::dispatch(this, std::move(done)); });
}

// Call it only on the queue. A failed open is logged but not remembered, so the next call tries
// again.
HealthDatabase* HealthAccessSettings::database()
{
    if (!db_) {
        QString error;
        db_ = HealthDatabase::open(path_, &error);
        if (!db_)
            Log::line(u"HealthAccess", QStringLiteral("cannot open %1: %2").arg(path_, error));
    }
    return db_.get();
}

// The types are copied into lists here because the models belong to the GUI thread and the queue
// must not read them. Answers are matched to rows by position, so the rows must keep their order
// until the results arrive.
void HealthAccessSettings::reload()
{
    if (loaded_) {
        loaded_ = false;
        Q_EMIT loadedChanged();
    }
    QList<ObjectType> share;
    for (const auto& row : shareTypes_.rows())
        share.append(row.type);
    QList<ObjectType> read;
    for (const auto& row : readTypes_.rows())
        read.append(row.type);
    queue_.async([this, share, read] {
        Answers answers;
        if (HealthDatabase* db = database()) {
            try {
                for (ObjectType type : share)
                    answers.share.append(db->shareStatus(type) == AuthorizationStatus::sharingAuthorized);
                for (ObjectType type : read)
                    answers.read.append(db->readStatus(type) == AuthorizationStatus::sharingAuthorized);
            } catch (const std::exception& e) {
                Log::line(u"HealthAccess", QStringLiteral("cannot read the answers: %1").arg(e.what()));
                // Drops partial results: if the third of four reads throws, the two answers
                // already read go as well, and all rows show as off instead of a mix.
                answers = {};
            }
        }
        // Sets the models directly and not through setShareAllowed() or setReadAllowed(), which
        // would write the answers just read back to the file.
        MainThread::dispatch(this, [this, answers] {
            // Rows whose answer could not be read show as off, as an unanswered type is.
            for (int row = 0; row < shareTypes_.count(); ++row)
                shareTypes_.setAllowed(row, row < answers.share.size() && answers.share[row]);
            for (int row = 0; row < readTypes_.count(); ++row)
                readTypes_.setAllowed(row, row < answers.read.size() && answers.read[row]);
            // Set after a failed read too: it says that the attempt is over, not that answers were
            // found.
            loaded_ = true;
            Q_EMIT loadedChanged();
        });
    });
}

void HealthAccessSettings::store(bool share, const TypeSet& types, bool allowed)
{
    // An app may use only one of the lists, in which case setAllAllowed() passes an empty set for
    // the other.
    if (types.isEmpty())
        return;
    queue_.async([this, share, types, allowed] {
        HealthDatabase* db = database();
        bool stored = false;
        if (db) {
            try {
                share ? db->setShareStatus(types, statusOf(allowed)) : db->setReadStatus(types, statusOf(allowed));
                stored = true;
            } catch (const std::exception& e) {
                Log::line(u"HealthAccess", QStringLiteral("cannot store the answer: %1").arg(e.what()));
            }
        }
        // Reached both without a connection and after an exception. The reload is posted to the
        // GUI thread because it reads the models; if the file still cannot be opened, it turns all
        // rows off.
        if (!stored) {
            // The switch goes back to what the file holds.
            MainThread::dispatch(this, [this] { reload(); });
        }
    });
}

QString HealthAccessSettings::title() const
{
    return text("Health Access", "Title of the health access settings screen");
}

QString HealthAccessSettings::shareHeader() const
{
    // The name is filled in after translation, so a translation can place %1 wherever its grammar
    // needs it.
    return QCoreApplication::translate("HealthAccessSettings", "Allow “%1” to Write",
                                       "Header over the health data types the app may write")
        .arg(applicationName_);
}

QString HealthAccessSettings::readHeader() const
{
    return QCoreApplication::translate("HealthAccessSettings", "Allow “%1” to Read",
                                       "Header over the health data types the app may read")
        .arg(applicationName_);
}

QString HealthAccessSettings::footer() const
{
    return QCoreApplication::translate("HealthAccessSettings",
                                       "Data that “%1” wrote stays in the health store when you turn writing off.",
                                       "Footer under the health data types")
        .arg(applicationName_);
}

// Label for what setAllAllowed(true) does; turnOffAllText() is the one for `false`.
QString HealthAccessSettings::turnOnAllText() const
{
    return text("Turn On All", "Button that allows every health data type");
}

QString HealthAccessSettings::turnOffAllText() const
{
    return text("Turn Off All", "Button that refuses every health data type");
}

QString HealthAccessSettings::doneText() const
{
    return text("Done", "Button that closes the health access settings screen");
}

} // namespace vexlo::health
