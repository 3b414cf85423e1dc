/*
 * Puts the intent registry on D-Bus and carries calls to it and outcomes back. registerOn offers
 * the object and takes the service name, then keeps the connection, which the destructor needs to
 * undo both. Perform turns the bus arguments into a request of plain strings, announces a delayed
 * reply and lets the registry's completion send it, which may happen before Perform returns or
 * later.
 */
#include "platform/intents/IntentBus.h"

#include "platform/core/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonDocument>
#include <QPointer>

namespace vexlo::intents {

namespace {
const QString logTag = QStringLiteral("IntentBus");
}

IntentBus::IntentBus(const IntentRegistry& registry, QString applicationName, QObject* parent)
    : QObject(parent), registry_(registry), applicationName_(std::move(applicationName))
{
}

IntentBus::~IntentBus()
{
    // connection_ is set only after both registrations have succeeded, so an empty one means there
    // is nothing to take back.
    if (connection_) {
        connection_->unregisterObject(QString::fromLatin1(objectPath));
        connection_->unregisterService(QString::fromLatin1(serviceName));
    }
}

bool IntentBus::registerOn(QDBusConnection connection)
{
    if (!connection.isConnected()) {
        Log::line(logTag, QStringLiteral("no session bus: the intents are not offered there"));
        return false;
    }
    // The object goes up before the name is taken, so a client that sees the name appear already
    // finds the object.
    if (!connection.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots)) {
        Log::line(logTag, QStringLiteral("cannot offer %1: %2")
                              .arg(QString::fromLatin1(objectPath), connection.lastError().message()));
        return false;
    }
    if (!connection.registerService(QString::fromLatin1(serviceName))) {
        Log::line(logTag, QStringLiteral("cannot take the name %1 (another Vexlo holds it?): %2")
                              .arg(QString::fromLatin1(serviceName), connection.lastError().message()));
        // Without this a failed call would leave the object exported on the caller's connection.
        connection.unregisterObject(QString::fromLatin1(objectPath));
        return false;
    }
    connection_ = connection;
    return true;
}

void IntentBus::List(QString& json) const
{
    json = QString::fromUtf8(QJsonDocument(registry_.listJson(applicationName_)).toJson(QJsonDocument::Compact));
}

// The out arguments are answered later, in the delayed reply.
void IntentBus::Perform(const QString& name, const QVariantMap& arguments, QString& /*dialog*/, QString& /*value*/,
                        QString& /*fileName*/, QByteArray& /*data*/)
{
    IntentRequest request{name, {}};
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        QVariant argument = it.value();
        // Map values can arrive wrapped in a QDBusVariant, which has to be opened before the type
        // check below sees the real type.
        if (argument.canConvert<QDBusVariant>())
            argument = argument.value<QDBusVariant>().variant();
        // Other types are refused, not converted: a number 5 fails where the text "5" passes. This
        // error goes out before the reply is marked as delayed.
        if (argument.typeId() != QMetaType::QString) {
            sendErrorReply(QString::fromLatin1(failedError),
                           QStringLiteral("The value of \u201c%1\u201d must be a string.").arg(it.key()));
            return;
        }
        request.arguments.insert(it.key(), argument.toString());
    }
    // The answer may come later (a picture is drawn, a workout looked up): the reply goes out when it does.
    setDelayedReply(true);
    // QDBusContext describes the call only while the slot runs, so the completion gets its own
    // copies of message and connection.
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    registry_.perform(request, [call, bus](const IntentOutcome& outcome) mutable {
        if (!outcome.succeeded()) {
            bus.send(call.createErrorReply(QString::fromLatin1(failedError), outcome.error));
            return;
        }
        // The value 42 is written as [42], and dropping the first and last character leaves 42. A
        // text keeps its quotes.
        const QString valueText = QString::fromUtf8(
            QJsonDocument::fromVariant(QVariantList{outcome.value.toVariant()}).toJson(QJsonDocument::Compact));
        // The value travels as JSON text: the one element of a list, so that a plain number or text parses too.
        QDBusMessage reply =
            call.createReply(QVariantList{outcome.dialog, valueText.mid(1, valueText.size() - 2),
                                          outcome.transfer ? outcome.transfer->suggestedFileName : QString(),
                                          outcome.transfer ? outcome.transfer->data : QByteArray()});
        bus.send(reply);
    });
}

} // namespace vexlo::intents
