// Text styles: sizes, weights, optical sizes, the user's text size and digits that do not jitter.
#include "platform/ui/style/Typography.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Fonts.h"
#include "tests/support/QmlHarness.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QRawFont>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

using vexlo::test::QmlHarness;
using vexlo::ui::Typography;

// Walks a table of every case at scale 1.0, where the pixel size must equal the style's own size.
// The display cut is expected from 20 pixels up and the text cut from 17 down.
TEST(Typography, StylesHaveThePlatformSizesAndWeights)
{
    struct Case
    {
        Typography::TextStyle style;
        int size;
        int weight;
        const char* family;
    };
    const Case cases[] = {
        {Typography::LargeTitle, 34, QFont::Normal, "Inter Display"},
        {Typography::Title, 28, QFont::Normal, "Inter Display"},
        {Typography::Title2, 22, QFont::Normal, "Inter Display"},
        {Typography::Title3, 20, QFont::Normal, "Inter Display"},
        {Typography::Headline, 17, QFont::DemiBold, "Inter"},
        {Typography::Body, 17, QFont::Normal, "Inter"},
        {Typography::Callout, 16, QFont::Normal, "Inter"},
        {Typography::Subheadline, 15, QFont::Normal, "Inter"},
        {Typography::Footnote, 13, QFont::Normal, "Inter"},
        {Typography::Caption, 12, QFont::Normal, "Inter"},
        {Typography::Caption2, 11, QFont::Normal, "Inter"},
    };
    // Installed before the first font is resolved: QFontInfo names the family really found, and
    // with the fonts missing that would be a substitute.
    vexlo::ui::Fonts::install();
    for (const auto& c : cases) {
        const QFont font = Typography(1.0).font(c.style);
        EXPECT_EQ(font.pixelSize(), c.size) << int(c.style);
        EXPECT_EQ(font.weight(), c.weight) << int(c.style);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << int(c.style);
    }
    // A weight passed in wins over the style's own: Body is Normal in the table and comes back
    // Bold.
    EXPECT_EQ(Typography(1.0).font(Typography::Body, QFont::Bold).weight(), QFont::Bold);
    EXPECT_EQ(QFontInfo(Typography(1.0).font(Typography::Body, -1, Typography::Serif)).family(),
              QStringLiteral("DejaVu Serif"));
    const QFont monospaced = Typography(1.0).font(Typography::Body, -1, Typography::Monospaced);
    EXPECT_EQ(QFontInfo(monospaced).family(), QStringLiteral("JetBrains Mono"));
    EXPECT_TRUE(QFontInfo(monospaced).fixedPitch());
    // Asks the resolved font, so this holds only if a bold face of the monospaced family is found.
    EXPECT_TRUE(QFontInfo(Typography(1.0).font(Typography::Headline, QFont::Bold, Typography::Monospaced)).bold());
    // The share pictures' fullwidth asterisk comes from the family listed after the monospaced one, not from
    // whatever fontconfig finds.
    const QStringList families = Typography::families(Typography::Monospaced, 17);
    const auto wide = std::find_if(families.begin(), families.end(), [](const QString& family) {
        // QRawFont stands for one physical font, so the answer is about this family's own glyphs
        // and not about a fallback's.
        return QRawFont::fromFont(QFont(family)).supportsCharacter(QChar(0xFF0A));
    });
    ASSERT_NE(wide, families.end());
    EXPECT_EQ(*wide, QStringLiteral("IPAGothic"));
    // The index must be 0 or 1: at most one family may stand before the one that has the glyph.
    EXPECT_LT(std::distance(families.begin(), wide), 2);
    EXPECT_TRUE(Typography::families(Typography::Default, 17).contains(QStringLiteral("Noto Color Emoji")));
}

