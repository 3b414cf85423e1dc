#pragma once
// The search index as the desktop's own search reads it: GNOME Shell's search provider and KRunner's runner ask
// the same questions of one DesktopSearch, so both show the same hits in the same order.

#include "platform/searchindex/FtsSearchIndex.h"
#include "platform/searchindex/SearchableItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace vexlo::searchindex {

/// Where an opened result goes: to the app, through its link.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    /// Opens the app on `link`; false when the app could not be started.
    virtual bool openLink(const QString& link) = 0;
    /// Brings the app up where it was.
    virtual bool openApp() = 0;
};

/// Starts `PROGRAM [LINK]` on its own, without a shell: the running app takes the link from it.
class ProgramLinkOpener final : public LinkOpener
{
public:
    explicit ProgramLinkOpener(QString program) : program_(std::move(program)) {}
    /// `vexlo` beside this program when it is there, else `vexlo` on the PATH.
    static QString defaultProgram();
    bool openLink(const QString& link) override;
    bool openApp() override;

private:
    QString program_;
};

class DesktopSearch : public QObject
{
    Q_OBJECT

public:
    /// The most hits one search answers with.
    static constexpr int resultLimit = 20;
    /// The icon every result shows: the app's own.
    static QString iconName() { return QStringLiteral("vexlo"); }

    DesktopSearch(QString indexPath, LinkOpener& opener, QObject* parent = nullptr);
    ~DesktopSearch() override;

    /// The hits for the terms, as the desktop hands them (words, perhaps several in one).
    QList<SearchableItem> search(const QStringList& terms);
    /// The stored item a result key names.
    std::optional<SearchableItem> item(const QString& key);
    /// Opens the result in the app; false for a key that names no stored item or a link that is not the app's.
    bool activate(const QString& key);
    /// Opens the app itself (the search's "more results" in GNOME Shell).
    bool openApp();

Q_SIGNALS:
    /// Each call from the desktop, so that the program can end once it is left idle.
    void used();

private:
    FtsSearchIndex* index();

    QString indexPath_;
    LinkOpener& opener_;
    std::unique_ptr<FtsSearchIndex> index_;
};

/// org.gnome.Shell.SearchProvider2: result identifiers are result keys ("WorkoutEntity/<uuid>").
class GnomeSearchProvider : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    static QString objectPath() { return QStringLiteral("/com/korvanel/Vexlo/SearchProvider"); }

    explicit GnomeSearchProvider(DesktopSearch& search, QObject* parent = nullptr);

public Q_SLOTS:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    DesktopSearch& search_;
};

/// One match of org.kde.krunner1's Match: id, text, icon name, type, relevance, properties.
struct RemoteMatch
{
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};

/// One action of org.kde.krunner1's Actions: id, text, icon name.
struct RemoteAction
{
    QString id;
    QString text;
    QString iconName;
};

/// org.kde.krunner1: match ids are result keys, as GNOME Shell's identifiers are.
class KRunnerRunner : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    static QString objectPath() { return QStringLiteral("/com/korvanel/Vexlo/Runner"); }
    /// KRunner's PossibleMatch: our hits rank among the other runners' by relevance.
    static constexpr int possibleMatch = 30;

    explicit KRunnerRunner(DesktopSearch& search, QObject* parent = nullptr);

public Q_SLOTS:
    QList<vexlo::searchindex::RemoteAction> Actions();
    QList<vexlo::searchindex::RemoteMatch> Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);
    void Teardown();

private:
    DesktopSearch& search_;
};

/// The bus name both interfaces are offered under.
inline QString serviceName()
{
    return QStringLiteral("com.korvanel.Vexlo.SearchProvider");
}

/// Makes the types above known to Qt D-Bus; call once before exporting the objects.
void registerDBusTypes();

} // namespace vexlo::searchindex

Q_DECLARE_METATYPE(vexlo::searchindex::RemoteMatch)
Q_DECLARE_METATYPE(vexlo::searchindex::RemoteAction)
