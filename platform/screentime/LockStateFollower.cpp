/*
 * Keeps one LockState in step with the JSON stores of a directory and two switches in the settings
 * suite. Watcher signals, a changed switch and a repeating timer all lead to reread, which renews
 * the watch, reads everything afresh and emits stateChanged when the result differs from the state
 * held.
 */
#include "platform/screentime/LockStateFollower.h"

#include "platform/defaults/DefaultsSuite.h"

#include <QDir>
#include <QFileInfo>

namespace vexlo::screentime {

namespace {

/// The directory itself once it exists, else the nearest one above it that does: its coming is seen there.
QString existingDirectoryFor(const QString& directory)
{
    QFileInfo info(directory);
    while (!info.isDir()) {
        const QString parent = info.absolutePath();
        // The root is its own parent, so the climb ends here with an empty path instead of
        // looping.
        if (parent == info.absoluteFilePath())
            return {};
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

} // namespace

LockStateFollower::LockStateFollower(QString storeDirectory, DefaultsSuite& settings, QObject* parent)
    : QObject(parent), storeDirectory_(std::move(storeDirectory)), settings_(settings), safetyNet_(this, [this] {
          settings_.refresh();
          reread();
      })
{
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LockStateFollower::reread);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LockStateFollower::reread);
    connect(&settings_, &DefaultsSuite::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(enabledKey) || key == QLatin1String(unlockedTodayKey))
            reread();
    });
    // The watch is set before the first read, so a change between the two can still bring a
    // signal.
    watch();
    state_ = read();
    safetyNet_.startRepeating(safetyInterval);
}

void LockStateFollower::reread()
{
    // A store written anew is a new file: the watch moves to it.
    watch();
    const LockState state = read();
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged();
}

void LockStateFollower::watch()
{
    QStringList wanted;
    // If only /a exists of /a/b/stores, /a is watched; creating b there triggers reread, which
    // moves the watch down to /a/b.
    const QString directory = existingDirectoryFor(storeDirectory_);
    if (!directory.isEmpty())
        wanted.append(directory);
    const QFileInfoList stores = QDir(storeDirectory_).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& store : stores)
        wanted.append(store.absoluteFilePath());
    QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& path : std::as_const(watched)) {
        if (!wanted.contains(path))
            gone.append(path);
    }
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

LockState LockStateFollower::read() const
{
    LockState state;
    const QFileInfoList stores = QDir(storeDirectory_).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& file : stores) {
        // Only the last suffix is dropped: "a.b.json" gives the name "a.b", and path() adds
        // ".json" back.
        const ManagedSettingsStore store(storeDirectory_, file.completeBaseName());
        // Shields add up over the stores. One that sets none adds an empty set, so it cannot lift
        // another store's shields.
        state.applications.unite(store.shieldedApplications().value_or(QSet<QString>()));
        state.categories.unite(store.shieldedCategories().value_or(QSet<QString>()));
    }
    state.enabled = settings_.boolValue(QLatin1String(enabledKey));
    state.unlockedToday = settings_.boolValue(QLatin1String(unlockedTodayKey));
    return state;
}

} // namespace vexlo::screentime
