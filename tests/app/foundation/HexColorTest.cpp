/*
 * Checks the conversion between hex text and QColor in both directions, and from raw component
 * lists to hex text. Reading is lenient: text of an unsupported length gives a fixed fallback
 * colour instead of an error. Writing gives six digits, drops alpha and cuts each channel toward
 * zero. The round-trip test ties the two together, since cutting would lose a level if reading
 * stored a channel even slightly too low.
 */
#include "app/foundation/HexColor.h"
#include "app/settings/ColorThemePreset.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;

namespace {

// Compared instead of QColor itself, whose equality also takes in the colour spec and its 16-bit
// components.
struct Rgba
{
    int red, green, blue, alpha;
    bool operator==(const Rgba&) const = default;
};

Rgba rgbaOf(const QColor& color)
{
    return {color.red(), color.green(), color.blue(), color.alpha()};
}

// Lets GoogleTest print the four channels when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << c.red << ',' << c.green << ',' << c.blue << ',' << c.alpha;
}

} // namespace

TEST(HexColor, ReadsEveryFormOfHexText)
{
    struct Case
    {
        const char* text;
        Rgba rgba;
    };
    // The result for any length other than three, six or eight characters once the surrounding
    // signs and spaces are stripped.
    const Rgba nearTransparent{1, 1, 0, 1};
    // Eight digits put alpha first, so 80FF0000 is red with alpha 128. Three digits are doubled:
    // in "0a5", a becomes AA, which is 170. "ED77ZZ" reads as the number ED77, which fills only
    // green and blue.
    const Case cases[] = {
        {"ED772F", {237, 119, 47, 255}},
        {"#ed772f", {237, 119, 47, 255}},
        {"   ED772F", {237, 119, 47, 255}},
        {"#ED772F;\n", {237, 119, 47, 255}},
        {"#F2F0EF", {242, 240, 239, 255}},
        {"FFF", {255, 255, 255, 255}},
        {"#0a5", {0, 170, 85, 255}},
        {"80FF0000", {255, 0, 0, 128}},
        {"#00000000", {0, 0, 0, 0}},
        // "0x" plus six digits is eight characters: the alpha byte is 0, fully transparent.
        {"0xED772F", {237, 119, 47, 0}},
        {"0x0F", nearTransparent},      // four characters
        {"ED772", nearTransparent},     // five digits
        {"ED772F0", nearTransparent},   // seven
        {"ED772F001", nearTransparent}, // nine
        {"", nearTransparent},          // nothing left
        {"##", nearTransparent},
        // Reading stops at the first character that is no hex digit; the length still counts.
        {"ED77ZZ", {0, 0xED, 0x77, 255}},
        {"GGGGGG", {0, 0, 0, 255}},
        {"12 456", {0, 0, 0x12, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rgbaOf(colorFromHex(QString::fromUtf8(c.text))), c.rgba) << '"' << c.text << '"';
    EXPECT_EQ(colorFromHex(u"ED772F").spec(), QColor::Rgb);
}

TEST(HexColor, WritesSixUpperCaseDigits)
{
    struct Case
    {
        QColor color;
        const char* hex;
    };
    // 0.5 * 255 is 127.5 and is cut to 127, or 7F; 0.25 * 255 is 63.75 and becomes 3F.
    const Case cases[] = {
        {colorFromHex(u"FFFFFF"), "FFFFFF"},
        {colorFromHex(u"#ed772f"), "ED772F"},
        {colorFromHex(u"80FF0000"), "FF0000"},           // alpha is dropped
        {QColor::fromRgbF(0.5f, 0.25f, 1.0f), "7F3FFF"}, // cut toward zero, not rounded
        {QColor::fromHsv(120, 255, 255), "00FF00"},
        {QColor::fromCmyk(0, 255, 255, 0), "FF0000"},
        {QColor::fromHslF(2.0f / 3, 1.0f, 0.5f), "0000FF"},
        // Extended-range components are clamped, never wrapped into three digits or below zero.
        {QColor::fromRgbF(1.25f, -0.5f, 0.5f).toExtendedRgb(), "FF007F"},
        {QColor(), "000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toHex(c.color), c.hex) << c.color.name(QColor::HexArgb).toStdString();
}

TEST(HexColor, EveryThemeColourSurvivesTheRoundTrip)
{
    for (const ColorThemePreset preset : selectablePresets()) {
        for (const QString& hex : {inProgressColorHex(preset), completedColorHex(preset), restDayColorHex(preset)})
            EXPECT_EQ(toHex(colorFromHex(hex)), hex);
    }
    // Red and green each pass through all 256 levels, in opposite directions; level 200 gives
    // "C83764".
    for (int level = 0; level < 256; ++level) {
        const QString hex = QString::asprintf("%02X%02X%02X", level, 255 - level, level / 2);
        EXPECT_EQ(toHex(colorFromHex(hex)), hex);
    }
}

TEST(HexColor, GreyAndOutOfRangeComponentsAreNeitherBlackNorWrapped)
{
    struct Case
    {
        QList<double> components;
        const char* hex;
    };
    // One or two values are grey with optional alpha, three or four are RGB with optional alpha.
    // Values are clamped to 0..1 before the cut, so 0.999 gives 254, or FE. NaN counts as 0, and
    // an empty list gives black.
    const Case cases[] = {
        {{0.5, 1.0}, "7F7F7F"}, // grey level and alpha
        {{1.0}, "FFFFFF"},
        {{0.0, 1.0}, "000000"},
        {{1.0, 0.5, 0.0, 1.0}, "FF7F00"},
        {{1.2, -0.1, 0.999}, "FF00FE"},
        {{std::nan(""), 0.5, std::numeric_limits<double>::infinity()}, "007FFF"},
        {{-std::numeric_limits<double>::infinity(), 2.0, 0.5}, "00FF7F"},
        {{}, "000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexFromComponents(c.components), c.hex);
}

TEST(HexColor, BrandOrangeIsTheClassicInProgressColour)
{
    EXPECT_EQ(toHex(brandOrange()), "ED772F");
    // Both calls return a reference to the same object, not a new colour each time.
    EXPECT_EQ(&brandOrange(), &brandOrange());
}
