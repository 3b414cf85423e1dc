// The widget host's work for one placed widget of each family: every entry of today's step count timeline rendered
// at the board's scale, against plain items of the same sizes through the same offscreen renderer, in one run.
#include "app/widgets/StepWidgetKinds.h"
#include "bench/support/Bench.h"
#include "platform/core/Clock.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/style/Fonts.h"
#include "platform/widgets/WidgetHost.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <memory>

// Compares rendering a widget's timeline with rendering a plain rectangle at the same family
// sizes, both through a ViewRenderer on an engine from makeEngine. The widget side asks the kind
// for its timeline and draws each entry; the plain side draws two pictures per family to match.
// Either one stops with an error at the first null image. The pair is registered as a ratio during
// static initialisation.
Q_IMPORT_QML_PLUGIN(Vexlo_StepWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)

namespace {

using namespace vexlo;
using namespace vexlo::widgets;

const QByteArray plainItem = "import QtQuick\nRectangle { color: \"#f2f2f7\"; radius: 22 }\n";
constexpr qreal scale = 2;

/// A walked day, without reading the stored suite.
class WalkedDay final : public StepDaysSource
{
public:
    QList<StepDailyRecord> stepRecords() override
    {
        // The record is made for the current time on each call, so it belongs to the day the
        // timeline is asked for, even when a run passes midnight.
        StepDailyRecord today = StepDailyRecord::make(Clock::now());
        today.stepCount = 8642;
        today.distance = 6.1;
        today.calories = 310;
        return {today};
    }
};

std::unique_ptr<QQmlEngine> makeEngine()
{
    ui::Fonts::install();
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    return engine;
}

void BM_widgets_TodayTimelineEveryFamily(benchmark::State& state)
{
    // The engine is declared before the renderer that refers to it, so it is destroyed after it.
    // Setup stays outside the timed loop.
    const auto engine = makeEngine();
    const ui::ViewRenderer renderer(*engine);
    TodayStepCountWidgetKind kind(std::make_shared<WalkedDay>());
    for (auto _ : state) {
        for (const WidgetFamily family : kind.families()) {
            // The timeline is built anew inside the timed loop, so its cost counts along with the
            // rendering.
            for (const TimelineEntry& entry : kind.timeline({}, family, Clock::now()).entries) {
                const auto result = renderEntry(renderer, kind, family, entry, scale);
                if (result.image.isNull()) {
                    state.SkipWithError(qPrintable(QStringLiteral("the widget did not render: ") + result.error));
                    return;
                }
                benchmark::DoNotOptimize(result.image.constBits());
            }
        }
    }
}

void BM_widgets_PlainItemsOfTheSameSizes(benchmark::State& state)
{
    const auto engine = makeEngine();
    const ui::ViewRenderer renderer(*engine);
    TodayStepCountWidgetKind kind(std::make_shared<WalkedDay>());
    const QUrl base(QStringLiteral("file:///bench/Plain.qml"));
    for (auto _ : state) {
        for (const WidgetFamily family : kind.families()) {
            // As many pictures as the timeline has entries: today and the start of tomorrow.
            for (int entry = 0; entry < 2; ++entry) {
                const auto result = renderer.renderSource(plainItem, base, familySize(family), scale);
                if (result.image.isNull()) {
                    state.SkipWithError(qPrintable(QStringLiteral("the plain item did not render: ") + result.error));
                    return;
                }
                benchmark::DoNotOptimize(result.image.constBits());
            }
        }
    }
}

const bool registered = [] {
    // The constant exists for the side effect of its initialiser, which registers both functions
    // before main runs.
    vexlo::bench::registerRatio(QStringLiteral("widget timeline in every family vs plain grabs"),
                                "BM_widgets_TodayTimelineEveryFamily", BM_widgets_TodayTimelineEveryFamily,
                                "BM_widgets_PlainItemsOfTheSameSizes", BM_widgets_PlainItemsOfTheSameSizes, 3.0);
    return true;
}();

} // namespace
