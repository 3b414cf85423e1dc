// Rendering the widest home share image (the photo export view at 16:9 over a photo, 1067 x 600 points) against
// rendering a plain item of the same size through the same offscreen renderer, in one run: what the share
// image's layout, text and photo cost on top of a render.
#include "app/home/share/HomeShareRendering.h"
#include "app/presentation/share/ShareOptions.h"
#include "bench/support/Bench.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/style/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)

namespace {

using vexlo::presentation::MapAspectRatio;

const QUrl photoView(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsPhotoShareExportView.qml"));
const QByteArray plainItem = "import QtQuick\nRectangle { color: \"#3a6ea5\" }\n";
constexpr qreal scale = 2;

QImage photo()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1200);
    sky.setColorAt(0, QColor(0x2B, 0x4C, 0x8C));
    sky.setColorAt(1, QColor(0xF7, 0xD0, 0x8A));
    painter.fillRect(image.rect(), sky);
    return image;
}

/// An engine for one benchmark, gone with it.
std::unique_ptr<QQmlEngine> makeEngine()
{
    vexlo::ui::Fonts::install();
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    return engine;
}

QVariantMap properties(const QImage& background)
{
    return {
        {QStringLiteral("backgroundPhoto"), background},
        {QStringLiteral("periodLabel"), QStringLiteral("Thursday, Dec 25")},
        {QStringLiteral("stepCount"), 12345},
        {QStringLiteral("distanceValue"), QStringLiteral("8.52")},
        {QStringLiteral("distanceUnit"), QStringLiteral("km")},
        {QStringLiteral("caloriesValue"), QStringLiteral("412")},
        {QStringLiteral("flightsValue"), QStringLiteral("7")},
        {QStringLiteral("aspectRatio"), int(MapAspectRatio::sixteenNine)},
    };
}

void BM_home_ShareImagePhoto16x9(benchmark::State& state)
{
    const auto engine = makeEngine();
    const vexlo::ui::ViewRenderer renderer(*engine);
    const QImage source = photo();
    const QSizeF canvas = vexlo::presentation::mapAspectRatioCanvas(MapAspectRatio::sixteenNine);
    vexlo::presentation::PreparedBackgroundPhoto prepared;
    for (auto _ : state) {
        // As the sheet does it: the photo cropped to the canvas (once, then kept), the view drawn over it.
        const QImage background = prepared.prepare(source, MapAspectRatio::sixteenNine, scale);
        const auto result = renderer.render(photoView, canvas, scale, properties(background));
        if (result.image.isNull()) {
            state.SkipWithError(qPrintable(QStringLiteral("the share image did not render: ") + result.error));
            return;
        }
        benchmark::DoNotOptimize(result.image.constBits());
    }
}

void BM_home_PlainItem1067x600(benchmark::State& state)
{
    const auto engine = makeEngine();
    const vexlo::ui::ViewRenderer renderer(*engine);
    for (auto _ : state) {
        const auto result =
            renderer.renderSource(plainItem, QUrl(QStringLiteral("file:///bench/Plain.qml")), QSizeF(1067, 600), scale);
        if (result.image.isNull()) {
            state.SkipWithError(qPrintable(QStringLiteral("the plain item did not render: ") + result.error));
            return;
        }
        benchmark::DoNotOptimize(result.image.constBits());
    }
}

const bool registered = [] {
    vexlo::bench::registerRatio(QStringLiteral("home share image 1067x600 vs plain item"),
                                "BM_home_ShareImagePhoto16x9", BM_home_ShareImagePhoto16x9, "BM_home_PlainItem1067x600",
                                BM_home_PlainItem1067x600, 3.0);
    return true;
}();

} // namespace
