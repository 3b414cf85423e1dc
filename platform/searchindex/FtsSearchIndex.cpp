#include "platform/searchindex/FtsSearchIndex.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Sqlite.h"
#include "platform/searchindex/SearchTerms.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <utility>

namespace vexlo::searchindex {

namespace {

/// Keywords are kept in one column, apart by a character no keyword holds.
constexpr QChar keywordSeparator(0x1F);

constexpr auto schema = R"sql(
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY,
    entity_type TEXT NOT NULL,
    identifier TEXT NOT NULL,
    subtitle TEXT NOT NULL,
    start_date INTEGER,
    link TEXT NOT NULL,
    fingerprint INTEGER,
    UNIQUE (entity_type, identifier)
);
CREATE VIRTUAL TABLE IF NOT EXISTS entries_text USING fts5(
    title, keywords, description, content,
    tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3'
);
)sql";

constexpr auto selectColumns = "SELECT e.entity_type, e.identifier, t.title, e.subtitle, t.description, t.keywords, "
                               "t.content, e.start_date, e.link FROM entries e JOIN entries_text t ON t.rowid = e.id ";
// Undated items (boards) before dated ones, then the newest first; the id keeps equal dates in a fixed order.
constexpr auto resultOrder = " ORDER BY e.start_date IS NOT NULL, e.start_date DESC, e.id";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

/// A file from before the fingerprints gains their column; its rows have none and are written again once.
void addFingerprintColumnIfNeeded(SQLite::Database& db)
{
    SQLite::Statement columns(db, "SELECT 1 FROM pragma_table_info('entries') WHERE name = 'fingerprint'");
    if (!columns.executeStep())
        db.exec("ALTER TABLE entries ADD COLUMN fingerprint INTEGER");
}

/// FNV-1a over every field the item is stored with, each closed by a code unit no text holds: stable across
/// processes (unlike qHash), so a launch can tell an unchanged item from the one stored by an earlier one.
qint64 fingerprintOf(const SearchableItem& item)
{
    quint64 hash = 14695981039346656037ULL;
    const auto add = [&hash](QStringView text) {
        for (const QChar c : text) {
            hash = (hash ^ c.unicode()) * 1099511628211ULL;
        }
        hash = (hash ^ 0xFFFFU) * 1099511628211ULL;
    };
    add(item.entityType);
    add(item.identifier);
    add(item.title);
    add(item.subtitle);
    add(item.contentDescription);
    for (const auto& keyword : item.keywords)
        add(keyword);
    add(item.textContent);
    add(item.startDate && item.startDate->isValid() ? QString::number(item.startDate->toMSecsSinceEpoch()) : QString());
    add(item.link);
    return static_cast<qint64>(hash);
}

SearchableItem readItem(SQLite::Statement& row)
{
    SearchableItem item;
    item.entityType = Sqlite::requireText(row.getColumn(0));
    item.identifier = Sqlite::requireText(row.getColumn(1));
    item.title = Sqlite::requireText(row.getColumn(2));
    item.subtitle = Sqlite::requireText(row.getColumn(3));
    item.contentDescription = Sqlite::requireText(row.getColumn(4));
    const QString keywords = Sqlite::requireText(row.getColumn(5));
    if (!keywords.isEmpty())
        item.keywords = keywords.split(keywordSeparator);
    item.textContent = Sqlite::requireText(row.getColumn(6));
    if (const auto ms = Sqlite::optionalInteger(row.getColumn(7)))
        item.startDate = QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone::utc());
    item.link = Sqlite::requireText(row.getColumn(8));
    return item;
}

