// Frame time of a screen of glass cards scrolling over a busy background, against the same screen with
// plain opaque cards, in one run. Under Xvfb with Mesa the glass draws with its blur; without a display
// the software renderer draws the tinted fallback and the bench still runs.
#include "bench/support/Bench.h"
#include "bench/support/RenderFrame.h"
#include "platform/ui/style/Fonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>

// Times one scroll step and one drawn frame per iteration, for the same QML screen in two modes.
// Both benchmarks go through scrollCards, which builds a fresh scene with makeScene, moves the
// list by a fixed step and waits for each frame with renderFrame. The mode is the root item's
// glass property, set at creation. Registration happens during static initialisation, where the
// goal pairs the two benchmarks by their full generated names.
Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)

namespace {

// Each delegate holds both the glass surface and the opaque rectangle and shows one of them, so
// the two modes create the same items. With cacheBuffer at 0 the list makes no delegates beyond
// the visible area, so scrolling creates them as they come into view.
const QByteArray screen = R"(
import QtQuick
import Vexlo.UI

Item {
    id: page
    property bool glass: true
    property alias list: cards

    Item {
        id: background
        anchors.fill: parent
        LinearGradientFill {
            anchors.fill: parent
            colors: [Colors.systemTeal, Colors.systemIndigo, Colors.accentOrange]
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
        }
        Repeater {
            model: 12
            Rectangle {
                required property int index
                x: (index * 97) % 330
                y: index * 71
                width: 90
                height: 90
                radius: 45
                color: index % 3 === 0 ? "#ffffff" : (index % 3 === 1 ? "#ffcc00" : "#ff2d55")
                opacity: 0.8
            }
        }
    }

    Backdrop {
        id: sceneBackdrop
        sourceItem: page.glass ? background : null
        live: false
    }

    ListView {
        id: cards
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        model: 40
        cacheBuffer: 0
        delegate: Item {
            required property int index
            width: ListView.view.width
            height: 120
            GlassSurface {
                anchors.fill: parent
                visible: page.glass
                cornerRadius: 20
                backdrop: sceneBackdrop
            }
            Rectangle {
                anchors.fill: parent
                visible: !page.glass
                radius: 20
                color: Colors.cardBackground
            }
            Column {
                x: 16
                y: 14
                spacing: 4
                StyledText { text: "Morning Walk " + (index + 1); textStyle: Typography.Headline }
                StyledText { text: "4.2 km · 52 min · 312 kcal"; textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
                StyledText { text: (5000 + index * 137) + " steps"; textStyle: Typography.Title2; monospacedDigits: true }
            }
            Symbol { x: parent.width - 44; y: 16; name: "figure.walk"; size: 22; color: Colors.accentOrange }
        }
    }
}
)";

// Members go in reverse order: the root item first, then the window, then the engine that its
// bindings run in. The list pointer owns nothing and is valid while root lives.
struct Scene
{
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* list = nullptr;
};

using vexlo::bench::renderFrame;

std::unique_ptr<Scene> makeScene(bool glass, QString& error)
{
    auto scene = std::make_unique<Scene>();
    scene->engine = std::make_unique<QQmlEngine>();
    scene->engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    QQmlComponent component(scene->engine.get());
    component.setData(screen, QUrl(QStringLiteral("file:///bench/GlassScreen.qml")));
    // The mode is set before creation completes, so the opaque screen does not start out as glass.
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("glass"), glass}}));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        error = component.errorString();
        return nullptr;
    }
    // Ownership moves to root after the cast has succeeded; on the failure path above, object
    // still owns whatever was created.
    object.release();
    scene->root.reset(item);
    scene->window = std::make_unique<QQuickWindow>();
    scene->window->resize(393, 852);
    // This sets the visual parent and leaves ownership with root. The root item has no size of its
    // own and does not follow the window, hence the explicit size.
    item->setParentItem(scene->window->contentItem());
    item->setSize(QSizeF(393, 852));
    scene->list = item->property("list").value<QQuickItem*>();
    scene->window->show();
    // Draws the first frames here, so that initial setup stays out of the timed loop.
    for (int i = 0; i < 5; ++i)
        renderFrame(*scene->window);
    return scene;
}

void scrollCards(benchmark::State& state, bool glass)
{
    vexlo::ui::Fonts::install();
    QString error;
    auto scene = makeScene(glass, error);
    if (!scene || !scene->list) {
        state.SkipWithError(qPrintable(QStringLiteral("screen did not load: ") + error));
        return;
    }
    // 40 cards of 120 with 39 gaps of 12 give 5268; the list is 852 - 2 * 16 = 820 high, so end is
    // 4448. Steps of 23 reach 4439 after 193 frames, and the next one wraps to 0.
    const qreal end = scene->list->property("contentHeight").toReal() - scene->list->height();
    qreal y = 0;
    int missed = 0;
    for (auto _ : state) {
        y += 23;
        if (y > end)
            y = 0;
        scene->list->setProperty("contentY", y);
        // A missed frame costs the full two-second wait, so one miss turns the whole run into an
        // error below.
        missed += !renderFrame(*scene->window);
    }
    if (missed > 0)
        state.SkipWithError("frames were not rendered");
    const bool software = scene->window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    state.SetLabel(software ? "software renderer, no blur" : "OpenGL");
    scene->root.reset();
    scene->window.reset();
}

void BM_ScrollGlassCards(benchmark::State& state)
{
    scrollCards(state, true);
}

void BM_ScrollOpaqueCards(benchmark::State& state)
{
    scrollCards(state, false);
}

// Smoke runs render a few frames of each; full runs take as many as Google Benchmark wants.
const bool registered = [] {
    const bool smoke = vexlo::bench::smokeRun();
    auto* glass = benchmark::RegisterBenchmark("BM_ScrollGlassCards", BM_ScrollGlassCards);
    auto* opaque = benchmark::RegisterBenchmark("BM_ScrollOpaqueCards", BM_ScrollOpaqueCards);
    for (auto* b : {glass, opaque}) {
        // Wall time is used because CPU time would leave out waiting for a frame.
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        if (smoke)
            b->Iterations(3);
        else
            b->MinTime(2.0);
    }
    // Google Benchmark appends these settings to the name, with min_time in three decimals. Change
    // Iterations, MinTime or UseRealTime above and the suffix must follow, or the goal names
    // benchmarks that do not exist.
    const QString suffix =
        smoke ? QStringLiteral("/iterations:3/real_time") : QStringLiteral("/min_time:2.000/real_time");
    vexlo::bench::addGoal(QStringLiteral("glass cards scrolled vs opaque cards"),
                          QStringLiteral("BM_ScrollGlassCards") + suffix,
                          QStringLiteral("BM_ScrollOpaqueCards") + suffix, 2.0);
    return true;
}();

} // namespace
