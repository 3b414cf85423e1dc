// The intents on the session bus, called as desktop automation calls them: `gdbus call` on a session bus of the
// test's own (a dbus-daemon it starts, as dbus-run-session would).
#include "platform/intents/IntentBus.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexlo::intents;

namespace {

/// A private session bus for the test: the daemon ends with the fixture.
class SessionBus : public vexlo::test::PrivateSessionBus
{
public:
    // Hides the base method that takes a name; the qualified call reaches that one. The fixed name
    // means repeated calls speak of the same connection.
    QDBusConnection connection() { return PrivateSessionBus::connection(QStringLiteral("intents-test")); }
};

// What one run of gdbus left behind. Both texts are trimmed, so comparisons need not allow for the
// final line break.
struct GdbusResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// `gdbus ARGUMENTS` against `bus`, while this thread goes on serving the bus.
GdbusResult gdbus(const SessionBus& bus, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // gdbus --session connects to the address in this variable, so the call reaches the test's
    // daemon and not the bus of the user who runs the tests.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // so gdbus prints quotes as they are
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("gdbus"), arguments);
    // The service answers on this thread. A blocking waitForFinished would keep it from replying,
    // and gdbus would wait for an answer that cannot come. qWaitFor runs the event loop meanwhile.
    const bool finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000);
    EXPECT_TRUE(finished);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

QStringList callArguments(const QString& method, const QStringList& parameters = {})
{
    // gdbus takes the method as interface and member joined by a dot, followed by the parameters,
    // each as one argument in GVariant text form.
    return QStringList{QStringLiteral("call"),          QStringLiteral("--session"),
                       QStringLiteral("--dest"),        QString::fromLatin1(IntentBus::serviceName),
                       QStringLiteral("--object-path"), QString::fromLatin1(IntentBus::objectPath),
                       QStringLiteral("--method"),      QString::fromLatin1(IntentBus::interfaceName) + u'.' + method} +
           parameters;
}

/// Answers after a turn of the event loop, as a run that draws a picture or asks a model does.
class LaterPerformer final : public IntentPerformer
{
public:
    void perform(const IntentArguments& arguments, IntentCompletion done) override
    {
        // Both are captured by copy: perform has long returned when the timer fires, and the
        // caller's arguments may be gone by then.
        QTimer::singleShot(50, [arguments, done] {
            const QString name = arguments.value(QStringLiteral("name"));
            // The name picks the path: "gone" ends in a failure, and other names are greeted with
            // a dialog, a value and a file.
            if (name == QLatin1String("gone"))
                return done(IntentOutcome::failure(QStringLiteral("That workout is no longer in Vexlo.")));
            IntentOutcome outcome;
            outcome.dialog = QStringLiteral("Hello %1").arg(name);
            outcome.value = QJsonObject{{QStringLiteral("name"), name}};
            outcome.transfer =
                IntentTransfer{QStringLiteral("public.png"), QByteArray("PNG\x01", 4), QStringLiteral("card.png")};
            done(outcome);
        });
    }
};

IntentRegistry registry()
{
    // GreetIntent needs a name and declares no question for it, so a missing name gets the general
    // "Name is missing." CountIntent never gets a performer here and serves as the intent that is
    // declared but cannot run.
    return IntentRegistry({{QStringLiteral("GreetIntent"),
                            QStringLiteral("Greet"),
                            false,
                            {},
                            {{QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("text"), true, {}}},
                            QStringLiteral("a greeting")},
                           {QStringLiteral("CountIntent"), QStringLiteral("Count"), false, {}, {}, {}}},
                          {{QStringLiteral("GreetIntent"),
                            QStringLiteral("Greet"),
                            QStringLiteral("figure.walk"),
                            {QStringLiteral("Greet me in ")}}});
}

} // namespace