/// The statements that write and delete single entries, prepared once for a whole batch; the caller holds the
/// transaction.
class EntryWriter
{
public:
    explicit EntryWriter(SQLite::Database& db)
        : db_(db), find_(db, "SELECT id FROM entries WHERE entity_type = ? AND identifier = ?"),
          deleteText_(db, "DELETE FROM entries_text WHERE rowid = ?"),
          deleteEntry_(db, "DELETE FROM entries WHERE id = ?"),
          insertEntry_(db, "INSERT INTO entries (entity_type, identifier, subtitle, start_date, link, fingerprint) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
          insertText_(db, "INSERT INTO entries_text (rowid, title, keywords, description, content) "
                          "VALUES (?, ?, ?, ?, ?)")
    {
    }

    void remove(const QString& entityType, const QString& identifier)
    {
        find_.bind(1, utf8(entityType));
        find_.bind(2, utf8(identifier));
        const bool found = find_.executeStep();
        const qint64 id = found ? Sqlite::requireInteger(find_.getColumn(0)) : 0;
        find_.reset();
        if (!found)
            return;
        deleteText_.bind(1, static_cast<int64_t>(id));
        deleteText_.exec();
        deleteText_.reset();
        deleteEntry_.bind(1, static_cast<int64_t>(id));
        deleteEntry_.exec();
        deleteEntry_.reset();
    }

    /// Replaces the stored item of the same type and identifier.
    void write(const SearchableItem& item)
    {
        if (item.entityType.isEmpty() || item.identifier.isEmpty())
            throw std::invalid_argument("an item without an entity type or identifier");
        remove(item.entityType, item.identifier);
        insertEntry_.bind(1, utf8(item.entityType));
        insertEntry_.bind(2, utf8(item.identifier));
        insertEntry_.bind(3, utf8(item.subtitle));
        if (item.startDate && item.startDate->isValid())
            insertEntry_.bind(4, static_cast<int64_t>(item.startDate->toMSecsSinceEpoch()));
        else
            insertEntry_.bind(4);
        insertEntry_.bind(5, utf8(item.link));
        insertEntry_.bind(6, static_cast<int64_t>(fingerprintOf(item)));
        insertEntry_.exec();
        insertEntry_.reset();
        insertText_.bind(1, static_cast<int64_t>(db_.getLastInsertRowid()));
        insertText_.bind(2, utf8(item.title));
        insertText_.bind(3, utf8(item.keywords.join(keywordSeparator)));
        insertText_.bind(4, utf8(item.contentDescription));
        insertText_.bind(5, utf8(item.textContent));
        insertText_.exec();
        insertText_.reset();
    }

private:
    SQLite::Database& db_;
    SQLite::Statement find_;
    SQLite::Statement deleteText_;
    SQLite::Statement deleteEntry_;
    SQLite::Statement insertEntry_;
    SQLite::Statement insertText_;
};

qsizetype writeItems(SQLite::Database& db, const QList<SearchableItem>& items)
{
    EntryWriter writer(db);
    for (const auto& item : items)
        writer.write(item);
    return items.size();
}

/// What a replacement of a type changed.
struct Replaced
{
    qsizetype written = 0;
    /// Stored items written again with other texts.
    qsizetype rewritten = 0;
    qsizetype removed = 0;
};

/// Makes the stored items of `entityType` exactly `items`, writing only those whose fingerprint differs from the
/// stored one and removing those no longer there: a launch that finds its items as it left them writes nothing.
Replaced replaceType(SQLite::Database& db, const QString& entityType, const QList<SearchableItem>& items)
{
    QHash<QString, qint64> stored;
    SQLite::Statement rows(db, "SELECT identifier, fingerprint FROM entries WHERE entity_type = ?");
    rows.bind(1, utf8(entityType));
    while (rows.executeStep()) {
        // A row without a fingerprint matches no item and is written again.
        stored.insert(Sqlite::requireText(rows.getColumn(0)),
                      rows.getColumn(1).isNull() ? 0 : Sqlite::requireInteger(rows.getColumn(1)));
    }
    EntryWriter writer(db);
    Replaced replaced;
    for (const auto& item : items) {
        const auto found = stored.constFind(item.identifier);
        const bool known = found != stored.cend();
        const bool same = known && *found != 0 && *found == fingerprintOf(item);
        if (known)
            stored.erase(found);
        if (same)
            continue;
        writer.write(item);
        ++replaced.written;
        if (known)
            ++replaced.rewritten;
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        writer.remove(entityType, it.key());
        ++replaced.removed;
    }
    return replaced;
}

/// Folds the text index's segments into one, which drops what deleted rows left in them.
void mergeTextIndex(SQLite::Database& db)
{
    db.exec("INSERT INTO entries_text (entries_text) VALUES ('optimize')");
}

/// Copies the write-ahead log into the file and empties it, so that the old pages of deleted rows do not stay in
/// the log. A reader in the middle of a read keeps the log for now; the next deletion tries again.
void truncateLog(SQLite::Database& db) noexcept
{
    try {
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): the change itself is committed
    }
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QString FtsSearchIndex::defaultPath()
{
    return DataDirectory::appGroupContainer() + QLatin1Char('/') + fileName();
}

FtsSearchIndex::FtsSearchIndex(QString path, Access access) : path_(std::move(path))
{
    if (access == Access::read && !QFileInfo::exists(path_)) {
        openError_ = QStringLiteral("there is no index at %1").arg(path_);
        return;
    }
    Sqlite::OpenOptions options;
    options.logTag = QStringLiteral("SearchIndex");
    options.noun = QStringLiteral("search index");
    options.create = access == Access::write;
    options.threading = SQLite::OPEN_NOMUTEX;
    // The index is rebuilt from the app's stores at every launch: a damaged one is only set aside.
    options.damage = access == Access::write ? Sqlite::Damage::moveAsideUnreadable : Sqlite::Damage::fail;
    options.setUp = [](SQLite::Database& db) {
        db.exec("PRAGMA secure_delete = ON");
        db.exec("PRAGMA synchronous = NORMAL");
        db.exec(schema);
        addFingerprintColumnIfNeeded(db);
    };
    Sqlite::OpenFailure failure;
    db_ = Sqlite::open(path_, options, &failure);
    if (!db_)
        openError_ =
            failure.noDirectory ? QStringLiteral("cannot create the directory of %1").arg(path_) : failure.message;
}

FtsSearchIndex::~FtsSearchIndex() = default;

bool FtsSearchIndex::isOpen() const
{
    return db_ != nullptr;
}

void FtsSearchIndex::close()
{
    std::lock_guard lock(mutex_);
    db_.reset();
}

namespace {

const QString closedText = QStringLiteral("the search index is not open");

} // namespace

std::optional<QString> FtsSearchIndex::change(const std::function<Removal(SQLite::Database&)>& body)
{
    std::lock_guard lock(mutex_);
    if (!db_)
        return closedText;
    try {
        Removal removal = Removal::keeps;
        Sqlite::transaction(*db_, Sqlite::Begin::immediate, [&] {
            removal = body(*db_);
            if (removal == Removal::removes)
                mergeTextIndex(*db_);
        });
        if (removal == Removal::removes)
            truncateLog(*db_);
    } catch (const std::exception& error) {
        return errorText(error);
    }
    return std::nullopt;
}

std::optional<QString> FtsSearchIndex::indexItems(const QList<SearchableItem>& items)
{
    if (items.isEmpty())
        return std::nullopt;
    return change([&](SQLite::Database& db) {
        itemsWritten_ += writeItems(db, items);
        return Removal::keeps;
    });
}

std::optional<QString> FtsSearchIndex::deleteItems(const QString& entityType, const QStringList& identifiers)
{
    if (identifiers.isEmpty())
        return std::nullopt;
    return change([&](SQLite::Database& db) {
        EntryWriter writer(db);
        for (const auto& identifier : identifiers)
            writer.remove(entityType, identifier);
        return Removal::removes;
    });
}

std::optional<QString> FtsSearchIndex::deleteAllItems(const QString& entityType)
{
    return replaceAllItems(entityType, {});
}

std::optional<QString> FtsSearchIndex::replaceAllItems(const QString& entityType, const QList<SearchableItem>& items)
{
    if (std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.entityType != entityType; }))
        return QStringLiteral("an item of another type than %1").arg(entityType);
    return change([&](SQLite::Database& db) {
        const Replaced replaced = replaceType(db, entityType, items);
        itemsWritten_ += replaced.written;
        // Old texts of items gone or rewritten are dropped from the file; a set found as stored touches nothing.
        return replaced.removed > 0 || replaced.rewritten > 0 ? Removal::removes : Removal::keeps;
    });
}

