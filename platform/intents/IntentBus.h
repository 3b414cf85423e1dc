#pragma once
// The app's intents on the session bus, so that desktop automation can list and run them as shortcuts do:
// service "app.vexlo.Vexlo", object "/app/vexlo/Vexlo/Intents", interface "app.vexlo.Vexlo.Intents".
#include "platform/intents/IntentRegistry.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace vexlo::intents {

class IntentBus : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.vexlo.Vexlo.Intents")
public:
    static constexpr const char* serviceName = "app.vexlo.Vexlo";
    static constexpr const char* objectPath = "/app/vexlo/Vexlo/Intents";
    static constexpr const char* interfaceName = "app.vexlo.Vexlo.Intents";
    /// The error name of a run that failed; its message is the user's text.
    static constexpr const char* failedError = "app.vexlo.Vexlo.Intents.Error.Failed";

    IntentBus(const IntentRegistry& registry, QString applicationName, QObject* parent = nullptr);
    ~IntentBus() override;

    /// Takes the service name and offers the object on `connection`. False (with a log line) when the bus is
    /// missing or another process holds the name; the app goes on without it.
    bool registerOn(QDBusConnection connection);

public Q_SLOTS:
    /// The shortcuts and intents as JSON text.
    void List(QString& json) const;
    /// Runs `name` with `arguments` (parameter name to text) and answers (dialog, value as JSON text,
    /// suggested file name, transfer bytes), or the error `failedError` with the user's message.
    void Perform(const QString& name, const QVariantMap& arguments, QString& dialog, QString& value, QString& fileName,
                 QByteArray& data);

private:
    const IntentRegistry& registry_;
    QString applicationName_;
    std::optional<QDBusConnection> connection_;
};

} // namespace vexlo::intents
