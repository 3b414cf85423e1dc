/*
 * Collects QML faults by standing in as Qt's process-wide message handler. Qt calls the static
 * handle(), which finds the live object through the atomic `installed`, keeps the message if
 * isQmlFault() accepts it, and passes every message on to the previous handler. Readers address
 * the kept list by position; it only grows, so a position from count() stays valid.
 */
#include "platform/core/QmlWarningLog.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>

namespace vexlo {

namespace {

std::atomic<QmlWarningLog*> installed{nullptr};

} // namespace

QmlWarningLog::QmlWarningLog()
{
    QmlWarningLog* none = nullptr;
    Q_ASSERT_X(installed.load() == nullptr, "QmlWarningLog", "one at a time");
    // Set before the handler goes in, so that handle() finds this log from its first message.
    installed.compare_exchange_strong(none, this);
    previous_ = qInstallMessageHandler(&QmlWarningLog::handle);
}

QmlWarningLog::~QmlWarningLog()
{
    qInstallMessageHandler(previous_);
    QmlWarningLog* self = this;
    // Clears the pointer only if it still names this object.
    installed.compare_exchange_strong(self, nullptr);
}

QmlWarningLog* QmlWarningLog::current()
{
    return installed.load();
}

bool QmlWarningLog::isQmlFault(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg)
        return false;
    // What an engine reports carries the place in the QML source (QQmlError's text).
    static const QRegularExpression located(
        QStringLiteral(R"(^(?:(?:qrc|file|https?):\S*?\.qml|<Unknown File>)(?::-?\d+){0,2}: )"));
    if (located.match(message).hasMatch())
        return true;
    // What Qt's QML and Quick code writes through qWarning, where no place is known.
    static const std::array<QLatin1String, 8> texts{
        QLatin1String("Cannot instantiate"), QLatin1String("TypeError"),
        QLatin1String("ReferenceError"),     QLatin1String("Unable to assign"),
        QLatin1String("Binding loop"),       QLatin1String("QQmlComponent:"),
        QLatin1String("QQmlExpression:"),    QLatin1String("cannot find any window to open popup"),
    };
    return std::any_of(texts.begin(), texts.end(), [&message](QLatin1String text) { return message.contains(text); });
}

qsizetype QmlWarningLog::count() const
{
    const std::lock_guard lock(mutex_);
    return faults_.size();
}

QStringList QmlWarningLog::since(qsizetype position) const
{
    const std::lock_guard lock(mutex_);
    // Clamping makes odd positions harmless: with 5 faults, 9 gives an empty list and -1 gives all
    // five.
    return faults_.mid(std::clamp<qsizetype>(position, 0, faults_.size()));
}

QStringList QmlWarningLog::takeUnreported(qsizetype position)
{
    const std::lock_guard lock(mutex_);
    // Starts at the later of the two marks: with 5 kept, 3 reported and position 1, it returns the
    // last two and moves the mark to 5.
    const qsizetype from = std::clamp<qsizetype>(std::max(position, reported_), 0, faults_.size());
    reported_ = faults_.size();
    return faults_.mid(from);
}

void QmlWarningLog::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QmlWarningLog* log = installed.load();
    // keep() releases the mutex before the previous handler runs, so a slow handler does not block
    // the readers.
    if (log && isQmlFault(type, message))
        log->keep(message);
    // Printed as before, by whatever handled messages until this log came.
    if (log && log->previous_)
        log->previous_(type, context, message);
}

void QmlWarningLog::keep(const QString& message)
{
    const std::lock_guard lock(mutex_);
    faults_.append(message);
}

} // namespace vexlo
