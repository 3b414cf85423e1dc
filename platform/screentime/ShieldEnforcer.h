#pragma once
// Keeping a shielded application's windows covered on the desktop: the active window is followed (on X11 through
// the window manager's _NET_ACTIVE_WINDOW and the window's WM_CLASS), matched to the lockable applications, and
// while the named store shields it the shield covers it; it goes when the store lifts the shield (the goal is
// walked, the lock is off) or another window becomes active.
#include "platform/screentime/ScreenTime.h"

#include <QObject>
#include <QProcess>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo::screentime {

/// A top-level window as the window manager reports it.
struct ActiveWindow
{
    quint32 id = 0;
    /// WM_CLASS: the instance name and the class name.
    QString instanceName;
    QString className;
    /// On the screen, frame excluded.
    QRect geometry;
    bool operator==(const ActiveWindow&) const = default;
};

/// The active window of an X11 session.
class X11ActiveWindows : public QObject
{
    Q_OBJECT
public:
    /// Follows the active window of the X display `display` (the session's when empty); none where there is no X11
    /// display to connect to.
    static std::unique_ptr<X11ActiveWindows> open(const QByteArray& display = {});
    ~X11ActiveWindows() override;

    /// The active window now; an id of 0 when none is.
    ActiveWindow current() const;

Q_SIGNALS:
    void activeWindowChanged(const vexlo::screentime::ActiveWindow& window);

private:
    struct Connection;
    explicit X11ActiveWindows(std::unique_ptr<Connection> connection);
    void readEvents();

    std::unique_ptr<Connection> connection_;
    ActiveWindow last_;
};

/// Puts the shield over a window and takes it away.
class ShieldCover
{
public:
    virtual ~ShieldCover() = default;
    virtual void cover(const LockableApplication& application, const QRect& geometry) = 0;
    virtual void uncover() = 0;
};

/// The shield host (`vexlo-shield`) started over the window, frameless and on top, and ended to uncover.
class ShieldHostCover final : public ShieldCover
{
public:
    /// `program` is the shield host's path.
    explicit ShieldHostCover(QString program);
    ~ShieldHostCover() override;
    void cover(const LockableApplication& application, const QRect& geometry) override;
    void uncover() override;
    /// The shield host beside the running program, or in the build tree's shield directory, else on PATH.
    static QString findProgram();

private:
    QString program_;
    std::unique_ptr<QProcess> process_;
};

class ShieldEnforcer : public QObject
{
    Q_OBJECT
public:
    /// `applications` lists what can be locked (read again on `refresh`).
    ShieldEnforcer(const ManagedSettingsStore& store, std::function<QList<LockableApplication>()> applications,
                   ShieldCover& cover, QObject* parent = nullptr);

    /// The window that is active now.
    void activeWindowChanged(const ActiveWindow& window);
    /// The store's shields changed: cover or uncover the active window accordingly.
    void refresh();
    /// The application of the window being covered, or none.
    std::optional<LockableApplication> covered() const { return covered_; }

private:
    /// The shielded application that owns the window, if any.
    std::optional<LockableApplication> shieldedOwner(const ActiveWindow& window) const;
    void apply();

    const ManagedSettingsStore& store_;
    std::function<QList<LockableApplication>()> applicationsSource_;
    QList<LockableApplication> applications_;
    ShieldCover& cover_;
    ActiveWindow active_;
    std::optional<LockableApplication> covered_;
    quint32 coveredWindow_ = 0;
};

} // namespace vexlo::screentime

Q_DECLARE_METATYPE(vexlo::screentime::ActiveWindow)