std::optional<QList<SearchableItem>> FtsSearchIndex::search(const QString& text, int limit, QString* error)
{
    const QStringList words = searchWords(text);
    if (words.isEmpty() || limit <= 0)
        return QList<SearchableItem>();
    const QString expression = matchExpression(words);
    std::lock_guard lock(mutex_);
    if (!db_) {
        if (error)
            *error = openError_.isEmpty() ? closedText : openError_;
        return std::nullopt;
    }
    try {
        QList<SearchableItem> found;
        // Those whose title holds every word, then the rest: two bounded reads, each in the result order.
        SQLite::Statement inTitle(*db_,
                                  std::string(selectColumns) + "WHERE entries_text MATCH ?" + resultOrder + " LIMIT ?");
        inTitle.bind(1, utf8(QStringLiteral("{title}: (") + expression + QLatin1Char(')')));
        inTitle.bind(2, limit);
        while (inTitle.executeStep())
            found.append(readItem(inTitle));
        if (found.size() < limit) {
            SQLite::Statement rest(*db_, std::string(selectColumns) +
                                             "WHERE entries_text MATCH ?1 AND e.id NOT IN "
                                             "(SELECT rowid FROM entries_text WHERE entries_text MATCH ?2)" +
                                             resultOrder + " LIMIT ?3");
            rest.bind(1, utf8(expression));
            rest.bind(2, utf8(QStringLiteral("{title}: (") + expression + QLatin1Char(')')));
            rest.bind(3, static_cast<int>(limit - found.size()));
            while (rest.executeStep())
                found.append(readItem(rest));
        }
        return found;
    } catch (const std::exception& failure) {
        if (error)
            *error = errorText(failure);
        return std::nullopt;
    }
}

std::optional<SearchableItem> FtsSearchIndex::item(const QString& entityType, const QString& identifier)
{
    std::lock_guard lock(mutex_);
    if (!db_)
        return std::nullopt;
    try {
        SQLite::Statement row(*db_, std::string(selectColumns) + "WHERE e.entity_type = ? AND e.identifier = ?");
        row.bind(1, utf8(entityType));
        row.bind(2, utf8(identifier));
        if (!row.executeStep())
            return std::nullopt;
        return readItem(row);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<qint64> FtsSearchIndex::count(const QString& entityType)
{
    std::lock_guard lock(mutex_);
    if (!db_)
        return std::nullopt;
    try {
        SQLite::Statement row(*db_, "SELECT count(*) FROM entries WHERE entity_type = ?");
        row.bind(1, utf8(entityType));
        row.executeStep();
        return Sqlite::requireInteger(row.getColumn(0));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vexlo::searchindex
