#pragma once
// A session bus of the test's own: a dbus-daemon it starts, as dbus-run-session would, ended with the object.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vexlo::test {

class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000))
            return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(2000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    /// Empty when the daemon did not start.
    const QString& address() const { return address_; }
    /// A connection to the bus under `name`: one for the code under test, another for a service the test plays.
    QDBusConnection connection(const QString& name)
    {
        if (!names_.contains(name))
            names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace vexlo::test
