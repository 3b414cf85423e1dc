// The laurel badge of every tier, earned and not, and the weather glyph and credit, in the harness.
#include "platform/ui/Services.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Typography.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// Put in front of each QML source below, which therefore starts directly with its root item.
const QByteArray imports = "import QtQuick\nimport Vexlo.UI\nimport Vexlo.Presentation\n";

// The most saturated, else the darkest, pixel of the item's area: a stroke of the badge, not the ground between.
QColor strongestPixel(const QImage& image, const QRectF& rect)
{
    QColor best;
    int bestScore = -1;
    // Item rectangles are in logical units but the image is in device pixels: at a ratio of 2, an
    // item from 12 to 76 covers pixels 24 to 152.
    const qreal dpr = image.devicePixelRatio();
    for (int y = int(rect.top() * dpr); y < int(rect.bottom() * dpr); ++y) {
        for (int x = int(rect.left() * dpr); x < int(rect.right() * dpr); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Colour counts double, so it wins over darkness: pure red scores 2 * 255 + 0 = 510,
            // black 0 + 255 = 255 and white 0.
            const int score = c.hsvSaturation() * 2 + (255 - c.value());
            // Scores are never negative, so the first pixel always replaces the -1, and among
            // equals the earliest stays. A rectangle without pixels returns an invalid colour.
            if (score > bestScore) {
                bestScore = score;
                best = c;
            }
        }
    }
    return best;
}

// The sum of the three channel differences, from 0 to 765. Two greys that are 2 apart in each
// channel have a distance of 6, just within the tolerance used between tiers.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

