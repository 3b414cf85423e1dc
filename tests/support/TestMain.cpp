// Every test binary starts here: it never touches the user's data directory, and its locale,
// time zone and calendar are pinned so that formatted texts compare exactly.
#include "platform/core/Clock.h"
#include "platform/core/SerialQueue.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#ifdef VEXLO_GUI_TEST
#include <QGuiApplication>
using TestApplication = QGuiApplication;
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

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Work a test left on a queue (a device's history, a store's answer) ends before exit destroys what it reads.
    vexlo::SerialQueue::stopAll();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
