// Texts, conditions and maths of the shared presentation pieces.
#include "app/presentation/AppearanceHelper.h"
#include "app/presentation/ContainerLayout.h"
#include "app/presentation/PresentationHelpers.h"
#include "app/presentation/controls/CandyTint.h"
#include "app/presentation/controls/InfiniteScroll.h"
#include "app/presentation/sheets/AdaptiveSheetPresenter.h"
#include "app/presentation/surfaces/Backdrop.h"
#include "app/presentation/surfaces/GlowItems.h"
#include "app/presentation/surfaces/GoalCelebration.h"
#include "app/presentation/surfaces/GradientFilledImage.h"
#include "app/presentation/surfaces/WelcomeGlowField.h"

#include "platform/defaults/DefaultsSuite.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/surfaces/Blur.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo::presentation;

// The four presets are pinned as opaque centre and edge colours plus one shared rim, so changing a
// shade in the code means changing it here too.
TEST(CandyTint, PresetsFromHexWithTranslucentWhiteRim)
{
    // These literals carry no alpha byte. QColor's constructor from a QRgb ignores alpha and
    // yields an opaque colour, so equality also requires the preset to be opaque.
    EXPECT_EQ(CandyTint::red().center, QColor(0xFF7E78));
    EXPECT_EQ(CandyTint::red().edge, QColor(0xE8443D));
    EXPECT_EQ(CandyTint::yellow().center, QColor(0xFFD960));
    EXPECT_EQ(CandyTint::yellow().edge, QColor(0xE8A317));
    EXPECT_EQ(CandyTint::green().center, QColor(0x5FE07A));
    EXPECT_EQ(CandyTint::green().edge, QColor(0x1FA53C));
    EXPECT_EQ(CandyTint::blue().center, QColor(0x7FB8FF));
    EXPECT_EQ(CandyTint::blue().edge, QColor(0x2D7FF9));
    // Taking addresses compiles only because the presets are returned by reference; a preset
    // returned by value would break this loop and the identity check after it.
    for (const CandyTint* tint : {&CandyTint::red(), &CandyTint::yellow(), &CandyTint::green(), &CandyTint::blue()}) {
        // rgb() reports full alpha whatever the colour holds, so this compares the three channels
        // alone and leaves the translucency to the next line.
        EXPECT_EQ(tint->rim.rgb(), QColor(Qt::white).rgb());
        // The tolerance absorbs storage in 8 bits: 0.55 becomes 140/255, about 0.549.
        EXPECT_NEAR(tint->rim.alphaF(), 0.55, 0.005);
    }
    EXPECT_EQ(&CandyTint::red(), &CandyTint::red()); // built once
}

TEST(CandyTint, DiscGeometryAndSchemeShadow)
{
    // For a disc 28 across, the expected values are 0.45 of the diameter for the symbol, 0.65 for
    // the gradient's end, and 0.35 by 0.30 for the highlight.
    EXPECT_DOUBLE_EQ(Candy::symbolPointSize(28), 12.6);
    EXPECT_DOUBLE_EQ(Candy::gradientEndRadius(28), 18.2);
    EXPECT_EQ(Candy::highlightPoint(28), QPointF(9.8, 8.4));
    // The far corner of the disc lies beyond the gradient's end: flat edge colour there.
    const QPointF lowerRight(14 + 14 / std::sqrt(2.0), 14 + 14 / std::sqrt(2.0));
    // The rim point is at about (23.9, 23.9), which is some 20.95 from the highlight at (9.8,
    // 8.4), against an end radius of 18.2.
    EXPECT_GT(QLineF(Candy::highlightPoint(28), lowerRight).length(), Candy::gradientEndRadius(28));
    EXPECT_DOUBLE_EQ(Candy::shadowOpacity(false), 0.18);
    EXPECT_DOUBLE_EQ(Candy::shadowRadius(false), 3);
    // With true the shadow is denser but tighter: 0.45 at radius 2 against 0.18 at radius 3.
    EXPECT_DOUBLE_EQ(Candy::shadowOpacity(true), 0.45);
    EXPECT_DOUBLE_EQ(Candy::shadowRadius(true), 2);
}

TEST(AppearanceHelper, ModeMapsToInterfaceStyle)
{
    EXPECT_EQ(AppearanceHelper::styleForMode(0), InterfaceStyle::Unspecified);
    EXPECT_EQ(AppearanceHelper::styleForMode(1), InterfaceStyle::Light);
    EXPECT_EQ(AppearanceHelper::styleForMode(2), InterfaceStyle::Dark);
    // 5 and -1 stand for stored values outside 0 to 2. They have to land on Unspecified, not be
    // cast to some enumerator.
    EXPECT_EQ(AppearanceHelper::styleForMode(5), InterfaceStyle::Unspecified);
    EXPECT_EQ(AppearanceHelper::styleForMode(-1), InterfaceStyle::Unspecified);
}

TEST(AppearanceHelper, ReadsTheSettingAndAppliesItToTheAppearanceItIsGiven)
{
    // The helper reads the same suite, so the test steers it through the stored key alone. The key
    // is removed before the first check and again at the end, so that neither an earlier value nor
    // this test's last one influences a result.
    auto& settings = vexlo::DefaultsSuite::appGroupOrStandard();
    // A local appearance shows that the helper changes the object it is handed; no shared instance
    // is consulted here.
    vexlo::ui::Appearance given(nullptr);
    auto* appearance = &given;
    settings.remove(QStringLiteral("appearanceMode"));
    EXPECT_EQ(AppearanceHelper::currentInterfaceStyle(), InterfaceStyle::Unspecified); // the default 0

    settings.setValue(QStringLiteral("appearanceMode"), qint64(2));
    AppearanceHelper::applyToAllWindows(*appearance);
    EXPECT_TRUE(appearance->isDark());
    EXPECT_EQ(appearance->mode(), vexlo::ui::Appearance::Dark);

    settings.setValue(QStringLiteral("appearanceMode"), qint64(1));
    AppearanceHelper::applyToAllWindows(*appearance);
    EXPECT_FALSE(appearance->isDark());

    // An unknown mode arrives while the appearance is still light from the step before, so the
    // check shows that it actively returns to following the system and does not merely keep the
    // last setting.
    settings.setValue(QStringLiteral("appearanceMode"), qint64(5));
    AppearanceHelper::applyToAllWindows(*appearance);
    EXPECT_EQ(appearance->mode(), vexlo::ui::Appearance::System);
    // The system's own scheme differs between machines, so the result is compared with what the
    // appearance reports for the system, not with a fixed value.
    EXPECT_EQ(appearance->isDark(), appearance->systemIsDark());
    // EXPECT failures do not leave the function, so this clean-up is reached even when a check
    // above has failed.
    settings.remove(QStringLiteral("appearanceMode"));
}