TEST(IntentBus, DesktopAutomationListsAndPerformsTheIntents)
{
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    IntentRegistry intents = registry();
    LaterPerformer performer;
    // The registry gets a plain pointer and the test keeps ownership. The performer is declared
    // before the bus object, so it is destroyed after it.
    intents.setPerformer(QStringLiteral("GreetIntent"), &performer);
    IntentBus offered(intents, QStringLiteral("Vexlo"));
    ASSERT_TRUE(offered.registerOn(bus.connection()));

    const GdbusResult list = gdbus(bus, callArguments(QStringLiteral("List")));
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // gdbus prints the one text as ('...',)
    ASSERT_TRUE(list.out.startsWith(QStringLiteral("('")) && list.out.endsWith(QStringLiteral("',)")));
    // Cuts two characters from the front and three from the end: ('{}',) has 7, and mid(2, 2)
    // leaves {}. This relies on single quotes, and gdbus changes to double quotes when the text
    // contains an apostrophe.
    const QJsonObject listed = QJsonDocument::fromJson(list.out.mid(2, list.out.size() - 5).toUtf8()).object();
    EXPECT_EQ(listed.value(QStringLiteral("shortcuts")).toArray().at(0).toObject().value(QStringLiteral("phrases")),
              QJsonArray{QStringLiteral("Greet me in Vexlo")});
    // CountIntent is listed too: the list shows what is declared, whether or not it has a
    // performer.
    EXPECT_EQ(listed.value(QStringLiteral("intents")).toArray().size(), 2);

    // The parameters travel as a dictionary from names to variants; the angle brackets mark a
    // variant in gdbus's notation.
    const GdbusResult greeted =
        gdbus(bus, callArguments(QStringLiteral("Perform"),
                                 {QStringLiteral("GreetIntent"), QStringLiteral("{'name': <'Ada'>}")}));
    ASSERT_EQ(greeted.exitCode, 0) << greeted.err.toStdString();
    // The reply has four parts: the dialog, the value as compact JSON text, the file name and the
    // file's bytes. It is complete only once the performer's timer has fired, so the bus must hold
    // its answer until then.
    EXPECT_EQ(greeted.out,
              QStringLiteral("('Hello Ada', '{\"name\":\"Ada\"}', 'card.png', [byte 0x50, 0x4e, 0x47, 0x01])"));

    struct Failure
    {
        const char* what;
        QStringList parameters;
        QString message;
    };
    // Only the first message comes from LaterPerformer. The others must be made before it is
    // reached, and the row with <5> shows that a number is refused, not turned into the text "5".
    const Failure failures[] = {
        {"the performer's error", {"GreetIntent", "{'name': <'gone'>}"}, "That workout is no longer in Vexlo."},
        {"a missing parameter", {"GreetIntent", "{}"}, "Name is missing. (give --name)"},
        {"an unknown intent", {"FlyIntent", "{}"}, "There is no intent named \u201cFlyIntent\u201d."},
        {"a value that is no text",
         {"GreetIntent", "{'name': <5>}"},
         "The value of \u201cname\u201d must be a string."},
        {"an intent nobody performs", {"CountIntent", "{}"}, "Vexlo cannot perform CountIntent now."},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        const GdbusResult result = gdbus(bus, callArguments(QStringLiteral("Perform"), failure.parameters));
        // A failure is a D-Bus error under one fixed name, not a normal reply with an error text
        // inside. gdbus then exits with a code other than 0 and puts words of its own around name
        // and message, hence contains and not a comparison.
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(
            result.err.contains(QString::fromLatin1(IntentBus::failedError) + QStringLiteral(": ") + failure.message))
            << result.err.toStdString();
    }
}

TEST(IntentBus, ASecondInstanceDoesNotTakeTheNameAway)
{
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // No performer is set, as listing the intents does not need one.
    const IntentRegistry intents = registry();
    IntentBus first(intents, QStringLiteral("Vexlo"));
    ASSERT_TRUE(first.registerOn(bus.connection()));
    // Another connection of the same user asks for the name: the first keeps it.
    const QDBusConnection other = QDBusConnection::connectToBus(bus.address(), QStringLiteral("intents-test-2"));
    IntentBus second(intents, QStringLiteral("Vexlo"));
    // The second registration has to report failure, neither taking the name over nor claiming
    // success while it waits for it.
    EXPECT_FALSE(second.registerOn(other));
    // The name still leads to a working service after the refused attempt.
    const GdbusResult list = gdbus(bus, callArguments(QStringLiteral("List")));
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // Qt keeps a named connection in a global table until it is disconnected by name; the local
    // variable going away does not close it.
    QDBusConnection::disconnectFromBus(QStringLiteral("intents-test-2"));
}
