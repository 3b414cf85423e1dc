/*
 * Lists one folder's entries for a file chooser as a Qt list model and works out the texts, paths
 * and name checks around them. A change of folder or filters ends in reload(), which reads the
 * disk on a named serial queue and hands the result back to the main thread, where the rows are
 * swapped in one model reset. A counter stamped on each read decides whether its result still
 * counts, so a slow read can't overwrite a later choice. Title, path and parent come from the
 * folder URL alone and need no finished read. The free functions hold no state, so the background
 * read can use them.
 */
#include "platform/ui/files/FolderListing.h"

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/ui/files/FileSaving.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace vexlo::ui {
namespace {

QString tr(const char* text, const char* comment)
{
    // The comment goes in as the disambiguation, which is part of the key a translation is looked
    // up by, so changing its wording affects the lookup too.
    return QCoreApplication::translate("FolderListing", text, comment);
}

QString localPath(const QUrl& url)
{
    // An empty result means "no folder" to the callers. Cleaning drops a trailing slash, so
    // "/home/ann/" equals the home path "/home/ann" in the comparisons below.
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

/// The name of a filter without its patterns: "GPX" of "GPX (*.gpx)".
QString filterName(const QString& nameFilter)
{
    // A parenthesis at position 0 leaves no name before it, so such a filter is shown whole.
    const qsizetype open = nameFilter.indexOf(QLatin1Char('('));
    return (open > 0 ? nameFilter.left(open) : nameFilter).trimmed();
}

} // namespace

QStringList filterPatterns(const QStringList& nameFilters)
{
    // Only the last group at the end of the text counts: "Maps (old) (*.gpx *.kml)" gives "*.gpx
    // *.kml".
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    QStringList patterns;
    for (const QString& nameFilter : nameFilters) {
        const QRegularExpressionMatch match = inParentheses.match(nameFilter);
        // A filter without parentheses, such as a bare "*.gpx", is taken as the patterns
        // themselves.
        const QString globs = match.hasMatch() ? match.captured(1) : nameFilter;
        for (const QString& glob : globs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!patterns.contains(glob, Qt::CaseInsensitive))
                patterns.append(glob);
        }
    }
    return patterns;
}

QList<FolderEntry> readFolder(const QString& folder, const QStringList& patterns, bool* readable)
{
    const QFileInfo info(folder);
    // Listing a directory takes read permission, and reaching the size and date of what is in it
    // takes execute permission, so both are asked for.
    const bool canRead = info.isDir() && info.isReadable() && info.isExecutable();
    if (readable)
        *readable = canRead;
    if (!canRead)
        return {};
    // The converted wildcards are anchored at both ends: "*.gpx" matches "Run.GPX" but not
    // "Run.gpx.bak".
    QList<QRegularExpression> matchers;
    for (const QString& pattern : patterns)
        matchers.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption));
    QList<FolderEntry> folders;
    QList<FolderEntry> files;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry.isHidden())
            continue;
        // Folders skip the patterns, so the person can still walk through them to a file that
        // matches. A link to a folder counts as a folder here, since isDir() follows links.
        if (entry.isDir()) {
            folders.append({entry.fileName(), true, 0, entry.lastModified()});
            continue;
        }
        if (!entry.isFile())
            continue; // sockets, devices: nothing to open or replace
        const bool matches = matchers.isEmpty() || std::any_of(matchers.cbegin(), matchers.cend(), [&](const auto& m) {
                                 return m.match(entry.fileName()).hasMatch();
                             });
        if (matches)
            files.append({entry.fileName(), false, entry.size(), entry.lastModified()});
    }
    // Numeric mode compares runs of digits as numbers, which puts "Run 2" before "Run 10".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const auto byName = [&collator](const FolderEntry& a, const FolderEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    return folders + files;
}