TEST(LaurelBadge, EveryTierEarnedAndUnearned)
{
    // Two rows of 64 with 18 between them, starting at 14, end at 160, so both fit in the height
    // of 190.
    QmlHarness harness({900, 190});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Column {
        x: 12; y: 14; spacing: 18
        Repeater {
            model: [true, false]
            Row {
                id: line
                required property bool modelData
                spacing: 10
                Repeater {
                    model: BadgeTiers.count
                    LaurelBadge {
                        required property int index
                        objectName: (line.modelData ? "earned" : "unearned") + index
                        tier: index
                        earned: line.modelData
                        height: 64
                    }
                }
            }
        }
    }
})"));
    harness.settle(100);
    // The position in this list is the tier number, so the order matters.
    const char* const days[] = {"7", "14", "30", "60", "100", "200", "365"};
    // One grab serves all tiers: the loop only reads from it, and nothing changes in the scene
    // until the scheme is switched.
    const QImage light = harness.grab();
    QColor firstGrey;
    for (int tier = 0; tier < 7; ++tier) {
        SCOPED_TRACE(tier);
        for (const char* kind : {"earned", "unearned"}) {
            QQuickItem* badge = harness.item(QString::fromLatin1(kind) + QString::number(tier));
            ASSERT_TRUE(badge);
            EXPECT_EQ(badge->height(), 64);
            // The number is the tier's day count whether earned or not, at 0.4 of the height.
            EXPECT_EQ(QmlHarness::accessibleName(badge), QString::fromLatin1(days[tier]));
        }
        // Both laurels loaded, drawn 64 high beside the number.
        QQuickItem* earned = harness.item(QStringLiteral("earned") + QString::number(tier));
        const auto images = earned->findChildren<QQuickItem*>(QStringLiteral("laurelLeft")) +
                            earned->findChildren<QQuickItem*>(QStringLiteral("laurelRight"));
        // The loop below would pass on an empty list, so the count is asserted before the images
        // are looked at.
        ASSERT_EQ(images.size(), 2);
        for (QQuickItem* image : images) {
            EXPECT_EQ(image->property("status").toInt(), 1); // Image.Ready
            EXPECT_EQ(image->height(), 64);
            EXPECT_GT(image->width(), 20);
        }
        const QRectF earnedRect = QmlHarness::sceneRect(earned);
        const QRectF unearnedRect = harness.sceneRect(QStringLiteral("unearned") + QString::number(tier));
        // Earned: the strokes take the tier's colours, darker at the bottom than at the top.
        const QColor earnedTop = strongestPixel(light, earnedRect.adjusted(0, 4, 0, -earnedRect.height() * 0.6));
        // With a height of 64 the upper band runs from 4 to 25.6 and this one from 38.4 to 60. The
        // middle and the outer 4 at each end are left out, so the two samples cannot overlap.
        const QColor earnedBottom = strongestPixel(light, earnedRect.adjusted(0, earnedRect.height() * 0.6, 0, -4));
        EXPECT_LT(earnedBottom.value(), earnedTop.value());
        // Unearned: one faint grey on the background, the same for every tier: the system grey at 0.4 over the
        // light background is about C8.
        const QColor grey = strongestPixel(light, unearnedRect);
        EXPECT_LT(grey.hsvSaturation(), 30);
        // 0xC8 is 200, so values from 188 to 212 pass.
        EXPECT_NEAR(grey.value(), 0xC8, 12);
        // The first tier's grey is the reference for the other six, which catches a tier whose
        // unearned badge keeps a tint of its own.
        if (tier == 0)
            firstGrey = grey;
        else
            EXPECT_LE(distance(grey, firstGrey), 6);
        // Without this check an earned badge drawn in the unearned grey could go unnoticed.
        EXPECT_GT(distance(earnedBottom, grey), 60);
    }
    EXPECT_FALSE(harness.grabPng(QStringLiteral("LaurelBadge_Tiers")).isEmpty());
    // The scene is not loaded again, so the badges have to follow the change of scheme through
    // their bindings.
    harness.setScheme(Scheme::Dark);
    harness.settle(100);
    // Switching to dark changes the unearned grey at once: the system grey at 0.7 over the dark background
    // (0x1A) is about 6B, plainly apart from the ground, where the light 0.4 would give a dim 4B.
    const QImage dark = harness.grab();
    for (int tier = 0; tier < 7; ++tier) {
        SCOPED_TRACE(tier);
        const QRectF unearnedRect = harness.sceneRect(QStringLiteral("unearned") + QString::number(tier));
        // strongestPixel would pick the ground here, because it prefers dark pixels: among greys,
        // 0x1A scores 255 - 26 = 229 and 0x6B only 255 - 107 = 148. On a dark ground the stroke is
        // the brightest pixel instead.
        QColor brightest(Qt::black);
        const qreal dpr = dark.devicePixelRatio();
        for (int y = int(unearnedRect.top() * dpr); y < int(unearnedRect.bottom() * dpr); ++y) {
            for (int x = int(unearnedRect.left() * dpr); x < int(unearnedRect.right() * dpr); ++x) {
                if (dark.pixelColor(x, y).value() > brightest.value())
                    brightest = dark.pixelColor(x, y);
            }
        }
        EXPECT_LT(brightest.hsvSaturation(), 30);
        // 0x6B is 107, so 95 to 119 passes, and the dim 0x4B, which is 75, falls well outside.
        EXPECT_NEAR(brightest.value(), 0x6B, 12);
    }
    EXPECT_FALSE(harness.grabPng(QStringLiteral("LaurelBadge_Tiers")).isEmpty());
}

TEST(LaurelBadge, TextScalesWithTheHeight)
{
    QmlHarness harness({300, 120});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    LaurelBadge { objectName: "badge"; x: 20; y: 10; tier: 2; earned: true; height: 100 }
})"));
    QQuickItem* days = harness.item(QStringLiteral("laurelBadgeDays"));
    ASSERT_TRUE(days);
    EXPECT_EQ(days->property("text").toString(), QStringLiteral("30"));
    // 0.4 of the height of 100; after the change to 50 below, the same rule gives 20.
    EXPECT_DOUBLE_EQ(days->property("fixedSize").toDouble(), 40);
    EXPECT_TRUE(days->property("font").value<QFont>().bold());
    // Gold: the middle of the badge is a warm yellow.
    const QColor gold = strongestPixel(harness.grab(), harness.sceneRect(QStringLiteral("laurelBadgeDays")));
    EXPECT_GT(gold.red(), gold.blue() + 60);
    const QQuickItem* badge = harness.item(QStringLiteral("badge"));
    harness.item(QStringLiteral("badge"))->setHeight(50);
    harness.settle();
    // The pointer to the text item was taken before the height changed, so this also shows that
    // the item is resized in place and not created anew.
    EXPECT_DOUBLE_EQ(days->property("fixedSize").toDouble(), 20);
    EXPECT_LT(badge->implicitWidth(), 150);
}

