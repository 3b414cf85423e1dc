// Every test binary starts here: it never touches the user's data directory, and its locale,
// time zone and calendar are pinned so that formatted texts compare exactly.
#include "platform/core/Clock.h"
#include "platform/core/SerialQueue.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cstdio>

#ifdef VEXLO_GUI_TEST
#include "platform/core/QmlWarningLog.h"
#include "tests/support/DisplayTurn.h"

#include <QGuiApplication>
#include <QWindow>
using TestApplication = QGuiApplication;

namespace {

/// View tests share one display, where a window that asks for the keyboard focus takes it from whatever test
/// holds the display's turn and fails that test's keys. A window of this program that takes the focus while
/// another program holds the turn fails the test that made it ask (outside a test, the program).
class FocusTakenInAnotherTurnFails final : public QObject
{
public:
    explicit FocusTakenInAnotherTurnFails(QGuiApplication& app)
    {
        connect(&app, &QGuiApplication::focusWindowChanged, this, &FocusTakenInAnotherTurnFails::focusChanged);
    }
    QStringList takenOutsideTests;

private:
    void focusChanged(QWindow* window)
    {
        if (window == nullptr)
            return;
        const auto holder = vexlo::test::turnHeldElsewhere();
        if (!holder)
            return;
        const QString what =
            QStringLiteral("the window \"%1\" (%2) took the display's keyboard focus while %3 (pid %4) held its turn: "
                           "a test whose window asks for the focus holds a test::DisplayFocus")
                .arg(window->title(), QString::fromLatin1(window->metaObject()->className()), holder->program)
                .arg(holder->pid);
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << qPrintable(what);
        else
            takenOutsideTests << what;
    }
};

/// A QML warning fails the test in which it came, whether or not a harness was alive to see it (a test's own
/// engine, a view made without the harness, a warning of the teardown).
class QmlWarningsFailTheirTest final : public ::testing::EmptyTestEventListener
{
public:
    explicit QmlWarningsFailTheirTest(vexlo::QmlWarningLog& log) : log_(log) {}

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // What the test left to be deleted goes now, while the test can still fail for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (const QStringList warnings = log_.takeUnreported(); !warnings.isEmpty())
            ADD_FAILURE() << "QML warnings:\n" << qPrintable(warnings.join(QLatin1Char('\n')));
    }

private:
    vexlo::QmlWarningLog& log_;
};

} // namespace
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    QTemporaryDir dataDir;
    qputenv("VEXLO_DATA_DIR", dataDir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dataDir.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("TZ", "UTC");
    qputenv("LANG", "en_US.UTF-8");
#ifdef VEXLO_GUI_TEST
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // run by hand without Xvfb: shader effects draw nothing
    // The threaded render loop drives animations with a driver of its own; on the basic one, view tests
    // install theirs (QmlHarness) and animations run on test time.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    // A requested frame renders at the next turn of the event loop, not 5 ms later.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
#endif
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vexlo::Calendar::pinForTesting(
        vexlo::CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});

#ifdef VEXLO_GUI_TEST
    // Before the application object, so that what Qt writes while it starts counts too.
    vexlo::QmlWarningLog qmlWarnings;
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef VEXLO_GUI_TEST
    // Appended last, so gtest calls it first at a test's end, before the result is printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new QmlWarningsFailTheirTest(qmlWarnings));
    FocusTakenInAnotherTurnFails focusTurns(app);
#endif
    int result = RUN_ALL_TESTS();
#ifdef VEXLO_GUI_TEST
    if (!focusTurns.takenOutsideTests.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(focusTurns.takenOutsideTests.join(QLatin1Char('\n'))));
        result = 1;
    }
    // A warning after the last test (a deferred deletion) still fails the program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (const QStringList late = qmlWarnings.takeUnreported(); !late.isEmpty()) {
        std::fprintf(stderr, "QML warnings after the last test:\n%s\n", qPrintable(late.join(QLatin1Char('\n'))));
        result = 1;
    }
#endif
    // Work a test left on a queue (a device's history, a store's answer) ends before exit destroys what it reads.
    vexlo::SerialQueue::stopAll();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
