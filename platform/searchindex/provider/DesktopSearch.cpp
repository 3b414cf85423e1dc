/*
 * Answers searches from GNOME Shell and KRunner out of the index the app has written. Both
 * adapters turn their calls into calls on a DesktopSearch, which reads the index and reshapes
 * nothing itself. A result leaves as a key of type and identifier, and that key comes back for its
 * details or to open it, so each step looks the item up again instead of remembering an earlier
 * search. Activation hands the stored link to the opener. registerDBusTypes has to run before
 * KRunner's matches and actions can cross the bus.
 */
#include "platform/searchindex/provider/DesktopSearch.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QFileInfo>
#include <QProcess>

#include <utility>

namespace vexlo::searchindex {

namespace {

const QString logTag = QStringLiteral("SearchProvider");

/// Only the app's own links are handed on: whatever the index holds, opening a result never runs anything else.
bool isAppLink(const QString& link)
{
    // The comparison is case-sensitive and takes the colon in, so an empty link or another scheme
    // that merely begins alike is refused.
    return link.startsWith(QLatin1String("vexlo:"));
}

} // namespace

QString ProgramLinkOpener::defaultProgram()
{
    // The program next to the running one wins, so both come from the same installation; otherwise
    // the bare name leaves the lookup to the system's search path.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/vexlo");
    return QFileInfo(beside).isExecutable() ? beside : QStringLiteral("vexlo");
}

bool ProgramLinkOpener::openLink(const QString& link)
{
    // The link travels as one argument without a shell, so blanks or quotes in it are not
    // interpreted. True means only that the process started.
    return QProcess::startDetached(program_, {link});
}

bool ProgramLinkOpener::openApp()
{
    return QProcess::startDetached(program_, {});
}

DesktopSearch::DesktopSearch(QString indexPath, LinkOpener& opener, QObject* parent)
    : QObject(parent), indexPath_(std::move(indexPath)), opener_(opener)
{
}

DesktopSearch::~DesktopSearch() = default;

// The pointer stays owned by this object, and a later call replaces the index if it is not open,
// so callers use it at once and do not keep it. Null means there is no readable index yet.
FtsSearchIndex* DesktopSearch::index()
{
    // Opened at the first question and kept; until the app has written an index, each question tries again.
    if (!index_ || !index_->isOpen())
        index_ = std::make_unique<FtsSearchIndex>(indexPath_, FtsSearchIndex::Access::read);
    return index_->isOpen() ? index_.get() : nullptr;
}

QList<SearchableItem> DesktopSearch::search(const QStringList& terms)
{
    Q_EMIT used();
    FtsSearchIndex* const open = index();
    // A missing index is an ordinary state before the app's first run and gives an empty result
    // without a log line, unlike a failed read below.
    if (!open)
        return {};
    QString error;
    // The joined terms are cut into words again by the index: "long-run" and "easy" become three
    // words, all required. Terms without a word give an empty list, not an error.
    const auto found = open->search(terms.join(QLatin1Char(' ')), resultLimit, &error);
    if (!found) {
        Log::line(logTag, QStringLiteral("search failed: %1").arg(error));
        return {};
    }
    return *found;
}

std::optional<SearchableItem> DesktopSearch::item(const QString& key)
{
    Q_EMIT used();
    const auto parts = parseResultKey(key);
    // A malformed key never opens the index, and a non-null index implies that the parts below
    // exist.
    FtsSearchIndex* const open = parts ? index() : nullptr;
    if (!open)
        return std::nullopt;
    return open->item(parts->entityType, parts->identifier);
}

// The link comes from the stored item, never from the caller. False covers an unknown key, a link
// that is not the app's, and a program that did not start.
bool DesktopSearch::activate(const QString& key)
{
    const auto found = item(key);
    if (!found || !isAppLink(found->link))
        return false;
    if (!opener_.openLink(found->link)) {
        Log::line(logTag, QStringLiteral("could not start Vexlo"));
        return false;
    }
    return true;
}

bool DesktopSearch::openApp()
{
    Q_EMIT used();
    return opener_.openApp();
}

// GNOME Shell ------------------------------------------------------------------------------------------------------

namespace {

QStringList keysOf(const QList<SearchableItem>& items)
{
    QStringList keys;
    keys.reserve(items.size());
    for (const auto& item : items)
        keys.append(resultKey(item));
    return keys;
}

} // namespace

GnomeSearchProvider::GnomeSearchProvider(DesktopSearch& search, QObject* parent) : QObject(parent), search_(search) {}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms)
{
    return keysOf(search_.search(terms));
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms)
{
    // The narrower terms are searched afresh: the index answers at once, and the previous list may be cut short.
    Q_UNUSED(previousResults)
    return keysOf(search_.search(terms));
}

// An item deleted since the search is skipped, so the answer can be shorter than the request; the
// id in each entry tells which result it describes.
QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers)
{
    QList<QVariantMap> metas;
    for (const auto& identifier : identifiers) {
        const auto item = search_.item(identifier);
        if (!item)
            continue;
        metas.append({{QStringLiteral("id"), identifier},
                      {QStringLiteral("name"), item->title},
                      {QStringLiteral("description"), item->subtitle},
                      {QStringLiteral("gicon"), DesktopSearch::iconName()}});
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp)
{
    Q_UNUSED(terms)
    Q_UNUSED(timestamp)
    search_.activate(identifier);
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp)
{
    Q_UNUSED(terms)
    Q_UNUSED(timestamp)
    search_.openApp();
}

// KRunner ----------------------------------------------------------------------------------------------------------

KRunnerRunner::KRunnerRunner(DesktopSearch& search, QObject* parent) : QObject(parent), search_(search) {}

QList<RemoteAction> KRunnerRunner::Actions()
{
    return {};
}

QList<RemoteMatch> KRunnerRunner::Match(const QString& query)
{
    const QList<SearchableItem> items = search_.search({query});
    QList<RemoteMatch> matches;
    matches.reserve(items.size());
    // The search returns at most resultLimit items, so relevance runs from 1.0 for the first down
    // to just above 0.5; the item halfway to the limit gets 0.75.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // Relevance falls with the index's order, so KRunner keeps it.
        const double relevance = 1.0 - static_cast<double>(i) / (2.0 * DesktopSearch::resultLimit);
        matches.append({resultKey(item),
                        item.title,
                        DesktopSearch::iconName(),
                        possibleMatch,
                        relevance,
                        {{QStringLiteral("subtext"), item.subtitle},
                         {QStringLiteral("category"), QStringLiteral("Vexlo")},
                         {QStringLiteral("actions"), QStringList()}}});
    }
    return matches;
}

void KRunnerRunner::Run(const QString& matchId, const QString& actionId)
{
    Q_UNUSED(actionId)
    search_.activate(matchId);
}

void KRunnerRunner::Teardown() {}

// D-Bus types ------------------------------------------------------------------------------------------------------

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match)
{
    // The order of the fields is the wire format: the reading operator below must take them in the
    // same order.
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

// Lists are registered apart from their elements, since Qt treats each as a type of its own.
void registerDBusTypes()
{
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<QList<RemoteMatch>>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<QList<RemoteAction>>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

} // namespace vexlo::searchindex