TEST(SurfaceColors, LightAndDarkValues)
{
    EXPECT_EQ(appBackground(false), QColor(0xF2, 0xF0, 0xEF));
    EXPECT_EQ(cardBackground(false), QColor(Qt::white));
    // Half a step of an 8-bit channel is just under 0.002, so the tolerance accepts the rounding
    // of 0.102 to 26/255 but not a neighbouring shade further away.
    EXPECT_NEAR(appBackground(true).redF(), 0.102, 0.002);
    EXPECT_EQ(appBackground(true).red(), appBackground(true).blue());
    EXPECT_NEAR(cardBackground(true).greenF(), 0.15, 0.002);
    EXPECT_EQ(cardBackground(true).alpha(), 255);
}

TEST(ContainerLayout, OnlyRealAndNewSizesReplaceTheStoredOne)
{
    // The function takes the stored size by reference and returns whether it replaced it. The same
    // variable runs through the whole test, so each call depends on the state left by the one
    // before.
    QSizeF stored = ContainerLayout{}.containerSize;
    EXPECT_EQ(stored, QSizeF(402, 800));
    // One bad side is enough to refuse the whole size, even though the width of 390 is usable.
    EXPECT_FALSE(offerContainerSize(stored, {390, 0}));
    EXPECT_FALSE(offerContainerSize(stored, {-1, 500}));
    // Ordered comparisons with NaN are false, so a guard phrased as "refuse when not above zero"
    // catches it while "refuse when zero or less" would let it through.
    EXPECT_FALSE(offerContainerSize(stored, {qQNaN(), 500}));
    EXPECT_EQ(stored, QSizeF(402, 800));
    EXPECT_TRUE(offerContainerSize(stored, {390, 844}));
    // Offering the stored size again reports no change, which lets a caller use the result to skip
    // needless layout work.
    EXPECT_FALSE(offerContainerSize(stored, {390, 844}));
    EXPECT_EQ(stored, QSizeF(390, 844));
}

TEST(AdaptiveSheetPresenter, GlassFromVersion26AndTheSheetPaddingThatGoesWithIt)
{
    // 25 and 26 sit on either side of the threshold; 27 shows that it is a lower bound and not a
    // match for one version.
    EXPECT_FALSE(usesGlass(25));
    EXPECT_TRUE(usesGlass(26));
    EXPECT_TRUE(usesGlass(27));
    // The padding switches at the same version as the glass: 24 from 26 on, 80 before it.
    EXPECT_EQ(adaptiveSheetTopPadding(26), 24);
    EXPECT_EQ(adaptiveSheetTopPadding(25), 80);
}

TEST(AdaptiveSheetPresenter, ExactlyOnePresentationHoldsTheBinding)
{
    // The first flag is set for a regular width and the second for everything else, an unknown
    // size class included. Two flags set together would present the same content twice; both are
    // clear when nothing is presented.
    EXPECT_EQ(adaptivePresentationTargets(true, SizeClass::Regular), (PresentationTargets{true, false}));
    EXPECT_EQ(adaptivePresentationTargets(true, SizeClass::Compact), (PresentationTargets{false, true}));
    EXPECT_EQ(adaptivePresentationTargets(true, std::nullopt), (PresentationTargets{false, true}));
    EXPECT_EQ(adaptivePresentationTargets(false, SizeClass::Regular), (PresentationTargets{false, false}));
    EXPECT_EQ(horizontalSizeClass(393), SizeClass::Compact);
    EXPECT_EQ(horizontalSizeClass(1024), SizeClass::Regular);
    // What QML asks, by window width: regular from 700 points.
    const AdaptiveSheetPresenter rules;
    // Half a point below the threshold still counts as compact. Rounding the width to whole points
    // first would turn 699.5 into 700 and choose the other presentation.
    EXPECT_EQ(rules.presentationTargets(true, 699.5), (PresentationTargets{false, true}));
    EXPECT_EQ(rules.presentationTargets(true, 700), (PresentationTargets{true, false}));
    EXPECT_EQ(rules.presentationTargets(false, 700), (PresentationTargets{false, false}));
}

