// Which messages count as QML faults, and how a fault is handed out once.
#include "platform/core/QmlWarningLog.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

using vexlo::QmlWarningLog;

TEST(QmlWarningLog, TellsQmlFaultsFromOtherMessages)
{
    struct Case
    {
        QtMsgType type;
        const char* message;
        bool fault;
    };
    const QList<Case> cases{
        {QtWarningMsg,
         "qrc:/qt/qml/Vexlo/Shell/AttributionCover.qml: Cannot instantiate bound component outside its "
         "creation context",
         true},
        {QtWarningMsg, "qrc:/qt/qml/Vexlo/Home/HomeView.qml:120:5: TypeError: Cannot read property 'x' of null", true},
        {QtWarningMsg, "file:///tmp/Inline.qml:3:20: ReferenceError: undefinedThing is not defined", true},
        {QtWarningMsg, "qrc:/qt/qml/Vexlo/UI/Symbol.qml:12:9: Unable to assign [undefined] to QString", true},
        {QtWarningMsg, "qrc:/a/B.qml:4:5: QML Rectangle: Binding loop detected for property \"width\"", true},
        {QtWarningMsg, "<Unknown File>: Can't assign to existing role 'x' of different type", true},
        {QtCriticalMsg, "QQmlComponent: Cannot create new component instance before completing the previous", true},
        {QtWarningMsg, "Cannot instantiate bound component outside its creation context", true},
        // Not QML's.
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", false},
        {QtWarningMsg, "file:///home/me/Pictures/a.png: cannot open", false},
        // Information and debugging are never faults, whatever they say.
        {QtDebugMsg, "qrc:/a/B.qml:4: TypeError: not a fault at this level", false},
        {QtInfoMsg, "qrc:/a/B.qml:4: ReferenceError: nor at this one", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QmlWarningLog::isQmlFault(c.type, QString::fromUtf8(c.message)), c.fault) << c.message;
}

TEST(QmlWarningLog, KeepsFaultsFromEveryCategoryAndHandsEachOutOnce)
{
    // Constructing the log makes it the current one, and from then on it sees what qWarning and
    // qCWarning send, with no call to it in between.
    QmlWarningLog log;
    EXPECT_EQ(QmlWarningLog::current(), &log);
    qWarning("qrc:/a/First.qml:1: ReferenceError: first is not defined");
    qWarning("nothing of QML");
    const QLoggingCategory category("qt.qml.example");
    // QDebug streams a const char* without quotes, so the recorded text can be compared with the
    // plain string below. Of the three warnings sent, two count.
    qCWarning(category) << "qrc:/a/Second.qml:2: TypeError: second";
    EXPECT_EQ(log.count(), 2);
    // since() only reads: the second fault can still be taken afterwards.
    EXPECT_EQ(log.since(1), QStringList{QStringLiteral("qrc:/a/Second.qml:2: TypeError: second")});

    // Taking from position 1 yields the second fault and moves the mark past both, so the first,
    // though never handed out, is not offered by the next take.
    EXPECT_EQ(log.takeUnreported(1).size(), 1) << "from a position on";
    EXPECT_TRUE(log.takeUnreported().isEmpty()) << "what came before the last take is handed out no more";
    qWarning("qrc:/a/Third.qml:3: TypeError: third");
    EXPECT_EQ(log.takeUnreported(), QStringList{QStringLiteral("qrc:/a/Third.qml:3: TypeError: third")});
    EXPECT_EQ(log.since(0).size(), 3) << "the record keeps them all";
}

TEST(QmlWarningLog, GivesTheMessagesBackToTheHandlerItFound)
{
    // Static, because a message handler is a plain function pointer: the lambda may capture
    // nothing, yet can reach a static.
    static QStringList printed;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { printed << message; });
    {
        // The inner scope ends the log's life before current() is checked. While it lives it
        // passes on both messages, the fault and the other one.
        QmlWarningLog log;
        qWarning("qrc:/a/B.qml:1: TypeError: printed as before");
        qWarning("something else");
    }
    EXPECT_EQ(QmlWarningLog::current(), nullptr);
    qWarning("after the log");
    // The earlier handler goes back before the comparison, so nothing sent later lands in the
    // list.
    qInstallMessageHandler(before);
    EXPECT_EQ(printed,
              (QStringList{"qrc:/a/B.qml:1: TypeError: printed as before", "something else", "after the log"}));
}
