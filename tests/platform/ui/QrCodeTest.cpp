// QR codes: what the encoder gives and what each design draws, read back by a real decoder (zbarimg).
#include "platform/ui/QrCode.h"

#include "tests/support/QrDecode.h"

#include <gtest/gtest.h>

using namespace vexlo::ui;

namespace {

QImage logoImage()
{
    QImage logo(64, 64, QImage::Format_ARGB32_Premultiplied);
    logo.fill(QColor("#34C759"));
    return logo;
}

} // namespace

TEST(QrCode, EncodesAtTheSmallestVersionAndRefusesWhatDoesNotFit)
{
    const auto small = QrSymbol::encode("https://vexlo.app", QrErrorLevel::Quartile);
    ASSERT_TRUE(small);
    EXPECT_EQ((small->size() - 21) % 4, 0);
    EXPECT_LE(small->size(), 29);

    // The same text needs a larger symbol at a higher correction level.
    const auto low = QrSymbol::encode(QString(120, 'a'), QrErrorLevel::Low);
    const auto high = QrSymbol::encode(QString(120, 'a'), QrErrorLevel::High);
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->size(), high->size());

    EXPECT_FALSE(QrSymbol::encode(QString()));
    EXPECT_FALSE(QrSymbol::encode(QString(4000, 'x'), QrErrorLevel::High));
}

TEST(QrCode, FindersSitInThreeCorners)
{
    const auto symbol = QrSymbol::encode("https://vexlo.app");
    ASSERT_TRUE(symbol);
    const int n = symbol->size();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{n - 7, 0}, std::pair{0, n - 7}}) {
        EXPECT_TRUE(symbol->isInFinder(x + 3, y + 3));
        EXPECT_TRUE(symbol->isDark(x, y)) << x << "," << y; // the frame
        EXPECT_FALSE(symbol->isDark(x + 1, y + 1));         // the light ring
        EXPECT_TRUE(symbol->isDark(x + 3, y + 3));          // the centre
    }
    EXPECT_FALSE(symbol->isInFinder(n - 4, n - 4));
    EXPECT_FALSE(symbol->isDark(-1, 0));
    EXPECT_FALSE(symbol->isDark(n, 0));
}

TEST(QrCode, OnePixelAModuleKeepsTheQuietZoneAndTheColours)
{
    const auto symbol = QrSymbol::encode("https://vexlo.app");
    ASSERT_TRUE(symbol);
    QrDesign design;
    design.foreground = QColor("#1C1C1E");
    design.background = QColor("#F2F2F7");
    design.quietModules = 1;
    const QImage image = renderQrCode(*symbol, design);
    ASSERT_EQ(image.width(), symbol->size() + 2);
    for (int i = 0; i < image.width(); ++i) {
        EXPECT_EQ(image.pixelColor(i, 0), design.background);
        EXPECT_EQ(image.pixelColor(0, i), design.background);
    }
    EXPECT_EQ(image.pixelColor(1, 1), design.foreground);
    EXPECT_EQ(image.pixelColor(2, 2), design.background);
}

// zbar finds only square eyes; the round eyes are checked by their shape below.
TEST(QrCode, EveryDesignWithSquareEyesStillReads)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    struct Case
    {
        const char* name;
        QrErrorLevel level;
        QrDesign design;
        int side;
    };
    QrDesign squares;
    squares.quietModules = 1;
    QrDesign dots;
    dots.quietModules = 3;
    dots.modules = QrShape::Circle;
    QrDesign withLogo = dots;
    withLogo.logo = logoImage();
    withLogo.logoFraction = 0.25;
    QrDesign darkTicket;
    darkTicket.foreground = QColor("#F2F2F7");
    darkTicket.background = QColor("#2C2C2E");
    const Case cases[] = {
        {"squares scaled up", QrErrorLevel::Quartile, squares, 400},
        {"circles with a wide quiet zone", QrErrorLevel::Quartile, dots, 1024},
        {"circles around a quarter-wide logo", QrErrorLevel::Quartile, withLogo, 1024},
        {"light on dark", QrErrorLevel::Quartile, darkTicket, 400},
    };
    const QString text = "https://apps.vexlo.app/id6739483022";
    for (const Case& c : cases) {
        const auto symbol = QrSymbol::encode(text, c.level);
        ASSERT_TRUE(symbol) << c.name;
        const QImage image = renderQrCode(*symbol, c.design, c.side);
        EXPECT_EQ(image.size(), QSize(c.side, c.side)) << c.name;
        // zbar wants dark on light: a light-on-dark code is read inverted, as a phone's camera would.
        QImage readable = image;
        if (c.design.foreground.lightness() > c.design.background.lightness())
            readable.invertPixels();
        EXPECT_EQ(vexlo::test::decodedQrCode(readable), text) << c.name;
    }
}

TEST(QrCode, TheLogoClearsTheModulesUnderIt)
{
    const auto symbol = QrSymbol::encode("https://vexlo.app");
    ASSERT_TRUE(symbol);
    QrDesign design;
    design.logo = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    design.logo.fill(Qt::red);
    design.logoFraction = 0.25;
    const QImage image = renderQrCode(*symbol, design, 600);
    const QColor centre = image.pixelColor(300, 300);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    // Outside the logo's circle, its corners keep the background or modules, never the logo.
    const QColor corner = image.pixelColor(300 - 60, 300 - 60);
    EXPECT_FALSE(corner.red() > 200 && corner.green() < 60);
}

TEST(QrCode, RoundEyesAreRingsAroundTheirCentre)
{
    const auto symbol = QrSymbol::encode("https://vexlo.app");
    ASSERT_TRUE(symbol);
    QrDesign design;
    design.quietModules = 0;
    design.eyes = QrShape::Circle;
    const int module = 20;
    const QImage image = renderQrCode(*symbol, design, symbol->size() * module);
    const auto at = [&](qreal mx, qreal my) { return image.pixelColor(int(mx * module), int(my * module)); };
    EXPECT_EQ(at(0.2, 0.2), design.background); // the frame's corner is cut round
    EXPECT_EQ(at(3.5, 0.5), design.foreground); // its top
    EXPECT_EQ(at(3.5, 1.5), design.background); // the light ring
    EXPECT_EQ(at(3.5, 3.5), design.foreground); // the centre
    EXPECT_EQ(at(0.5, 3.5), design.foreground); // its left
}
