// Frame time of the home tab scrolling over two years of step days (card, chart and calendar strip with its goal
// dots) against a plain column of the same height scrolled the same way, in one run.
#include "app/home/HomeModel.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/SettingsSuite.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "bench/steps/BenchFixtures.h"
#include "bench/support/Bench.h"
#include "bench/support/RenderFrame.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Fonts.h"
#include "tests/app/home/HomeViewWithHistory.h"
#include "tests/support/NoStoreServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

// These two lines stay outside any namespace, because the macro declares the symbol of a
// statically linked plugin and inside a namespace it would name a different one.
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_HistoryPlugin)

namespace {

using namespace vexlo;

/// A window short enough that the home column scrolls.
const QSize windowSize(393, 560);

// Twelve bands share the height that is passed in, so 900 gives bands of 75. The root has the same
// object name as the home tab's scroller, which lets makeScene and the scrolling loop treat both
// screens alike.
const QByteArray plainColumn = R"(
import QtQuick
Flickable {
    id: scroller
    objectName: "homeScroller"
    property real columnHeight: 900
    contentHeight: columnHeight
    Column {
        width: scroller.width
        Repeater {
            model: 12
            Rectangle {
                required property int index
                width: scroller.width
                height: scroller.columnHeight / 12
                color: index % 2 ? "#f2f0ef" : "#e5e3e2"
            }
        }
    }
}
)";

using vexlo::bench::renderFrame;

/// Two years of stored step days, the store built on them, and the home tab's model.
struct HomeData
{
    // The directory is destroyed last, after the health store with its database in it. The model
    // comes last because it is built on the store, settings, platform and appearance above, and so
    // it is the first to go.
    QTemporaryDir dir;
    std::unique_ptr<health::HealthStore> health;
    SettingsManager settings;
    ui::Platform platform{nullptr};
    ui::Appearance appearance{nullptr};
    std::unique_ptr<DataStore> store;
    std::unique_ptr<HomeModel> model;

