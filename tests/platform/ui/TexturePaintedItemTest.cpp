// An item painted into a texture: what it paints shows where it stands, and a change, a resize or a pixel ratio
// asks for a new picture.
#include "platform/ui/surfaces/TexturePaintedItem.h"
#include "tests/support/QmlHarness.h"

#include <QPainter>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using namespace vexlo::ui;

namespace {

/// Fills itself with `color`, a black square of 10 in its top left corner; counts its paints.
class Swatch : public TexturePaintedItem
{
public:
    using TexturePaintedItem::TexturePaintedItem;
    QColor color = Qt::red;
    int paints = 0;
    QSizeF paintedSize;

    QSize pictureSize;
    qreal scale = 0; ///< the picture's pixels to the point; 0 for the window's pixel ratio

    void paint(QPainter* painter) override
    {
        ++paints;
        paintedSize = size();
        pictureSize = QSize(painter->device()->width(), painter->device()->height());
        painter->fillRect(QRectF(0, 0, width(), height()), color);
        painter->fillRect(QRectF(0, 0, 10, 10), Qt::black);
    }

protected:
    qreal pictureScale(qreal devicePixelRatio) const override { return scale > 0 ? scale : devicePixelRatio; }
};

QColor pixelAt(const QImage& image, qreal x, qreal y)
{
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(x * dpr), int(y * dpr));
}

} // namespace

TEST(TexturePaintedItem, ShowsWhatItPaintsAndPaintsAgainOnlyWhenAsked)
{
    QmlHarness harness({200, 160});
    ASSERT_TRUE(harness.loadSource("import QtQuick\nRectangle { color: \"white\" }"));
    Swatch swatch(harness.root());
    swatch.setPosition({40, 30});
    swatch.setSize({100, 80});

    QImage image = harness.grab();
    EXPECT_EQ(pixelAt(image, 90, 70), QColor(Qt::red)) << "the painted fill";
    EXPECT_EQ(pixelAt(image, 45, 35), QColor(Qt::black)) << "in the item's own coordinates";
    EXPECT_EQ(pixelAt(image, 55, 45), QColor(Qt::red));
    EXPECT_EQ(pixelAt(image, 150, 70), QColor(Qt::white)) << "nothing beyond the item";
    EXPECT_EQ(pixelAt(image, 20, 20), QColor(Qt::white));
    const int paints = swatch.paints;
    EXPECT_GE(paints, 1);

    // Another frame without a change paints nothing new.
    harness.root()->setProperty("color", QColor(Qt::lightGray));
    image = harness.grab();
    EXPECT_EQ(pixelAt(image, 20, 20), QColor(Qt::lightGray));
    EXPECT_EQ(swatch.paints, paints) << "painted again without a change";

    // A change of what it paints shows once it asks.
    swatch.color = Qt::blue;
    swatch.update();
    image = harness.grab();
    EXPECT_EQ(pixelAt(image, 90, 70), QColor(Qt::blue));
    EXPECT_EQ(swatch.paints, paints + 1);

    // A resize paints at the new size, unasked.
    swatch.setSize({150, 120});
    image = harness.grab();
    EXPECT_EQ(swatch.paintedSize, QSizeF(150, 120));
    EXPECT_EQ(pixelAt(image, 180, 140), QColor(Qt::blue));
    EXPECT_EQ(swatch.paints, paints + 2);

    // No size, no picture; a size again, the picture is back.
    swatch.setSize({0, 0});
    image = harness.grab();
    EXPECT_EQ(pixelAt(image, 90, 70), QColor(Qt::lightGray));
    swatch.setSize({100, 80});
    image = harness.grab();
    EXPECT_EQ(pixelAt(image, 90, 70), QColor(Qt::blue));
}

TEST(TexturePaintedItem, ACoarserPictureIsPaintedAtItsScaleAndShownAtTheItemsSize)
{
    QmlHarness harness({200, 160});
    ASSERT_TRUE(harness.loadSource("import QtQuick\nRectangle { color: \"white\" }"));
    Swatch swatch(harness.root());
    swatch.scale = 0.5;
    swatch.setPosition({40, 30});
    swatch.setSize({100, 80});

    const QImage image = harness.grab();
    EXPECT_EQ(swatch.pictureSize, QSize(50, 40)) << "half a pixel to the point";
    EXPECT_EQ(swatch.paintedSize, QSizeF(100, 80)) << "painted in the item's own coordinates";
    EXPECT_EQ(pixelAt(image, 120, 90), QColor(Qt::red)) << "scaled up over the whole item";
    EXPECT_EQ(pixelAt(image, 43, 33), QColor(Qt::black));
    EXPECT_EQ(pixelAt(image, 145, 70), QColor(Qt::white)) << "nothing beyond the item";
}