TEST(AdaptiveSheetPresenter, ASheetOfAFixedHeightIsASheetAtEveryWidth)
{
    // A detent above zero overrides the size class and sets the first flag. A detent of 0 means no
    // fixed height, and the choice falls back to the rule by width, as the last two cases show.
    struct Case
    {
        bool presented;
        std::optional<SizeClass> sizeClass;
        double detent;
        PresentationTargets expected;
    };
    const QList<Case> cases{
        {true, SizeClass::Compact, 500, {true, false}}, {true, SizeClass::Regular, 500, {true, false}},
        {true, std::nullopt, 500, {true, false}},       {false, SizeClass::Compact, 500, {false, false}},
        {true, SizeClass::Compact, 0, {false, true}},   {true, SizeClass::Regular, 0, {true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adaptivePresentationTargets(c.presented, c.sizeClass, c.detent), c.expected) << c.detent;
    const AdaptiveSheetPresenter rules;
    // These two calls repeat the rule through the object QML talks to, which takes a window width:
    // 393 is compact, so only the detent makes the difference between them.
    EXPECT_EQ(rules.detentPresentationTargets(true, 393, 500), (PresentationTargets{true, false}));
    EXPECT_EQ(rules.detentPresentationTargets(true, 393, 0), (PresentationTargets{false, true}));
}

TEST(AdaptiveSheetPresenter, ASheetOfAFixedHeightSitsOnTheBottomEdgeOfAPhoneAndCentredOnAWideWindow)
{
    // On a compact window the sheet takes the full width and ends at the bottom: 852 - 500 gives y
    // 352. On a regular one it is 540 wide and centred both ways: (1200 - 540) / 2 = 330 and (900
    // - 500) / 2 = 200. The height is capped at 40 less than the window, so 400 leaves 360 at y
    // 40, and 300 leaves 260 centred at y 20.
    struct Case
    {
        QSizeF window;
        double detent;
        QRectF expected;
    };
    const QList<Case> cases{
        {{393, 852}, 500, {0, 352, 393, 500}},
        {{1200, 900}, 500, {330, 200, 540, 500}},
        {{720, 900}, 500, {90, 200, 540, 500}},
        {{393, 400}, 500, {0, 40, 393, 360}}, // a short window keeps some of the screen behind in view
        {{1200, 300}, 500, {330, 20, 540, 260}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detentSheetFrame(c.window.width(), c.window.height(), c.detent), c.expected)
            << c.window.width() << "x" << c.window.height();
}

TEST(AdaptiveSheetPresenter, TallFormSheetOnlyOnRegularWidthFromVersion18)
{
    // Both conditions have to hold. The result is an optional width, and an empty one tells the
    // caller to leave the sheet's width alone, which is also the answer for an unknown size class.
    EXPECT_EQ(tallFormSheetWidth(18, SizeClass::Regular), 540);
    EXPECT_EQ(tallFormSheetWidth(17, SizeClass::Regular), std::nullopt);
    EXPECT_EQ(tallFormSheetWidth(26, SizeClass::Compact), std::nullopt);
    EXPECT_EQ(tallFormSheetWidth(26, std::nullopt), std::nullopt);
}

TEST(CoachGradient, FourStopsTopToBottomBuiltOnce)
{
    const QList<QColor>& stops = coachGradientStops();
    // ASSERT stops the test here when the count is wrong, because the lines below index the list
    // directly.
    ASSERT_EQ(stops.size(), 4);
    EXPECT_NEAR(stops[0].blueF(), 0.96, 0.003);
    EXPECT_NEAR(stops[1].redF(), 0.61, 0.003);
    EXPECT_NEAR(stops[2].greenF(), 0.36, 0.003);
    EXPECT_NEAR(stops[3].redF(), 1.0, 0.003);
    // Equal addresses mean that both calls return the same list; equal contents would not prove
    // that.
    EXPECT_EQ(&coachGradientStops(), &stops);
}

TEST(WeatherTiles, TemperatureColoursAndSymbolsByBand)
{
    struct Case
    {
        double celsius;
        TintPair colours;
        QString symbol;
    };
    // Each band includes its lower bound: 9.9 is still in the band of 0, and 10 opens the next.
    // Colours and symbols change at different temperatures, so 32 switches the symbol to high
    // while the colours stay orange and yellow until a later band. NaN fails each "less than" test
    // and therefore ends in the last band.
    const QList<Case> cases{
        {-5, {"blue", "indigo"}, "thermometer.low"},        {0, {"teal", "blue"}, "thermometer.low"},
        {9.9, {"teal", "blue"}, "thermometer.low"},         {10, {"green", "teal"}, "thermometer.medium"},
        {20, {"yellow", "green"}, "thermometer.medium"},    {28, {"orange", "yellow"}, "thermometer.medium"},
        {31.9, {"orange", "yellow"}, "thermometer.medium"}, {32, {"orange", "yellow"}, "thermometer.high"},
        {35, {"red", "orange"}, "thermometer.high"},        {qQNaN(), {"red", "orange"}, "thermometer.high"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(temperatureColors(c.celsius), c.colours) << c.celsius;
        EXPECT_EQ(temperatureSymbol(c.celsius), c.symbol) << c.celsius;
    }
}

TEST(WeatherTiles, HumidityColoursByBand)
{
    // 79.9 and 80 pin the edge of the top band: a bound belongs to the band above it.
    const QList<QPair<double, TintPair>> cases{
        {10, {"yellow", "orange"}}, {30, {"green", "teal"}},  {45, {"teal", "cyan"}},
        {60, {"blue", "teal"}},     {79.9, {"blue", "teal"}}, {80, {"indigo", "blue"}},
    };
    for (const auto& [humidity, colours] : cases)
        EXPECT_EQ(humidityColors(humidity), colours) << humidity;
}

TEST(CompactStepText, ThousandsRoundHalfAwayFromZero)
{
    // Zero and negative counts give no text, so a day without steps shows no figure. Below 1000
    // the number stands as it is. From there it is rounded to whole thousands, with 1499 going
    // down and 1500 up, and there is no larger unit: 999500 becomes 1000K.
    const QList<QPair<qint64, QString>> cases{{0, ""},          {-4, ""},         {1, "1"},     {999, "999"},
                                              {1000, "1K"},     {1499, "1K"},     {1500, "2K"}, {12345, "12K"},
                                              {999499, "999K"}, {999500, "1000K"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(compactStepText(count), text) << count;
}

TEST(CompactStepText, AFigureNeverRoundsAcrossTheDaysGoal)
{
    struct Case
    {
        qint64 count;
        qint64 goal;
        const char* text;
    };
    // Plain rounding is kept unless it lands on the wrong side of the goal; then one decimal is
    // shown, cut down for a missed day and rounded up for a met one. 8569 of 9000 would round to
    // 9K and look met, so it becomes 8.5K. 9341 of 9300 would round to 9K and look missed, so it
    // becomes 9.4K. 9341 of 9000 needs no decimal, since 9K already reaches the goal.
    const Case cases[]{
        {8569, 9000, "8.5K"},                                           // missed: 9K would read as the goal
        {8999, 9000, "8.9K"}, {8499, 9000, "8K"},                       // rounds below the goal: the thousands stand
        {9000, 9000, "9K"},   {9341, 9000, "9K"}, {9341, 9300, "9.4K"}, // met: 9K would be short of it
        {9100, 9300, "9K"},   {9499, 9500, "9K"}, {9500, 9500, "10K"},  {12345, 10000, "12K"},
        {950, 1000, "950"},   {640, 0, "640"},    {8569, 0, "9K"}, // no goal
        {0, 9000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compactStepText(c.count, c.goal), c.text) << c.count << " of " << c.goal;

    // Over a range of goals no missed day shares a figure with a met one.
    for (const qint64 goal : {1000, 5250, 7001, 8999, 9000, 9500, 10000, 12345}) {
        QSet<QString> missed;
        QSet<QString> met;
        // 1500 either way covers more than one full rounding step on both sides. The start is held
        // at 1 because the range for a goal of 1000 would otherwise begin at -500, where the text
        // is empty.
        for (qint64 count = std::max<qint64>(goal - 1500, 1); count <= goal + 1500; ++count)
            (count < goal ? missed : met).insert(compactStepText(count, goal));
        // One text found in both sets would mean that a reader cannot tell a missed day from a met
        // one.
        EXPECT_FALSE(missed.intersects(met)) << goal;
    }
}

TEST(ScreenMetrics, WidthBandsHeightAndCornerRadius)
{
    // The bands are 428 to 500 for 130 and 390 up to 428 for 110, with both limits of the wider
    // band included. Widths outside them on either side, 389 as well as 501, give 80, and an
    // unknown width has its own value of 100.
    const QList<QPair<std::optional<double>, double>> widths{{std::nullopt, 100}, {500, 130}, {428, 130}, {501, 80},
                                                             {427.9, 110},        {390, 110}, {389, 80}};
    for (const auto& [width, metric] : widths)
        EXPECT_EQ(screenWidthMetric(width), metric) << width.value_or(-1);
    // 667 is the last height that counts as small, and an unknown height does not count as small.
    EXPECT_TRUE(isSmallScreen(667));
    EXPECT_FALSE(isSmallScreen(668));
    EXPECT_FALSE(isSmallScreen(std::nullopt));
    EXPECT_EQ(displayCornerRadius(QVariant(55.0)), 55);
    EXPECT_EQ(displayCornerRadius(QVariant(0.0)), 32);
    EXPECT_EQ(displayCornerRadius(QVariant(-3)), 32);
    EXPECT_EQ(displayCornerRadius(QVariant()), 32);
    // QVariant would readily convert this text to 44, so the fallback of 32 shows that the type is
    // examined and not just the converted number. Zero, negative and missing values take the same
    // fallback.
    EXPECT_EQ(displayCornerRadius(QVariant(QStringLiteral("44"))), 32);
}

TEST(DistancePerStep, AveragesDaysWithStepsAndDistance)
{
    const QString json = QStringLiteral(R"([{"stepCount": 10000, "distance": 7.5},
                                            {"stepCount": 5000, "distance": 0},
                                            {"stepCount": 0, "distance": 3},
                                            {"stepCount": 2000, "distance": 1.5}])");
    // Only the first and last days count: 7.5 + 1.5 over 10000 + 2000. Letting in the day without
    // distance would divide by 17000, and the day without steps would add 3 to the distance;
    // either would skew the step length.
    EXPECT_DOUBLE_EQ(distancePerStep(json), 9.0 / 12000.0);
    // With no usable day there is nothing to divide by, so a fixed length of 0.00076 is returned
    // for a missing value as for unreadable text.
    EXPECT_DOUBLE_EQ(distancePerStep(QVariant()), 0.00076);
    EXPECT_DOUBLE_EQ(distancePerStep(QStringLiteral("not json")), 0.00076);
    // The same data may arrive as an already parsed list of maps; one day of 100 steps and 0.1
    // gives 0.001.
    const QVariantList list{QVariantMap{{"stepCount", 100}, {"distance", 0.1}}};
    EXPECT_DOUBLE_EQ(distancePerStep(list), 0.001);
}

namespace {

/// A card's glow: 300 by 100 with room for the blur, a 4-point line blurred by a sigma of 5.
ProgressGlowShape cardGlow(qreal progress)
{
    ProgressGlowShape shape;
    // 340 by 140 is the card's 300 by 100 plus the inset of 20 on each side.
    shape.size = QSizeF(340, 140);
    // The inset leaves the blur room to die out: the line's outer edge is 2 from its middle, so
    // the frame lies 18 beyond it, more than three sigmas of 5.
    shape.inset = 20;
    shape.lineWidth = 4;
    shape.sigma = 5;
    shape.cornerRadius = 20;
    shape.progress = progress;
    return shape;
}

/// What a blurred line covers on its own middle: the Gaussian's mass over the line's width.
qreal onTheLine(const ProgressGlowShape& shape)
{
    // The mass of a Gaussian within half the line's width on either side is erf(w / (2 sigma sqrt
    // 2)). For a width of 4 and a sigma of 5 that is about 0.31, so even the middle of the line is
    // far from opaque.
    return std::erf(shape.lineWidth / 2 / shape.sigma / std::sqrt(2.0));
}

} // namespace

TEST(ProgressGlow, CoversTheOutlineFromTheTopCentreClockwise)
{
    struct Case
    {
        const char* where;
        qreal progress;
        QPointF at;
        qreal share; ///< of what the line covers on its middle; negative: next to nothing
    };
    // The outline runs 20 in from the frame: top y 20, bottom y 120, left x 20, right x 320; its top centre is x 170.
    const QList<Case> cases{
        {"top, full", 1, {170, 20}, 1},
        {"bottom, full", 1, {170, 120}, 1},
        {"left, full", 1, {20, 70}, 1},
        {"corner, full", 1, {20 + 20 - 20 / std::sqrt(2.0), 20 + 20 - 20 / std::sqrt(2.0)}, 1},
        {"inside, full", 1, {170, 70}, -1},
        {"beyond the frame's edge, full", 1, {170, 0.5}, -1},
        {"right of the start, a quarter", 0.25, {250, 20}, 1},
        {"right edge, a quarter", 0.25, {320, 40}, 1},
        {"left of the start, a quarter", 0.25, {90, 20}, -1},
        {"bottom, a quarter", 0.25, {170, 120}, -1},
        {"left edge, half", 0.5, {20, 70}, -1},
        {"the start itself, half", 0.5, {170, 20}, 0.5},
        {"the end itself, half", 0.5, {170, 120}, 0.5},
        {"anywhere, none", 0, {170, 20}, -1},
        {"below the start, less than nothing", -0.3, {250, 20}, -1},
        {"above the full, more than all", 1.4, {20, 70}, 1},
    };
    for (const Case& c : cases) {
        const ProgressGlowShape shape = cardGlow(c.progress);
        const qreal coverage = shape.coverage(c.at.x(), c.at.y());
        if (c.share < 0)
            EXPECT_LT(coverage, 0.01) << c.where;
        else
            EXPECT_NEAR(coverage, c.share * onTheLine(shape), 0.01) << c.where;
    }
    // A blurred stroke is softer away from its middle, the same on both sides.
    const ProgressGlowShape full = cardGlow(1);
    // Both points are 6 from the line's middle at y 20, one outside the outline and one inside, on
    // a straight stretch where no corner disturbs the symmetry.
    EXPECT_NEAR(full.coverage(170, 14), full.coverage(170, 26), 1e-6);
    EXPECT_LT(full.coverage(170, 14), full.coverage(170, 20) - 0.05);
}

TEST(ProgressGlow, PictureIsPremultipliedAtItsOwnScale)
{
    const ProgressGlowShape shape = cardGlow(1);
    const QImage half = progressGlowImage(shape, QColor(255, 128, 0, 128), 0.5);
    // Half a pixel per point turns 340 by 140 into 170 by 70. A wrong size ends the test before
    // pixels are read by position.
    ASSERT_EQ(half.size(), QSize(170, 70));
    // Pixel (85, 10) is centred on the point (171, 21), on the top of the outline.
    const QColor top = QColor::fromRgba(half.pixel(85, 10));
    // The colour's own alpha of 128 scales the line's coverage, and the product is the pixel's
    // final alpha.
    const qreal k = shape.coverage(171, 21) * 128 / 255.0;
    // For a premultiplied image pixel() hands back the stored value without dividing by alpha, so
    // the channels can be compared with premultiplied figures directly.
    EXPECT_NEAR(qAlpha(half.pixel(85, 10)), k * 255, 1);
    EXPECT_NEAR(qRed(half.pixel(85, 10)), k * 255, 1) << "red premultiplied by the colour's and the line's alpha";
    EXPECT_NEAR(qGreen(half.pixel(85, 10)), k * 128, 1);
    EXPECT_EQ(qBlue(half.pixel(85, 10)), 0);
    EXPECT_GT(top.alpha(), 20);
    // This pixel is centred on (171, 71), about 49 from the nearest stretch of line, where the
    // blur has to round down to exactly zero.
    EXPECT_EQ(qAlpha(half.pixel(85, 35)), 0) << "nothing inside";
    EXPECT_EQ(progressGlowImage(shape, Qt::transparent, 0.5).pixel(85, 10), 0u);
    // A scale of zero leaves no pixels to fill, so the result is a null image.
    EXPECT_TRUE(progressGlowImage(shape, Qt::red, 0).isNull());
    EXPECT_EQ(progressGlowImage(shape, Qt::red, 1.5).size(), QSize(510, 210));
}

TEST(ProgressGlow, PictureIsSampledAboutEveryHalfSigmaAtMostAtTheScreensPixels)
{
    ProgressGlowBlur glow;
    struct Case
    {
        qreal sigma;
        qreal devicePixelRatio;
        qreal pixelsPerPoint;
    };
    // The rate is two samples per sigma, capped at the device pixel ratio. A sigma of 4 needs 0.5
    // on any of these screens. A sigma of 0.5 asks for 4 and is held to 1 or 3, since finer pixels
    // than the screen's would be wasted.
    for (const Case c :
         {Case{4, 1, 0.5}, Case{4, 3, 0.5}, Case{0.5, 1, 1}, Case{0.5, 3, 3}, Case{1, 2, 2}, Case{8, 2, 0.25}}) {
        glow.setSigma(c.sigma);
        EXPECT_DOUBLE_EQ(glow.pixelsPerPoint(c.devicePixelRatio), c.pixelsPerPoint)
            << c.sigma << " at " << c.devicePixelRatio;
    }
}

TEST(GradientFilledImage, FillsTheShapeTopToBottomThroughEvenlySpacedColours)
{
    // A 4 by 9 shape: full in column 0, half in column 1, empty in column 2, a quarter in column 3.
    QImage shape(4, 9, QImage::Format_ARGB32_Premultiplied);
    // A ratio other than 1 is set so that the check below can tell whether the result keeps it;
    // losing it would draw the image at twice its size.
    shape.setDevicePixelRatio(2);
    // The shape is black throughout, so any colour in the result must come from the gradient and
    // only the alpha from the shape.
    for (int y = 0; y < shape.height(); ++y) {
        shape.setPixel(0, y, qRgba(0, 0, 0, 255));
        shape.setPixel(1, y, qRgba(0, 0, 0, 128));
        shape.setPixel(2, y, qRgba(0, 0, 0, 0));
        shape.setPixel(3, y, qRgba(0, 0, 0, 64));
    }
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    struct Case
    {
        const char* what;
        QList<QColor> colors;
        int row;
        QRgb full; ///< the premultiplied colour where the shape is whole
    };
    // Rows are sampled at their centres: row 4 (of 9) is the middle, rows 0 and 8 a ninth of a step from the ends.
    const QList<Case> cases{
        {"one colour, top", {red}, 0, qRgba(255, 0, 0, 255)},
        {"one colour, bottom", {red}, 8, qRgba(255, 0, 0, 255)},
        {"three colours, middle", {red, green, blue}, 4, qRgba(0, 255, 0, 255)},
        {"three colours, top", {red, green, blue}, 0, qRgba(227, 28, 0, 255)},
        {"three colours, bottom", {red, green, blue}, 8, qRgba(0, 28, 227, 255)},
        {"two colours, middle", {red, blue}, 4, qRgba(128, 0, 128, 255)},
        {"a clear colour mixed premultiplied",
         {QColor(255, 0, 0, 0), QColor(0, 0, 255, 255)},
         4,
         qRgba(0, 0, 128, 128)},
        {"no colour", {}, 4, qRgba(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        const QImage filled = gradientFilled(shape, c.colors);
        // Size and pixel ratio are checked even for the case without colours, which yields a fully
        // clear image and not a null one.
        ASSERT_EQ(filled.size(), shape.size()) << c.what;
        EXPECT_EQ(filled.devicePixelRatio(), 2) << c.what;
        const QRgb whole = filled.pixel(0, c.row);
        // All four channels get a tolerance of one step, since blending in 8 bits may round either
        // way.
        for (auto [channel, expected] :
             {std::pair{qRed(whole), qRed(c.full)}, std::pair{qGreen(whole), qGreen(c.full)},
              std::pair{qBlue(whole), qBlue(c.full)}, std::pair{qAlpha(whole), qAlpha(c.full)}})
            EXPECT_NEAR(channel, expected, 1) << c.what;
        // Partly covered columns hold the same colour scaled by the shape's alpha, so soft edges
        // stay soft. Red is checked as well because the scaling has to reach the premultiplied
        // channels too.
        EXPECT_NEAR(qAlpha(filled.pixel(1, c.row)), qAlpha(c.full) * 128 / 255.0, 1) << c.what << ": half covered";
        EXPECT_NEAR(qRed(filled.pixel(1, c.row)), qRed(c.full) * 128 / 255.0, 1) << c.what;
        // Where the shape is empty the pixel must be exactly zero: a premultiplied colour left
        // behind with no alpha would still add light when drawn.
        EXPECT_EQ(filled.pixel(2, c.row), 0u) << c.what << ": uncovered";
        EXPECT_NEAR(qAlpha(filled.pixel(3, c.row)), qAlpha(c.full) * 64 / 255.0, 1) << c.what;
    }
    EXPECT_TRUE(gradientFilled(QImage(), {red}).isNull());
}

TEST(UrlIdentity, AbsoluteTextAndOnlyWebAddressesOpen)
{
    EXPECT_EQ(urlIdentity(QUrl("https://vexlo.app/help?a=1")), "https://vexlo.app/help?a=1");
    EXPECT_TRUE(isBrowsableUrl(QUrl("https://vexlo.app")));
    // QUrl lowers the scheme when it parses the text, so upper case makes no difference.
    EXPECT_TRUE(isBrowsableUrl(QUrl("HTTP://vexlo.app")));
    EXPECT_FALSE(isBrowsableUrl(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(isBrowsableUrl(QUrl("javascript:alert(1)")));
    // The scheme is accepted but there is no host to open, so the scheme alone does not decide.
    EXPECT_FALSE(isBrowsableUrl(QUrl("https://")));
}

TEST(ProgressShadow, SegmentsStartAtThreeQuartersAndWrap)
{
    struct Case
    {
        qreal progress;
        ProgressShadowSegments segments;
    };
    // The shadow begins at 0.75 of the circle, so the first segment has room for a quarter and
    // ends at 0.75 + progress, at most 1. The rest goes to the second, which starts at 0: a
    // progress of 0.5 fills the first and takes the second to 0.25. At exactly 0.25 nothing is
    // left over and the second stays hidden. Beyond full, 1.4 would take it to 1.15 and is held at
    // 1.
    const QList<Case> cases{
        {0, {0.75, 0.75, 0, 0, false}},   {0.1, {0.75, 0.85, 0, 0, false}}, {0.25, {0.75, 1, 0, 0, false}},
        {0.5, {0.75, 1, 0.25, 1, false}}, {1, {0.75, 1, 0.75, 1, true}},    {1.4, {0.75, 1, 1, 1, true}},
    };
    for (const Case& c : cases) {
        const ProgressShadowSegments s = progressShadowSegments(c.progress);
        EXPECT_NEAR(s.aTo, c.segments.aTo, 1e-12) << c.progress;
        EXPECT_NEAR(s.bTo, c.segments.bTo, 1e-12) << c.progress;
        EXPECT_EQ(s.bOpacity, c.segments.bOpacity) << c.progress;
        EXPECT_EQ(s.completed, c.segments.completed) << c.progress;
    }
}

TEST(WelcomeGlowField, BandsCutTheFieldIntoStripesInOrder)
{
    using Stripes = QList<std::tuple<qreal, qreal, bool>>;
    // Only a band's vertical extent matters here; its x and width play no part. Each expected
    // stripe holds a start, an end and whether it lies in a band.
    const struct
    {
        const char* name;
        QList<QRectF> bands;
        Stripes expected;
    } cases[] = {
        {"no band", {}, {{0, 100, false}}},
        {"one inside", {QRectF(0, 20, 50, 10)}, {{0, 20, false}, {20, 30, true}, {30, 100, false}}},
        {"out of order and overlapping",
         {QRectF(0, 60, 10, 20), QRectF(0, 10, 10, 20), QRectF(0, 25, 10, 10)},
         {{0, 10, false}, {10, 35, true}, {35, 60, false}, {60, 80, true}, {80, 100, false}}},
        {"clipped to the field",
         {QRectF(0, -10, 10, 20), QRectF(0, 90, 10, 40)},
         {{0, 10, true}, {10, 90, false}, {90, 100, true}}},
        {"the whole field", {QRectF(0, 0, 10, 100)}, {{0, 100, true}}},
        {"empty and outside", {QRectF(0, 40, 10, 0), QRectF(0, 120, 10, 5)}, {{0, 100, false}}},
    };
    // The stripes cover 0 to 100 without gaps. Bands of 10 to 30 and 25 to 35 merge into one
    // stripe of 10 to 35, since drawing them separately would cover the overlap twice. A band of
    // no height leaves the field uncut.
    for (const auto& c : cases)
        EXPECT_EQ(welcomeGlowStripes(100, c.bands), c.expected) << c.name;
}

TEST(WelcomeGlowField, TheSecondGlowLiesOverTheFirstAndBothFadeOutAtTheirReach)
{
    qreal extent = 0;
    // The profile lists pairs of distance, as a fraction of the extent, and opacity. The extent is
    // written through the pointer, so both have to be passed on together.
    const auto profile = blurredDiscProfile(100, 200, &extent, 64);
    ASSERT_GT(extent, 100);
    const QSizeF size(400, 800);
    const QPointF centre(200, 400);
    const WelcomeGlow green{QColor(0, 255, 0), 0.3, {}};
    const WelcomeGlow orange{QColor(255, 128, 0), 0.5, {0, 150}};
    // At the first's centre: its full opacity at the profile's start, the second's somewhat less on top.
    const qreal a1 = 0.3 * profile.first().second;
    // Giving the other glow an opacity of 0 isolates one of them, so each contribution can be
    // measured on its own before the two are combined.
    const QColor alone = welcomeGlowsAt(centre, size, profile, extent, green, {QColor(255, 128, 0), 0, {}});
    EXPECT_NEAR(alone.alphaF(), a1, 0.01);
    // Pure green in straight alpha would read 1 here; premultiplied it equals the alpha.
    EXPECT_NEAR(alone.greenF(), a1, 0.01) << "premultiplied";
    EXPECT_NEAR(alone.redF(), 0, 0.01);
    const QColor both = welcomeGlowsAt(centre, size, profile, extent, green, orange);
    // The second glow is centred 150 lower, so at this point it is weaker than at its peak but
    // still present, as the two checks below require.
    const qreal a2 = welcomeGlowsAt(centre, size, profile, extent, {QColor(0, 255, 0), 0, {}}, orange).alphaF();
    EXPECT_GT(a2, 0.05);
    EXPECT_LT(a2, 0.5 * profile.first().second);
    // This is the ordinary "over" rule: the upper glow counts in full and the lower one only
    // through what the upper leaves clear. Swapping the two would change the colour mix though not
    // the alpha.
    EXPECT_NEAR(both.alphaF(), a2 + (1 - a2) * a1, 0.01);
    EXPECT_NEAR(both.greenF(), a2 * 128.0 / 255 + (1 - a2) * a1, 0.01);
    // The lower glow has no red, so all of it comes from the upper one, whose red is full.
    EXPECT_NEAR(both.redF(), a2, 0.01);
    // The offset moves the second: at its own centre it is at its strongest.
    const qreal atOwnCentre =
        welcomeGlowsAt(centre + QPointF(0, 150), size, profile, extent, {QColor(0, 255, 0), 0, {}}, orange).alphaF();
    EXPECT_NEAR(atOwnCentre, 0.5 * profile.first().second, 0.01);
    // Past both reaches nothing is drawn.
    EXPECT_EQ(welcomeGlowsAt(centre + QPointF(extent + 160, 0), size, profile, extent, green, orange).alpha(), 0);
}

TEST(GlowDiscProfile, BlurredDiscFadesOutFromItsCentre)
{
    qreal extent = 0;
    const auto profile = blurredDiscProfile(195, 500, &extent);
    // The reach is the disc's radius plus three sigmas, where a blur radius of 500 means a sigma
    // of 250: 195 + 750 = 945.
    EXPECT_DOUBLE_EQ(extent, 195 + 3 * 250);
    ASSERT_GT(profile.size(), 4);
    // A disc much smaller than the blur keeps a soft peak well below full opacity.
    EXPECT_GT(profile.first().second, 0.15);
    EXPECT_LT(profile.first().second, 0.4);
    // Opacity may not rise with distance, or a ring would appear in the glow. The tiny slack is
    // for rounding alone.
    for (qsizetype i = 1; i < profile.size(); ++i)
        EXPECT_LE(profile[i].second, profile[i - 1].second + 1e-9);
    // Ending at exactly zero avoids a visible rim where the drawing stops.
    EXPECT_EQ(profile.last().second, 0);
    // Without blur the disc is solid.
    EXPECT_EQ(blurredDiscProfile(50, 0, &extent).first().second, 1);
}

TEST(GlowDiscProfile, MatchesTheIntegralOverTheExactBesselFunction)
{
    // The same integral with the standard library's Bessel function, as the reference for its fast fit.
    auto exact = [](qreal R, qreal sigma, qreal d) {
        const int steps = 200;
        qreal sum = 0;
        for (int k = 0; k < steps; ++k) {
            const qreal rho = R * (k + 0.5) / steps;
            const qreal x = rho * d / (sigma * sigma);
            // The Bessel function grows about as fast as exp(x) and overflows a double a little
            // above 700, so its scaled form is used and replaced by the large-argument
            // approximation from 600. Large discs with little blur, such as 300 with 2, reach that
            // range.
            const qreal i0e = x > 600 ? 1 / std::sqrt(2 * M_PI * x) : std::cyl_bessel_i(0.0, x) * std::exp(-x);
            // Moving exp(-x) into the Bessel factor completes the square: the exponent becomes
            // -(rho - d)² / (2 sigma²). Both factors then stay bounded, where the plain product
            // would multiply a huge number by a vanishing one.
            sum += rho / (sigma * sigma) * std::exp(-(rho - d) * (rho - d) / (2 * sigma * sigma)) * i0e;
        }
        return std::clamp(sum * R / steps, qreal(0), qreal(1));
    };
    struct Case
    {
        qreal discRadius;
        qreal blurRadius;
    };
    // The pairs run from a blur far wider than the disc to one that leaves its edge almost sharp,
    // so small and large Bessel arguments are both exercised.
    for (const Case c : {Case{195, 500}, Case{60, 40}, Case{150, 12}, Case{8, 90}, Case{300, 2}}) {
        SCOPED_TRACE(c.discRadius);
        SCOPED_TRACE(c.blurRadius);
        qreal extent = 0;
        const auto profile = blurredDiscProfile(c.discRadius, c.blurRadius, &extent, 32);
        // 32 steps give 33 samples, since both the centre and the far end are included.
        ASSERT_EQ(profile.size(), 33);
        // The last sample is set to nothing on purpose. A quarter of one step of 8-bit opacity is far below what
        // shows (the reference's own large-argument form is no closer).
        for (qsizetype i = 0; i + 1 < profile.size(); ++i) {
            const qreal d = extent * profile[i].first;
            EXPECT_NEAR(profile[i].second, exact(c.discRadius, vexlo::ui::blurSigma(c.blurRadius), d), 1e-3) << d;
        }
    }
}

TEST(GoalCelebration, BurstOfEightyPiecesWithinTheirRanges)
{
    // A fixed seed makes the burst repeatable, so a failure can be reproduced.
    QRandomGenerator random(7);
    const QColor theme(0x2E5BB6);
    const QList<QColor> standard = confettiStandardColors(false);
    const QList<ConfettiPiece> pieces = makeConfettiBurst({393, 852}, standard, theme, random);
    ASSERT_EQ(pieces.size(), 80);
    for (const ConfettiPiece& p : pieces) {
        // Colours go round in eights: seven standard ones, then the theme colour. The condition
        // also keeps index 7 from being looked up in the standard list.
        EXPECT_EQ(p.color, p.id % 8 == 7 ? theme : standard.at(p.id % 8));
        // 80 is a multiple of 8, so the cycle closes: piece 79 is followed by piece 7, and both
        // have the theme colour.
        EXPECT_EQ(p.color, pieces.at((p.id + 8) % 80).color);
        EXPECT_GE(p.size.width(), 5);
        EXPECT_LE(p.size.width(), 10);
        EXPECT_GE(p.size.height(), 10);
        EXPECT_LE(p.size.height(), 18);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.opacity, 1);
        EXPECT_GE(p.rotation, 0);
        EXPECT_LE(p.rotation, 360);
        // The least end angle equals the greatest start angle, so no piece turns backwards.
        EXPECT_GE(p.endRotation, 360);
        EXPECT_LE(p.endRotation, 1080);
        // endY = r sin a + f: the fall lifts it by 80..200 over the circle of radius r in 200..852.
        const double r = std::hypot(p.endX, 0.0);
        EXPECT_LE(r, 852 + 1e-9);
    }
    EXPECT_EQ(pieces.at(7).color, theme);
}

TEST(GoalCelebration, OnlyRisingChangesToOneOrMoreBurst)
{
    GoalCelebrationController controller;
    controller.setTrigger(3); // the first value, before the component is complete
    controller.componentComplete();
    EXPECT_TRUE(controller.confetti().isEmpty());
    // The spy is attached after completion, so its counts cover only the changes made from here
    // on.
    QSignalSpy pieces(&controller, &GoalCelebrationController::piecesChanged);
    controller.setRegionSize({393, 852});
    // Going from 3 to 0 is a change but not a rise. It also lowers the remembered value, which is
    // what makes the following 1 count as rising.
    controller.setTrigger(0);
    EXPECT_EQ(pieces.count(), 0);
    controller.setTrigger(1);
    EXPECT_EQ(controller.confetti().size(), 80);
    // Any further rise starts another burst, not just the step from 0, while repeating the same
    // value below does nothing.
    controller.setTrigger(2);
    EXPECT_EQ(pieces.count(), 2);
    controller.setTrigger(2);
    EXPECT_EQ(pieces.count(), 2);
}

TEST(ConfettiModel, RowsAreThePiecesOfTheBurst)
{
    GoalCelebrationController controller;
    controller.seedForTesting(11);
    controller.componentComplete();
    controller.setRegionSize({393, 852});
    ConfettiModel* model = controller.pieceModel();
    // In fatal mode the tester aborts on the first breach of the model's contract, such as a row
    // count that changes without the matching signals, and it keeps watching through each step
    // below.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model->rowCount(), 0);
    controller.setTrigger(1);
    ASSERT_EQ(model->rowCount(), 80);
    // The rows arrive as one reset, not as 80 insertions, so a view rebuilds its delegates once
    // per burst.
    EXPECT_EQ(resets.count(), 1);
    const QHash<int, QByteArray> names = model->roleNames();
    // The first row, the first one in the theme colour and the last one are sampled.
    for (int row : {0, 7, 79}) {
        const ConfettiPiece& piece = controller.confetti().at(row);
        const QModelIndex index = model->index(row);
        // Roles are looked up by name because QML binds to the names; the numbers behind them may
        // change freely.
        auto role = [&](const char* name) { return index.data(names.key(name)); };
        EXPECT_EQ(role("pieceId").toLongLong(), piece.id) << row;
        EXPECT_EQ(role("pieceColor").value<QColor>(), piece.color) << row;
        EXPECT_EQ(role("pieceWidth").toDouble(), piece.size.width()) << row;
        EXPECT_EQ(role("pieceHeight").toDouble(), piece.size.height()) << row;
        EXPECT_EQ(role("endX").toDouble(), piece.endX) << row;
        EXPECT_EQ(role("endY").toDouble(), piece.endY) << row;
        EXPECT_EQ(role("startRotation").toDouble(), piece.rotation) << row;
        EXPECT_EQ(role("endRotation").toDouble(), piece.endRotation) << row;
    }
    // The loop reads eight names, so this count makes a newly added role fail the test until it is
    // checked as well.
    EXPECT_EQ(names.size(), 8);
    // A second burst replaces the rows; clearing an empty model says nothing.
    controller.setTrigger(2);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model->rowCount(), 80);
    model->setPieces({});
    EXPECT_EQ(model->rowCount(), 0);
    model->setPieces({});
    // Two bursts and the first clearing make three resets; the second clearing found no rows and
    // sent none.
    EXPECT_EQ(resets.count(), 3);
}

TEST(InfiniteScroll, RepeatedItemsFillTheVisibleWidth)
{
    // An item takes 500 / 10 = 50 with its spacing, so 390 holds 7.8, rounded to 8, and one more
    // is added to cover the gap while the row is scrolling.
    EXPECT_EQ(infiniteScrollExtraCount(390, 500, 10), 9); // 10 items of 40 with spacing 10
    EXPECT_EQ(infiniteScrollExtraCount(390, 0, 10), 1);   // before the first measurement
    // No items would mean dividing by zero when working out the width of one, so the count falls
    // back to 1, as it does for an unmeasured row.
    EXPECT_EQ(infiniteScrollExtraCount(390, 500, 0), 1);
    EXPECT_EQ(infiniteScrollExtraCount(375, 500, 10), 9); // 7.5 rounds away from zero
}

TEST(InfiniteScroll, OffsetWrapsByOnePeriod)
{
    EXPECT_EQ(wrappedScrollOffset(501, 500), 1);
    EXPECT_EQ(wrappedScrollOffset(-3, 500), 497);
    // Only an offset beyond the period wraps. Exactly 500 stays, and it shows the same picture as
    // 0 because the content repeats.
    EXPECT_EQ(wrappedScrollOffset(500, 500), 500);
    EXPECT_EQ(wrappedScrollOffset(0, 500), 0);
    // Without a period there is nothing to wrap by, so the offset passes through unchanged in
    // either direction.
    EXPECT_EQ(wrappedScrollOffset(40, 0), 40);
    EXPECT_EQ(wrappedScrollOffset(-40, 0), -40);

    InfiniteScrollCoordinator coordinator;
    coordinator.setPeriod(500);
    QSignalSpy scrolled(&coordinator, &InfiniteScrollCoordinator::scrolled);
    coordinator.setContentOffset(480);
    // 480 + 30 = 510 passes the period and wraps to 10; taking 20 away gives -10, which wraps to
    // 490. Each of the three moves, the first set included, sends one signal.
    coordinator.scrollBy(30);
    EXPECT_EQ(coordinator.contentOffset(), 10);
    coordinator.scrollBy(-20);
    EXPECT_EQ(coordinator.contentOffset(), 490);
    EXPECT_EQ(scrolled.count(), 3);
    // The range pins a fling at speed 1000 to roughly 100 and leaves the exact deceleration open.
    EXPECT_GT(coordinator.flingDistance(1000), 90);
    EXPECT_LT(coordinator.flingDistance(1000), 110);
}

TEST(OnboardingBackdrop, DriftIsWholePointsWithinRangeAndBothEndsOccur)
{
    QRandomGenerator random(42);
    bool minX = false, maxX = false, minY = false, maxY = false;
    // The loop ends as soon as all four limits have been seen. There are 401 whole values across
    // and 1001 down, so an even spread would hit each vertical limit about 200 times in 200000
    // draws, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 200000 && !(minX && maxX && minY && maxY); ++i) {
        const QPointF offset = backdropDriftOffset(random);
        // ASSERT ends the test at the first bad offset, where EXPECT could report the same fault
        // many thousands of times.
        ASSERT_EQ(offset.x(), std::round(offset.x()));
        ASSERT_EQ(offset.y(), std::round(offset.y()));
        ASSERT_GE(offset.x(), -200);
        ASSERT_LE(offset.x(), 200);
        ASSERT_GE(offset.y(), -500);
        ASSERT_LE(offset.y(), 500);
        minX |= offset.x() == -200;
        maxX |= offset.x() == 200;
        minY |= offset.y() == -500;
        maxY |= offset.y() == 500;
    }
    EXPECT_TRUE(minX && maxX && minY && maxY);
}

TEST(OnboardingBackdrop, StopEndsTheTicksForGood)
{
    OnboardingBackdropDriver driver;
    QSignalSpy moved(&driver, &OnboardingBackdropDriver::offsetChanged);
    EXPECT_EQ(driver.offset(), QPointF(0, 0));
    driver.start();
    EXPECT_TRUE(driver.running());
    // The tick is called by hand and the test runs no event loop, so the signal count does not
    // depend on timing.
    driver.tick();
    EXPECT_EQ(moved.count(), 1);
    driver.stop();
    // A tick that arrives after the stop must not move anything, and a later start must not revive
    // the driver; both are covered by the unchanged count at the end.
    driver.tick();
    driver.start();
    EXPECT_FALSE(driver.running());
    EXPECT_EQ(moved.count(), 1);
}

TEST(Ripple, DistortsOnlyInsideItsWindow)
{
    // Both ends are excluded: at time 0 and at the full duration of 3 the effect is off, so
    // nothing is distorted before it begins or once it is over.
    EXPECT_FALSE(rippleActive(0, 3));
    EXPECT_TRUE(rippleActive(0.01, 3));
    EXPECT_TRUE(rippleActive(2.99, 3));
    EXPECT_FALSE(rippleActive(3, 3));
    EXPECT_FALSE(rippleActive(4, 3));
}