QString sizeText(qint64 bytes)
{
    // SI units step by 1000, not 1024: 2,400,000 bytes read "2.4 MB" in an English locale.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString modifiedText(const QDateTime& modified, const QDateTime& now)
{
    if (!modified.isValid())
        return {};
    const QLocale locale;
    // Both moments are turned into local time before their dates are compared. The test is on the
    // calendar day, not on 24 hours: at 00:10 a change made at 23:50 already shows its date.
    const QDateTime local = modified.toLocalTime();
    // To the minute: seconds are noise in a list of files.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds: "HH:mm:ss" becomes "HH:mm", and "H.mm.ss" becomes
    // "H.mm".
    timeFormat.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    QString time = locale.toString(local.time(), timeFormat);
    if (local.date() == now.toLocalTime().date())
        return time;
    //: File chooser: the date and time of a file's last change, not today; %1 is the date, %2 the time
    return tr("%1, %2", "File chooser: the date and time of a file's last change; %1 date, %2 time")
        .arg(locale.toString(local.date(), QLocale::ShortFormat), time);
}

QString saveNameProblem(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        //: File chooser: the name field of a save is empty
        return tr("Enter a name for the file.", "File chooser: the name field of a save is empty");
    // A slash would turn the name into a path: "a/b.gpx" means a file in a folder "a" below the
    // one on show.
    if (name.contains(QLatin1Char('/')))
        //: File chooser: a file name may not hold a slash
        return tr("A name can't contain “/”.", "File chooser: a file name may not hold a slash");
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        //: File chooser: "." and ".." name folders, not files
        return tr("Choose another name.", "File chooser: \".\" and \"..\" name folders, not files");
    return {};
}

QString withDefaultSuffix(const QString& name, const QString& suffix)
{
    // Whatever follows the last dot counts as a suffix, so "Run.v2" stays as it is and gets no
    // "gpx". `suffix` comes without its dot.
    if (suffix.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + suffix;
}

FolderListing::FolderListing(QObject* parent) : QAbstractListModel(parent) {}

FolderListing::~FolderListing() = default;

int FolderListing::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is one of the rows, and rows have no children.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant FolderListing::data(const QModelIndex& index, int role) const
{
    // Turns away indexes of another model, rows out of range and indexes with a parent, so at()
    // below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderEntry& entry = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return entry.name;
    case UrlRole:
        return fileUrl(entry.name);
    case IsFolderRole:
        return entry.isFolder;
    case SymbolRole:
        return entry.isFolder ? QStringLiteral("folder.fill") : QStringLiteral("doc");
    case SizeRole:
        return entry.isFolder ? QString() : sizeText(entry.size);
    case DateRole:
        // Worked out against the clock whenever a view asks, so the same entry reads as a time
        // today and with its date tomorrow.
        return modifiedText(entry.modified, Clock::now());
    // The texts go in through a single arg() call, so a file named "%2.gpx" keeps its name instead
    // of having the size put into it.
    case AccessibleRole:
        if (entry.isFolder)
            //: File chooser: how assistive technology reads a folder's row; %1 is its name
            return tr("%1, folder", "File chooser: a folder's row; %1 is its name").arg(entry.name);
        //: File chooser: how assistive technology reads a file's row; %1 name, %2 size, %3 date of its last change
        return tr("%1, %2, changed %3", "File chooser: a file's row; %1 name, %2 size, %3 date of its last change")
            .arg(entry.name, sizeText(entry.size), modifiedText(entry.modified, Clock::now()));
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListing::roleNames() const
{
    // Delegates reach the data by these names, so a rename here has to be matched in the QML that
    // uses them.
    return {{NameRole, "name"}, {UrlRole, "url"},       {IsFolderRole, "isFolder"},        {SymbolRole, "symbol"},
            {SizeRole, "size"}, {DateRole, "modified"}, {AccessibleRole, "accessibleText"}};
}

QString FolderListing::path() const
{
    return localPath(folder_);
}

void FolderListing::setFolder(const QUrl& folder)
{
    // Setting the same folder again doesn't read it again; reload() is there for that.
    if (folder_ == folder)
        return;
    folder_ = folder;
    Q_EMIT folderChanged();
    reload();
}

void FolderListing::setNameFilters(const QStringList& filters)
{
    if (nameFilters_ == filters)
        return;
    nameFilters_ = filters;
    Q_EMIT nameFiltersChanged();
    // The patterns are applied while reading and entries_ keeps only what passed, so a wider
    // filter can't be met from the rows at hand.
    reload();
}

void FolderListing::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    Q_EMIT loadingChanged();
}

void FolderListing::reload()
{
    // Setting folder A and then B gives their reads the numbers 1 and 2. When A's result arrives,
    // 1 is no longer current and it is dropped, and loading stays on until B's comes in.
    const quint64 generation = ++generation_;
    // Folder and patterns are copied here, so the read on the queue doesn't touch the model's
    // members.
    const QString folder = path();
    const QStringList patterns = filterPatterns(nameFilters_);
    setLoading(true);
    // The model may be destroyed while the read runs. The pointer is only carried through the
    // queue and tested back on the main thread.
    QPointer<FolderListing> self(this);
    // A folder on a slow or network disk must not hold the window still.
    SerialQueue::named(QStringLiteral("ui.folderListing")).async([self, generation, folder, patterns] {
        // Stays false when there is no local folder to read, and emptyText() then says that the
        // folder can't be opened.
        bool readable = false;
        QList<FolderEntry> entries = folder.isEmpty() ? QList<FolderEntry>() : readFolder(folder, patterns, &readable);
        MainThread::dispatch([self, generation, readable, entries = std::move(entries)] {
            if (!self || generation != self->generation_)
                return; // another folder was chosen meanwhile
            // Views must drop their old indexes before the rows change, so the entries are
            // replaced between the begin and end of a reset.
            self->beginResetModel();
            self->entries_ = entries;
            self->readable_ = readable;
            self->loaded_ = true;
            self->endResetModel();
            // Sent after the state is complete, because emptyText() is read again on this signal.
            // Loading ends last, when the new rows are already in place.
            Q_EMIT self->entriesChanged();
            self->setLoading(false);
        });
    });
}

QString FolderListing::folderTitle() const
{
    const QString folder = path();
    if (folder.isEmpty())
        return {};
    if (folder == QDir::homePath())
        //: File chooser: the home folder's name
        return tr("Home", "File chooser: the home folder's name");
    // The root "/" has no file name and is shown by its path.
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? folder : name;
}

QVariantList FolderListing::pathComponents() const
{
    const QString folder = path();
    if (folder.isEmpty())
        return {};
    const QString home = QDir::homePath();
    QString base = QStringLiteral("/");
    QVariantList components;
    // The added slash keeps "/home/anna" from passing for a folder inside "/home/ann".
    if (folder == home || folder.startsWith(home + QLatin1Char('/'))) {
        base = home;
        components.append(QVariantMap{{QStringLiteral("title"), tr("Home", "File chooser: the home folder's name")},
                                      {QStringLiteral("url"), QUrl::fromLocalFile(home)}});
    } else {
        components.append(QVariantMap{{QStringLiteral("title"), QStringLiteral("/")},
                                      {QStringLiteral("url"), QUrl::fromLocalFile(base)}});
    }
    QString walked = base;
    // With the home folder "/home/ann", "/home/ann/Maps/Old" leaves "/Maps/Old" and gives Home,
    // Maps, Old, each with the URL walked so far. The home folder itself leaves no parts and gives
    // Home alone.
    for (const QString& part : folder.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked = QDir(walked).filePath(part);
        components.append(
            QVariantMap{{QStringLiteral("title"), part}, {QStringLiteral("url"), QUrl::fromLocalFile(walked)}});
    }
    return components;
}

QUrl FolderListing::parentFolder() const
{
    const QString folder = path();
    // The invalid URL is also what makes hasParentFolder() false at the root.
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return {};
    return QUrl::fromLocalFile(QFileInfo(folder).absolutePath());
}

QVariantList FolderListing::places() const
{
    struct Place
    {
        QStandardPaths::StandardLocation location;
        const char* title;
        const char* symbol;
    };
    // Home stands first on purpose for the duplicate check below: a standard folder that falls
    // back to the home folder is then the one left out. The titles are only marked for translation
    // here and translated when the list is built.
    const Place standard[] = {
        //: File chooser: a place in its side bar
        {QStandardPaths::HomeLocation, QT_TRANSLATE_NOOP("FolderListing", "Home"), "house.fill"},
        //: File chooser: a place in its side bar
        {QStandardPaths::DesktopLocation, QT_TRANSLATE_NOOP("FolderListing", "Desktop"), "desktopcomputer"},
        //: File chooser: a place in its side bar
        {QStandardPaths::DocumentsLocation, QT_TRANSLATE_NOOP("FolderListing", "Documents"), "doc.text"},
        //: File chooser: a place in its side bar
        {QStandardPaths::DownloadLocation, QT_TRANSLATE_NOOP("FolderListing", "Downloads"), "arrow.down.circle"},
        //: File chooser: a place in its side bar
        {QStandardPaths::PicturesLocation, QT_TRANSLATE_NOOP("FolderListing", "Pictures"), "photo"},
    };
    const QString home = QDir::homePath();
    QVariantList places;
    QStringList seen;
    for (const Place& place : standard) {
        const QString folder = place.location == QStandardPaths::HomeLocation
                                   ? home
                                   : QDir::cleanPath(QStandardPaths::writableLocation(place.location));
        // XDG leaves an unset folder at the home folder; a folder that is not there is no place to go.
        if (folder.isEmpty() || seen.contains(folder) || !QFileInfo(folder).isDir())
            continue;
        seen.append(folder);
        places.append(QVariantMap{{QStringLiteral("title"), QCoreApplication::translate("FolderListing", place.title)},
                                  {QStringLiteral("symbol"), QString::fromLatin1(place.symbol)},
                                  {QStringLiteral("url"), QUrl::fromLocalFile(folder)}});
    }
    return places;
}

QString FolderListing::emptyText() const
{
    // Nothing is said before the first read has finished, so a folder still being read isn't
    // called empty.
    if (!loaded_ || !entries_.isEmpty())
        return {};
    // Asked before the filters, since an unreadable folder also leaves the list empty.
    if (!readable_)
        //: File chooser: the folder cannot be read (no such folder, or no permission)
        return tr("Vexlo can't open this folder.", "File chooser: the folder cannot be read");
    if (!filterPatterns(nameFilters_).isEmpty())
        //: File chooser: the folder holds no folder and no file the chooser offers
        return tr("Nothing here to choose.", "File chooser: the folder holds nothing the chooser offers");
    //: File chooser: the folder holds nothing
    return tr("This folder is empty.", "File chooser: the folder holds nothing");
}

QString FolderListing::filterText() const
{
    // "GPX files (*.gpx)" and "KML files (*.kml)" give "GPX files, KML files".
    QStringList names;
    for (const QString& nameFilter : nameFilters_) {
        const QString name = filterName(nameFilter);
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

bool FolderListing::isFolderAt(int row) const
{
    // Any row outside the list is answered too, such as the -1 that rowOf() gives for a name it
    // can't find.
    return row >= 0 && row < entries_.size() && entries_[row].isFolder;
}

QString FolderListing::nameAt(int row) const
{
    return row >= 0 && row < entries_.size() ? entries_[row].name : QString();
}

QUrl FolderListing::urlAt(int row) const
{
    return row >= 0 && row < entries_.size() ? fileUrl(entries_[row].name) : QUrl();
}

int FolderListing::stemLength(const QString& name)
{
    // "Run.tar.gz" gives 7, up to the last dot. A name whose only dot comes first, like ".gpx",
    // has no stem before it and counts whole, as does one without a dot.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return int(dot > 0 ? dot : name.size());
}

int FolderListing::rowOf(const QString& name) const
{
    // Compares exactly, case included, and knows only the listed entries: a hidden or filtered-out
    // file gives -1.
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name)
            return int(i);
    }
    return -1;
}

QUrl FolderListing::fileUrl(const QString& name) const
{
    const QString folder = path();
    // fromLocalFile() escapes characters such as "#", which would otherwise start a fragment and
    // cut the name short.
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(folder).filePath(name));
}

bool FolderListing::exists(const QString& name) const
{
    const QString folder = path();
    // Asks the disk rather than entries_, so a save also learns of files that the filters keep out
    // of the list.
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(name));
}

QString FolderListing::replaceQuestion(const QString& name) const
{
    //: File chooser: asked before a save replaces a file. %1 is the file's name, %2 its folder
    return tr("“%1” already exists in %2. Replace it?",
              "File chooser: asked before a save replaces a file. %1 is the file's name, %2 its folder")
        .arg(name, displayPath(path()));
}

} // namespace vexlo::ui
