#pragma once

#include "platform/searchindex/SearchableIndex.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace SQLite {
class Database;
}

namespace vexlo::searchindex {

/// The search index in one SQLite file: the items' keys, subtitles, dates and links in a plain table, their texts
/// in an FTS5 table beside it (unicode61, diacritics folded, prefixes of one to three characters indexed). The
/// file and its logs are user-only in a user-only directory; deleted rows are overwritten (secure_delete), and a
/// replacement of a type that drops or rewrites items merges the text index, so a deleted entry's text does not
/// linger in the file. Callable from any thread, one statement at a time.
class FtsSearchIndex final : public SearchableIndex
{
public:
    enum class Access {
        /// Creates the file when it is missing; a damaged file is moved aside and a fresh one opened.
        write,
        /// Opens an existing file only (`vexlo search`, the desktop's search); never creates one.
        read,
    };

    static QString fileName() { return QStringLiteral("search-index.sqlite3"); }
    /// `search-index.sqlite3` in the app-group container of the data directory.
    static QString defaultPath();

    FtsSearchIndex(QString path, Access access);
    ~FtsSearchIndex() override;
    FtsSearchIndex(const FtsSearchIndex&) = delete;
    FtsSearchIndex& operator=(const FtsSearchIndex&) = delete;

    bool isOpen() const;
    /// Why the file could not be opened; empty while it is open.
    const QString& openError() const { return openError_; }
    const QString& path() const { return path_; }
    /// Closes the connection for good; every later call fails.
    void close();

    std::optional<QString> indexItems(const QList<SearchableItem>& items) override;
    std::optional<QString> deleteItems(const QString& entityType, const QStringList& identifiers) override;
    std::optional<QString> deleteAllItems(const QString& entityType) override;
    /// Writes only the items that differ from the stored ones (kept with a fingerprint of each) and removes the
    /// ones no longer there, so that a launch finding the index as it left it writes nothing.
    std::optional<QString> replaceAllItems(const QString& entityType, const QList<SearchableItem>& items) override;

    /// The items matching every word of `text` (prefixes count), at most `limit`: those whose title holds every
    /// word first, then the others; in each group the undated ones (boards) first, then the newest first. None
    /// when the read failed (`error` says why); an empty list for text without a word.
    std::optional<QList<SearchableItem>> search(const QString& text, int limit, QString* error = nullptr);
    /// The stored item, or none when there is no such item or the read failed.
    std::optional<SearchableItem> item(const QString& entityType, const QString& identifier);
    /// How many items of `entityType` are stored; none when the read failed.
    std::optional<qint64> count(const QString& entityType);
    /// How many items this index has written (added or replaced) since it opened.
    qint64 itemsWritten() const { return itemsWritten_; }

private:
    /// Whether a change deletes rows, after which the text index is merged and the log emptied (see above).
    enum class Removal { keeps, removes };
    /// Runs `body` in one transaction on the open file, which says whether it deleted rows; the error's text when
    /// the file is closed or `body` fails.
    std::optional<QString> change(const std::function<Removal(SQLite::Database&)>& body);

    QString path_;
    QString openError_;
    std::mutex mutex_;
    std::unique_ptr<SQLite::Database> db_;
    std::atomic<qint64> itemsWritten_{0};
};

} // namespace vexlo::searchindex
