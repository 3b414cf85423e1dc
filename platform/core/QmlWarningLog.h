#pragma once
// The QML faults a process reports, whichever way they come: a view that fails where it is opened says so only
// in a warning, and those take more than one road out of Qt.
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

class QMessageLogContext;

namespace vexlo {

/// While one lives, every message of the process passes through it and those that read as QML faults are kept
/// (and still printed as before). QML warnings take several roads, and a check that listens on one misses the
/// others: an engine's warnings go out through the message handler (as well as its `warnings` signal, which only
/// that engine's listeners see); a Loader that refuses a component, a popup without a window and an object with no
/// engine of its own write through qWarning; other engines (the view renderer's, a test's) have listeners of their
/// own or none. One at a time per process; thread-safe.
class QmlWarningLog
{
public:
    QmlWarningLog();
    ~QmlWarningLog();
    QmlWarningLog(const QmlWarningLog&) = delete;
    QmlWarningLog& operator=(const QmlWarningLog&) = delete;

    /// The log in force, or null.
    static QmlWarningLog* current();

    /// Whether a warning or critical message reads as a QML fault: a text with a QML source location
    /// ("qrc:/…/View.qml:12: …", "<Unknown File>: …"), or a message of Qt's QML and Quick code (`Cannot
    /// instantiate`, `TypeError`, `ReferenceError`, `Unable to assign`, a binding loop, …).
    static bool isQmlFault(QtMsgType type, const QString& message);

    /// How many faults were kept so far: a position for `since`.
    qsizetype count() const;
    /// The faults kept from `position` on, in order.
    QStringList since(qsizetype position) const;
    /// The faults from `position` on that no earlier call took; each is handed out once, so a fault that one
    /// check has reported is not reported again by the next.
    QStringList takeUnreported(qsizetype position = 0);

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void keep(const QString& message);

    mutable std::mutex mutex_;
    QStringList faults_;
    qsizetype reported_ = 0;
    QtMessageHandler previous_ = nullptr;
};

} // namespace vexlo