// One object is taken through a change, a repeat and two out-of-range scales. The steps build on
// each other, as the signal count runs on from the first.
TEST(Typography, TextSizeScalesStylesButNotFixedFonts)
{
    Typography typography(1.0);
    auto* type = &typography;
    QSignalSpy spy(type, &Typography::scaleChanged);
    type->setScale(1.5);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(type->font(Typography::Body).pixelSize(), 26); // 25.5 rounds up
    // 11 * 1.5 = 16.5, which rounds up to 17 as well.
    EXPECT_EQ(type->font(Typography::Caption2).pixelSize(), 17);
    EXPECT_EQ(type->fixedFont(20, QFont::DemiBold).pixelSize(), 20);
    // Setting the scale it already has must not signal again, so the count stays at 1.
    type->setScale(1.5);
    EXPECT_EQ(spy.count(), 1);
    // Out-of-range scales are clamped rather than refused: 10 becomes 3.1 and 0 becomes 0.8.
    type->setScale(10);
    EXPECT_DOUBLE_EQ(type->scale(), 3.1);
    type->setScale(0);
    EXPECT_DOUBLE_EQ(type->scale(), 0.8);
}

// Compares the advance of three narrow digits with that of three wide ones, with tabular digits on
// and off, at each weight, since each weight may come from a different face.
TEST(Typography, MonospacedDigitsAreAllEquallyWide)
{
    ASSERT_TRUE(vexlo::ui::Fonts::install());
    ASSERT_TRUE(vexlo::ui::Fonts::hasTabularDigits());
    for (int weight : {QFont::Normal, QFont::DemiBold, QFont::Bold}) {
        const QFontMetricsF tabular(Typography(1.0).font(Typography::Title, weight, Typography::Rounded, true));
        const QFontMetricsF proportional(Typography(1.0).font(Typography::Title, weight));
        EXPECT_DOUBLE_EQ(tabular.horizontalAdvance(QStringLiteral("111")),
                         tabular.horizontalAdvance(QStringLiteral("888")))
            << weight;
        // The counter-check: without tabular digits the ones are narrower, so the equality above
        // comes from the flag and not from the font's usual digits.
        EXPECT_LT(proportional.horizontalAdvance(QStringLiteral("111")),
                  proportional.horizontalAdvance(QStringLiteral("888")))
            << weight;
        // Letters still come from Inter.
        EXPECT_DOUBLE_EQ(tabular.horizontalAdvance(QStringLiteral("steps")),
                         proportional.horizontalAdvance(QStringLiteral("steps")))
            << weight;
    }
}

// Checks the same rules through QML: a styled text takes size and weight from its style, a fixed
// one keeps its 20 pixels, and both are read again after the text size doubles.
TEST(StyledText, FollowsStyleAndTextSize)
{
    QmlHarness harness({300, 200});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Column {
    StyledText { objectName: "headline"; textStyle: Typography.Headline; text: "Today" }
    StyledText { objectName: "fixed"; fixedSize: 20; weight: Font.DemiBold; text: "Fixed" }
    StyledText { objectName: "ones"; monospacedDigits: true; text: "1111" }
    StyledText { objectName: "eights"; monospacedDigits: true; text: "8888" }
}
)"));
    // Reads the font back from the live item at each call, so the same lambda serves before and
    // after the scale changes.
    auto font = [&](const char* name) {
        return harness.item(QString::fromLatin1(name))->property("font").value<QFont>();
    };
    EXPECT_EQ(font("headline").pixelSize(), 17);
    EXPECT_EQ(font("headline").weight(), QFont::DemiBold);
    EXPECT_EQ(font("fixed").pixelSize(), 20);
    EXPECT_EQ(harness.item(QStringLiteral("ones"))->implicitWidth(),
              harness.item(QStringLiteral("eights"))->implicitWidth());

    // The items follow the typography of the harness's view services. At scale 2 the headline goes
    // from 17 to 34.
    harness.viewServices().typography.setScale(2);
    harness.settle();
    EXPECT_EQ(font("headline").pixelSize(), 34);
    EXPECT_EQ(font("fixed").pixelSize(), 20);
}