    HomeData()
    {
        Clock::install(std::make_shared<FixedClock>(QDateTime(QDate(2025, 6, 30), QTime(15, 0), QTimeZone::utc())));
        QList<StepDailyRecord> records = bench::tenYearsOfDays();
        records = records.mid(0, std::min<qsizetype>(records.size(), 730));
        // Written before the DataStore is constructed, so the records are already in place when it
        // starts to build its caches.
        settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
        health = health::HealthStore::open(dir.filePath(QStringLiteral("health.sqlite3")));
        store = std::make_unique<DataStore>(*health, test::noStepStoreServices());
        bool rebuilt = false;
        QObject::connect(store.get(), &DataStore::cachesRebuilt, store.get(), [&rebuilt] { rebuilt = true; });
        QElapsedTimer timer;
        timer.start();
        // The rebuild is reported through the event loop, so events have to be processed while
        // waiting. The wait ends after 10 seconds at the latest, and the model is created only
        // afterwards.
        while (!rebuilt && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        model = std::make_unique<HomeModel>(*store, settings, platform, appearance);
    }
};

// Members are destroyed from the bottom up: the root item, then the window, then the engine, which
// has to outlive the items it created. The scroller is not owned: it is the root itself or an item
// below it.
struct Scene
{
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* scroller = nullptr;
};

// With a home model this loads the home view, and with null the plain column at the given height.
// It returns null and fills the error when no item could be created.
std::unique_ptr<Scene> makeScene(HomeData* home, double plainHeight, QString& error)
{
    auto scene = std::make_unique<Scene>();
    scene->engine = std::make_unique<QQmlEngine>();
    scene->engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    QQmlComponent component(scene->engine.get());
    QVariantMap properties;
    if (home) {
        component.setData(test::homeViewWithHistory, QUrl(QStringLiteral("file:///bench/HomeView.qml")));
        properties.insert(QStringLiteral("model"), QVariant::fromValue(home->model.get()));
    } else {
        component.setData(plainColumn, QUrl(QStringLiteral("file:///bench/PlainColumn.qml")));
        properties.insert(QStringLiteral("columnHeight"), plainHeight);
    }
    // The properties are set during creation, so the bindings see the model or the height from
    // their first evaluation.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    // The cast gives null both when creation failed and when the root is not a visual item. Any
    // object created is still owned by the pointer above and is deleted on return.
    if (!item) {
        error = component.errorString();
        return nullptr;
    }
    // Ownership moves to the scene here. The later setParentItem call sets only the visual parent,
    // so the window does not delete the item.
    object.release();
    scene->root.reset(item);
    scene->window = std::make_unique<QQuickWindow>();
    scene->window->resize(windowSize);
    item->setParentItem(scene->window->contentItem());
    item->setSize(windowSize);
    scene->window->show();
    // Let the bars grow in and the strip settle before measuring.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1200)
        renderFrame(*scene->window);
    // findChild looks only at descendants, so a root that is itself the scroller, as in the plain
    // column, has to be tested first.
    scene->scroller = item->objectName() == QLatin1String("homeScroller")
                          ? item
                          : item->findChild<QQuickItem*>(QStringLiteral("homeScroller"));
    return scene;
}

/// The home column's height, for the plain column to match.
double homeColumnHeight = 0;

void scroll(benchmark::State& state, bool home)
{
    ui::Fonts::install();
    // Kept between calls, as the library may call a benchmark function several times while it
    // settles the number of iterations. Only the scene is built anew each time, and the plain
    // column does not create the data.
    static std::unique_ptr<HomeData> data;
    if (home && !data)
        data = std::make_unique<HomeData>();
    QString error;
    auto scene = makeScene(home ? data.get() : nullptr, homeColumnHeight > 0 ? homeColumnHeight : 900, error);
    if (!scene || !scene->scroller) {
        state.SkipWithError(qPrintable(QStringLiteral("the screen did not load: ") + error));
        return;
    }
    const qreal contentHeight = scene->scroller->property("contentHeight").toReal();
    if (home)
        homeColumnHeight = contentHeight;
    // The largest valid scroll offset: a content height of 900 in a window 560 high leaves 340.
    // Zero or less means that everything fits and nothing would move.
    const qreal end = contentHeight - scene->scroller->height();
    if (end <= 0) {
        state.SkipWithError("nothing to scroll");
        return;
    }
    qreal y = 0;
    qreal step = 17;
    int missed = 0;
    for (auto _ : state) {
        y += step;
        // Turns round at either end. With an end of 340, the step from 340 to 357 is too far: the
        // step becomes -17 and y goes back by 34 to 323, one step before the end. At the top, -17
        // becomes 17 in the same way.
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        scene->scroller->setProperty("contentY", y);
        // Missed frames are only counted here and reported after the loop, so one of them does not
        // cut the run short.
        missed += !renderFrame(*scene->window);
    }
    if (missed > 0)
        state.SkipWithError("frames were not rendered");
    // The item goes before the window that shows it, and the engine follows when the scene itself
    // is destroyed.
    scene->root.reset();
    scene->window.reset();
}

void BM_home_ScrollHomeTwoYears(benchmark::State& state)
{
    scroll(state, true);
}

void BM_home_ScrollPlainColumn(benchmark::State& state)
{
    scroll(state, false);
}

// The home tab runs first: the plain column takes its height.
const bool registered = [] {
    bench::registerRatio(QStringLiteral("home tab scrolled over two years of days vs plain column"),
                         "BM_home_ScrollHomeTwoYears", BM_home_ScrollHomeTwoYears, "BM_home_ScrollPlainColumn",
                         BM_home_ScrollPlainColumn, 2.0, {.smokeIterations = 3, .minSeconds = 2.0});
    return true;
}();

} // namespace
