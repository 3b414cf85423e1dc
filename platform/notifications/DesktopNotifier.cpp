/*
 * Sends the calls to the freedesktop notification service over the session bus and keeps no state
 * of its own. Showing a notification is asynchronous and reports back through a callback, closing
 * one sends without waiting, and only flush blocks the caller.
 */
#include "platform/notifications/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vexlo::notifications::DesktopNotifier {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

bool available()
{
    return QDBusConnection::sessionBus().isConnected();
}

void notify(QObject* context, const Notification& notification, quint32 replacesId,
            std::function<void(quint32 id, const QString& error)> shown)
{
    auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The service reads the arguments by position and D-Bus type, so their order and types, such
    // as the quint32 id and the int timeout, have to stay as they are.
    call << notification.applicationName << replacesId << notification.iconName << notification.summary
         << notification.body << notification.actions << notification.hints << notification.expireTimeout;
    // The watcher is a child of context: if context is destroyed first, the watcher goes with it
    // and shown does not run.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [shown = std::move(shown)](QDBusPendingCallWatcher* w) {
                         // Deleted later because the watcher is still emitting its signal here,
                         // and before the early return so that it also happens without a callback.
                         w->deleteLater();
                         QDBusPendingReply<uint> reply = *w;
                         if (!shown)
                             return;
                         if (reply.isError())
                             shown(0, reply.error().message());
                         else
                             shown(reply.value(), QString());
                     });
}

void close(quint32 id)
{
    auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

void flush()
{
    // The bus itself answers, and a connection sends in order: once the answer is in, the earlier calls are out.
    const auto ping =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    // Waits 1000 ms at most. The result is not read, so a bus that stays silent only ends the
    // wait.
    QDBusConnection::sessionBus().call(ping, QDBus::Block, 1000);
}

} // namespace vexlo::notifications::DesktopNotifier
