#pragma once
// What the file chooser window of our own shows: one folder's entries (folders first, then the files its filters
// let through), the places beside them, and the texts of a save.
#include <QAbstractListModel>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

/// One entry of a folder, as the chooser lists it.
struct FolderEntry
{
    QString name;
    bool isFolder = false;
    qint64 size = 0;
    QDateTime modified;
};

/// The glob patterns of name filters ("GPX (*.gpx)" gives "*.gpx"); none lets every file through.
QStringList filterPatterns(const QStringList& nameFilters);
/// The entries of `folder` as the chooser lists them: no hidden ones, folders first, then the files that match
/// one of `patterns` (ignoring case), each group by name as the locale sorts it. Reads the disk.
QList<FolderEntry> readFolder(const QString& folder, const QStringList& patterns, bool* readable = nullptr);

/// "2.4 MB", "812 bytes".
QString sizeText(qint64 bytes);
/// When a file last changed, in the local time zone and the locale's short forms, to the minute: the time alone
/// for a change on the day of `now`, else the date and the time.
QString modifiedText(const QDateTime& modified, const QDateTime& now);

/// What stops a save under `name`: empty when it can go ahead, else a sentence for the person.
QString saveNameProblem(const QString& name);
/// `name` with `suffix` added when it has no suffix of its own ("Run" and "gpx" give "Run.gpx").
QString withDefaultSuffix(const QString& name, const QString& suffix);

/// One folder's entries for the chooser window, read off the GUI thread; a folder that changes before its
/// entries arrive drops them.
class FolderListing : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The folder on show (a local file URL).
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    /// The folder's name as the title shows it ("Documents", "Home" for the home folder).
    Q_PROPERTY(QString folderTitle READ folderTitle NOTIFY folderChanged)
    /// The folders from the home folder (or the root, outside it) down to this one: title and url.
    Q_PROPERTY(QVariantList pathComponents READ pathComponents NOTIFY folderChanged)
    Q_PROPERTY(QUrl parentFolder READ parentFolder NOTIFY folderChanged)
    Q_PROPERTY(bool hasParentFolder READ hasParentFolder NOTIFY folderChanged)
    /// The home folder and the standard ones in it that exist: title, symbol and url.
    Q_PROPERTY(QVariantList places READ places CONSTANT)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    /// Shown where the list is empty: why ("This folder is empty."), or nothing while entries show.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY entriesChanged)
    /// The filter in words under the list ("GPX files"), empty without a filter.
    Q_PROPERTY(QString filterText READ filterText NOTIFY nameFiltersChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, UrlRole, IsFolderRole, SymbolRole, SizeRole, DateRole, AccessibleRole };
    Q_ENUM(Role)

    explicit FolderListing(QObject* parent = nullptr);
    ~FolderListing() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QUrl folder() const { return folder_; }
    void setFolder(const QUrl& folder);
    QStringList nameFilters() const { return nameFilters_; }
    void setNameFilters(const QStringList& filters);
    QString folderTitle() const;
    QVariantList pathComponents() const;
    QUrl parentFolder() const;
    bool hasParentFolder() const { return parentFolder().isValid(); }
    QVariantList places() const;
    bool isLoading() const { return loading_; }
    QString emptyText() const;
    QString filterText() const;

    Q_INVOKABLE bool isFolderAt(int row) const;
    Q_INVOKABLE QString nameAt(int row) const;
    Q_INVOKABLE QUrl urlAt(int row) const;
    /// How much of `name` comes before its suffix: what a save selects for typing over ("Run" of "Run.gpx").
    Q_INVOKABLE static int stemLength(const QString& name);
    /// True when `folder` is the folder on show (a place's, for its highlight).
    Q_INVOKABLE bool isShowing(const QUrl& folder) const
    {
        return !folder_.isEmpty() && path() == QDir::cleanPath(folder.toLocalFile());
    }
    /// The row of the entry named `name`, or -1.
    Q_INVOKABLE int rowOf(const QString& name) const;
    /// The URL of `name` in the folder on show.
    Q_INVOKABLE QUrl fileUrl(const QString& name) const;
    /// True when the folder holds something of that name (what a save would replace).
    Q_INVOKABLE bool exists(const QString& name) const;
    /// Whether a save under `name` can go ahead ("" when it can), as `saveNameProblem`.
    Q_INVOKABLE static QString problemWithName(const QString& name) { return saveNameProblem(name); }
    Q_INVOKABLE static QString nameWithSuffix(const QString& name, const QString& suffix)
    {
        return withDefaultSuffix(name, suffix);
    }
    /// "“Run.gpx” already exists in ~/Documents. Replace it?"
    Q_INVOKABLE QString replaceQuestion(const QString& name) const;
    /// Reads the folder again.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void folderChanged();
    void nameFiltersChanged();
    void loadingChanged();
    void entriesChanged();

private:
    void setLoading(bool loading);
    QString path() const;

    QUrl folder_;
    QStringList nameFilters_;
    QList<FolderEntry> entries_;
    bool readable_ = true;
    bool loading_ = false;
    bool loaded_ = false;
    quint64 generation_ = 0;
};

} // namespace vexlo::ui
