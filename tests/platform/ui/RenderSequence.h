#pragma once
// Renders one after the other through a single ViewRenderer, which keeps its window between them: each image must
// hold its own view and nothing of the one before, whatever the sizes, the scales and the failures in between.
#include "platform/ui/ViewRenderer.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace vexlo::test {

/// A solid rectangle of a view, in points; rectangles later in the list cover earlier ones.
struct Box
{
    QRect rect;
    QRgb colour;
};

struct RenderStep
{
    const char* name;
    std::optional<QSizeF> size; ///< none: at the view's ideal size
    qreal scale;
    QList<Box> boxes;
    QSize idealSize;     ///< the root item's implicit size
    QByteArray qml = {}; ///< instead of the boxes, a view that fails (with `error`) or does more
    const char* error = nullptr;
};

/// The boxes as a view: rectangles on a transparent item.
inline QByteArray boxesView(const RenderStep& step)
{
    QByteArray qml = "import QtQuick\nItem {\n";
    qml += QStringLiteral("    implicitWidth: %1; implicitHeight: %2\n")
               .arg(step.idealSize.width())
               .arg(step.idealSize.height())
               .toUtf8();
    for (const Box& box : step.boxes)
        qml += QStringLiteral("    Rectangle { x: %1; y: %2; width: %3; height: %4; color: \"%5\" }\n")
                   .arg(box.rect.x())
                   .arg(box.rect.y())
                   .arg(box.rect.width())
                   .arg(box.rect.height())
                   .arg(QColor::fromRgba(box.colour).name(QColor::HexArgb))
                   .toUtf8();
    return qml + "}\n";
}

/// Every pixel: the colour of the topmost box over it, else transparent.
inline void expectBoxes(const QImage& image, const RenderStep& step)
{
    const QSizeF points = step.size ? *step.size : QSizeF(step.idealSize);
    const QSize pixels(int(std::ceil(points.width() * step.scale)), int(std::ceil(points.height() * step.scale)));
    ASSERT_EQ(image.size(), pixels) << step.name;
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), step.scale) << step.name;
    int wrong = 0;
    QString first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF point((x + 0.5) / step.scale, (y + 0.5) / step.scale);
            QRgb expected = qRgba(0, 0, 0, 0);
            for (const Box& box : step.boxes) {
                if (QRectF(box.rect).contains(point))
                    expected = box.colour;
            }
            const QRgb actual = image.pixel(x, y);
            if (actual != expected && !(qAlpha(actual) == 0 && qAlpha(expected) == 0)) {
                if (wrong++ == 0)
                    first = QStringLiteral("%1,%2 is %3, not %4")
                                .arg(x)
                                .arg(y)
                                .arg(actual, 8, 16, QLatin1Char('0'))
                                .arg(expected, 8, 16, QLatin1Char('0'));
            }
        }
    }
    EXPECT_EQ(wrong, 0) << step.name << ": " << qPrintable(first);
}

/// Renders the steps in order with one renderer and checks each image or error.
inline void renderInSequence(ui::ViewRenderer& renderer, const QList<RenderStep>& steps)
{
    const QUrl base(QStringLiteral("file:///inline/Sequence.qml"));
    for (const RenderStep& step : steps) {
        const QByteArray qml = step.qml.isEmpty() ? boxesView(step) : step.qml;
        const auto result = step.size ? renderer.renderSource(qml, base, *step.size, step.scale)
                                      : renderer.renderSourceAtIdealSize(qml, base, step.scale);
        if (step.error) {
            EXPECT_TRUE(result.image.isNull()) << step.name;
            EXPECT_TRUE(result.error.contains(QLatin1String(step.error)))
                << step.name << ": " << qPrintable(result.error);
            continue;
        }
        ASSERT_FALSE(result.image.isNull()) << step.name << ": " << qPrintable(result.error);
        expectBoxes(result.image, step);
    }
}

constexpr QRgb red = 0xffff0000;
constexpr QRgb blue = 0xff0000ff;
constexpr QRgb green = 0xff00c000;
constexpr QRgb yellow = 0xffffd000;

/// Sizes that grow, shrink and repeat; views that fill the image or leave most of it empty; failures before and
/// after the view is made; and a view that leaves an item of its own in the window.
inline QList<RenderStep> renderSteps()
{
    return {
        {"a full red view", QSizeF(150, 100), 1, {{{0, 0, 150, 100}, red}}, {}},
        {"a small blue box at the same size", QSizeF(150, 100), 1, {{{10, 10, 40, 30}, blue}}, {}},
        {"the same view again", QSizeF(150, 100), 1, {{{10, 10, 40, 30}, blue}}, {}},
        {"the same points at twice the pixels", QSizeF(150, 100), 2, {{{100, 60, 20, 20}, green}}, {}},
        {"smaller, with two boxes", QSizeF(60, 40), 2, {{{0, 0, 60, 20}, yellow}, {{5, 5, 10, 10}, blue}}, {}},
        {"at its ideal size", std::nullopt, 1, {{{5, 5, 30, 20}, green}}, QSize(40, 30)},
        {"nothing at all", QSizeF(40, 30), 1, {}, {}},
        {"a QML error", QSizeF(150, 100), 1, {}, {}, "import QtQuick\nItem { nonsense: 1 }", "nonsense"},
        {"after the error", QSizeF(150, 100), 1, {{{140, 90, 10, 10}, red}}, {}},
        {"no ideal size, once laid out",
         std::nullopt,
         1,
         {},
         {},
         "import QtQuick\nRectangle { color: \"red\" }",
         "nothing to render"},
        {"after the laid-out failure", QSizeF(150, 100), 1, {{{0, 0, 10, 10}, blue}}, {}},
        {"too large", QSizeF(20000, 10), 1, {}, {}, "import QtQuick\nItem {}", "too large"},
        {"ideal size after the failures", std::nullopt, 2, {{{0, 0, 20, 20}, yellow}}, QSize(33, 21)},
        {"a view that adds a red item to the window",
         QSizeF(150, 100),
         1,
         {{{0, 0, 150, 100}, red}},
         {},
         R"(
import QtQuick
Item {
    Window.onWindowChanged: if (Window.window)
        Qt.createQmlObject('import QtQuick; Rectangle { width: 150; height: 100; color: "red" }', Window.contentItem)
}
)"},
        {"after the added item", QSizeF(150, 100), 1, {{{60, 40, 30, 20}, green}}, {}},
    };
}

} // namespace vexlo::test
