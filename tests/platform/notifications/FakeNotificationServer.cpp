/*
 * Plays the desktop's side of the notification protocol inside the test process, on a bus
 * connection of its own. After start() has claimed the name and exported the slots, incoming calls
 * are recorded in public lists for the tests to read. Simulated user input goes the other way, as
 * hand-built D-Bus signals that all leave through one helper.
 */
#include "tests/platform/notifications/FakeNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace vexlo::testing {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

FakeNotificationServer::FakeNotificationServer()
    : connection_(
          QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("vexlo-fake-notification-server")))
{
}

// Other QDBusConnection copies, such as the member itself, keep a connection open after
// disconnectFromBus, so the object and the name are given up explicitly first.
FakeNotificationServer::~FakeNotificationServer()
{
    connection_.unregisterObject(path);
    connection_.unregisterService(service);
    QDBusConnection::disconnectFromBus(QStringLiteral("vexlo-fake-notification-server"));
}

bool FakeNotificationServer::start()
{
    return connection_.isConnected() && connection_.registerService(service) &&
           connection_.registerObject(path, this, QDBusConnection::ExportAllSlots);
}

uint FakeNotificationServer::Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expire_timeout)
{
    // Ids start at 1 because 0 means "replaces nothing". A first call gets 1, a call replacing 1
    // gets 1 again, and the next new one gets 2.
    const uint id = replaces_id != 0 ? replaces_id : nextId_++;
    shown.append({id, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closedByClient.append(id);
    // Reason 3 is the protocol's code for a close requested by a call; a dismissal by the user is
    // 2.
    emitSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& spec_version)
{
    vendor = QStringLiteral("Vexlo tests");
    version = QStringLiteral("1");
    spec_version = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

void FakeNotificationServer::invokeAction(uint id, const QString& key)
{
    emitSignal(QStringLiteral("ActionInvoked"), {id, key});
    emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNotificationServer::dismiss(uint id)
{
    emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNotificationServer::emitSignal(const QString& name, const QVariantList& arguments)
{
    auto message = QDBusMessage::createSignal(path, service, name);
    message.setArguments(arguments);
    connection_.send(message);
}

} // namespace vexlo::testing
