#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace vexlo::notifications {

/// The calls to the freedesktop notification service on the session bus, shared by everything that shows a
/// desktop notification: show one (or replace one in place) and close one.
namespace DesktopNotifier {

struct Notification
{
    QString applicationName;
    QString iconName;
    QString summary;
    QString body;
    /// Action keys and their titles, alternating.
    QStringList actions;
    QVariantMap hints;
    /// Milliseconds; -1 lets the service choose, 0 keeps it until it is closed.
    int expireTimeout = -1;
};

/// True when a session bus is there to talk to.
bool available();

/// Shows `notification`, in place of the one the service knows as `replacesId` when that is not 0. `shown` runs
/// on `context`'s thread (unless `context` is gone) with the service's id, or 0 and the error text when the
/// service refused it.
void notify(QObject* context, const Notification& notification, quint32 replacesId,
            std::function<void(quint32 id, const QString& error)> shown);

/// Takes the notification the service knows as `id` off the screen; no answer is awaited.
void close(quint32 id);

/// Returns once every call made so far has left for the bus (for a process about to end, whose queued calls
/// might otherwise never leave).
void flush();

} // namespace DesktopNotifier
} // namespace vexlo::notifications
