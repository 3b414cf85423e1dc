#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vexlo::testing {

/// A freedesktop notification server of our own on the session bus (a private one under dbus-run-session):
/// it records what it is asked to show and can click an action or dismiss a notification as a user would.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    FakeNotificationServer();
    ~FakeNotificationServer() override;

    /// Takes the service name on a connection of its own; false without a session bus.
    bool start();

    QList<Shown> shown;
    QList<uint> closedByClient;

    /// Clicks the action `key` ("default" is the notification itself), then closes the notification.
    void invokeAction(uint id, const QString& key);
    /// The user swipes the notification away.
    void dismiss(uint id);

public Q_SLOTS:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& spec_version);

private:
    void emitSignal(const QString& name, const QVariantList& arguments);

    QDBusConnection connection_;
    uint nextId_ = 1;
};

} // namespace vexlo::testing