TEST(WeatherViews, GlyphTakesTheCallersFontAndUnknownShowsAQuestionMark)
{
    QmlHarness harness({260, 90});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Row {
        x: 12; y: 12; spacing: 12
        WeatherIconView { objectName: "sun"; condition: "clear"; font.pixelSize: 40 }
        WeatherIconView { objectName: "storm"; condition: "thunderstorms"; font.pixelSize: 40 }
        WeatherIconView { objectName: "later"; condition: "volcanicAsh"; font.pixelSize: 20 }
    }
})"));
    // A condition the view does not know gives the question mark ornament, so the place is not
    // left blank.
    EXPECT_EQ(harness.text(QStringLiteral("later")), QStringLiteral(u"\u2753"));
    EXPECT_NE(harness.text(QStringLiteral("sun")), harness.text(QStringLiteral("storm")));
    // The font sizes are 40 and 20 pixels; a view with a fixed size of its own would give equal
    // heights.
    EXPECT_GT(harness.sceneRect(QStringLiteral("sun")).height(), harness.sceneRect(QStringLiteral("later")).height());
    EXPECT_FALSE(harness.grabPng(QStringLiteral("WeatherIconView")).isEmpty());
}

TEST(WeatherViews, AttributionStaysTenPointsAndLinksToHttps)
{
    QmlHarness harness({200, 40});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    WeatherAttributionView { objectName: "credit"; x: 12; y: 12 }
})"));
    QQuickItem* legal = harness.item(QStringLiteral("weatherAttributionLegal"));
    ASSERT_TRUE(legal);
    EXPECT_EQ(harness.text(QStringLiteral("weatherAttributionName")), QStringLiteral("Weather"));
    EXPECT_EQ(legal->property("text").toString(), QStringLiteral("Legal"));
    // Both texts at 10 points, the link underlined across its width.
    EXPECT_DOUBLE_EQ(legal->property("fixedSize").toDouble(), 10);
    EXPECT_EQ(harness.item(QStringLiteral("weatherAttributionName"))->height(), legal->height());
    QQuickItem* underline = harness.item(QStringLiteral("weatherAttributionUnderline"));
    ASSERT_TRUE(underline);
    // Compared with contentWidth, the width of the drawn text, because the item itself may be
    // wider than its letters.
    EXPECT_NEAR(underline->width(), legal->property("contentWidth").toDouble(), 0.01);
    // The line must lie below the baseline, where it does not cross the letters.
    EXPECT_GT(underline->y(), legal->property("baselineOffset").toDouble());
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("weatherAttributionLegal")), QAccessible::Link);
    const QUrl destination = legal->property("destination").toUrl();
    EXPECT_EQ(destination.scheme(), QStringLiteral("https"));
    // The address must also pass the app's own test for links it will open; otherwise the credit
    // would look like a link and lead nowhere.
    EXPECT_TRUE(vexlo::ui::WebLinks::isOpenable(destination));
    const QRectF before = harness.sceneRect(QStringLiteral("credit"));
    EXPECT_GT(before.width(), 40);
    // A larger text size leaves the credit as it is.
    harness.viewServices().typography.setScale(1.6);
    harness.settle();
    // Position and size must be exactly as before, which means that the credit ignores the text
    // scale altogether.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("credit")), before);
    // Back to the normal scale, so that the pictures below are not taken at 1.6.
    harness.viewServices().typography.setScale(1);
    EXPECT_FALSE(harness.grabPng(QStringLiteral("WeatherAttributionView")).isEmpty());
    harness.setScheme(Scheme::Dark);
    EXPECT_FALSE(harness.grabPng(QStringLiteral("WeatherAttributionView")).isEmpty());
}
