// The share sheets' choices, the photo canvases, the aspect-fill crop and the share card on screen.
#include "app/presentation/share/ShareCardContext.h"
#include "app/presentation/share/ShareOptions.h"
#include "app/presentation/share/ShareServices.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/ui/Services.h"

#include <gtest/gtest.h>

using namespace vexlo::presentation;

// The picker hands over a position, so the enum list, the labels and the canvases must share one
// order. The table fixes that order and checks both the free functions and the ShareOptions
// methods that take an index.
TEST(ShareOptions, RatiosInPickerOrderWithTheirLabelsAndCanvases)
{
    struct Case
    {
        MapAspectRatio ratio;
        const char* label;
        // Sizes are whole points: 600 * 16 / 9 = 1066.7 becomes 1067. The shorter side is 600
        // except on 4:3, where the longer one is.
        QSizeF canvas;
    };
    const Case cases[] = {
        {MapAspectRatio::sixteenNine, "16:9", {1067, 600}}, {MapAspectRatio::fourThree, "4:3", {600, 450}},
        {MapAspectRatio::square, "1:1", {600, 600}},        {MapAspectRatio::threeFour, "3:4", {600, 800}},
        {MapAspectRatio::nineSixteen, "9:16", {600, 1067}},
    };
    // Asserted, because the loop indexes allMapAspectRatios by the table's positions and would run
    // past its end if it were shorter.
    ASSERT_EQ(std::size(cases), allMapAspectRatios.size());
    ShareOptions options;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(allMapAspectRatios[i], cases[i].ratio);
        EXPECT_EQ(mapAspectRatioLabel(cases[i].ratio), QLatin1String(cases[i].label));
        EXPECT_EQ(mapAspectRatioCanvas(cases[i].ratio), cases[i].canvas);
        EXPECT_EQ(options.aspectRatioLabels().value(int(i)), QLatin1String(cases[i].label));
        EXPECT_EQ(options.canvasSize(int(i)), cases[i].canvas);
    }
    // Valid positions are 0 to 4; one on either side gives a default QSizeF, not a neighbour's
    // canvas.
    EXPECT_EQ(options.canvasSize(5), QSizeF());
    EXPECT_EQ(options.canvasSize(-1), QSizeF());
}

TEST(ShareOptions, MapOptionLabelsInPickerOrder)
{
    QStringList labels;
    for (const auto type : allMapTypes)
        labels << mapTypeLabel(type);
    for (const auto filter : allPOIFilters)
        labels << poiFilterLabel(filter);
    for (const auto style : allElevationStyles)
        labels << elevationStyleLabel(style);
    // One list for three pickers, two labels each, so a label that moves, goes missing or is added
    // shows up here.
    EXPECT_EQ(labels, (QStringList{"Standard", "Satellite", "Include All", "Exclude All", "Flat", "Realistic"}));
}

TEST(ShareOptions, AppearancesAndTheSchemeThatPicksOne)
{
    EXPECT_EQ(appearanceLabel(Appearance::light), QStringLiteral("Light"));
    EXPECT_EQ(appearanceLabel(Appearance::dark), QStringLiteral("Dark"));
    EXPECT_EQ(ShareOptions().appearanceLabels(), (QStringList{QStringLiteral("Light"), QStringLiteral("Dark")}));
    EXPECT_EQ(appearanceForScheme(false), Appearance::light);
    EXPECT_EQ(appearanceForScheme(true), Appearance::dark);
    // The QML cases keep the C++ order.
    EXPECT_EQ(int(ShareOptions::Photo), int(ShareMode::photo));
    // The enums are distinct types compared as ints: a number from QML picks the right C++ case
    // only while both have the same position.
    EXPECT_EQ(int(ShareOptions::NineSixteen), int(MapAspectRatio::nineSixteen));
    EXPECT_EQ(int(ShareOptions::Dark), int(Appearance::dark));
}

// The scale is the larger of canvas width / image width and canvas height / image height, and the
// result is centred. For 1000 x 2000 on 1067 x 600 that is the larger of 1.067 and 0.3: 1067 x
// 2134, with its top at (600 - 2134) / 2 = -767.
TEST(AspectFill, CoversTheCanvasAndCutsEquallyOnBothSides)
{
    struct Case
    {
        const char* name;
        QSizeF image;
        QSizeF canvas;
        QRectF expected;
    };
    // The scale at which 3000 high fills 1067, about 0.356; 4000 wide becomes about 1422.7 and
    // starts near -411.3.
    const qreal tall = 1067.0 / 3000.0;
    const Case cases[] = {
        // 4000 x 3000 on 9:16: the height decides, the sides are cut equally.
        {"landscape on 9:16", {4000, 3000}, {600, 1067}, {300 - 2000 * tall, 0, 4000 * tall, 1067}},
        {"portrait on 16:9", {1000, 2000}, {1067, 600}, {0, 300 - 1067, 1067, 2134}},
        {"same shape, smaller", {300, 300}, {600, 600}, {0, 0, 600, 600}},
        {"exactly the canvas", {600, 450}, {600, 450}, {0, 0, 600, 450}},
        {"larger, same shape", {1200, 900}, {600, 450}, {0, 0, 600, 450}},
        {"empty image", {0, 0}, {600, 600}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty image has no scale to compute and gives an empty rectangle.
        const QRectF rect = aspectFillRect(c.image, c.canvas);
        EXPECT_NEAR(rect.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(rect.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(rect.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(rect.height(), c.expected.height(), 1e-9);
        // The empty image covers nothing, so the coverage checks leave it out.
        if (!c.image.isEmpty()) {
            // Covers the canvas, never letterboxed.
            EXPECT_LE(rect.left(), 1e-9);
            EXPECT_LE(rect.top(), 1e-9);
            EXPECT_GE(rect.right(), c.canvas.width() - 1e-9);
            EXPECT_GE(rect.bottom(), c.canvas.height() - 1e-9);
            // What hangs over on the left equals what hangs over on the right; the next line asks
            // the same of top and bottom.
            EXPECT_NEAR(-rect.left(), rect.right() - c.canvas.width(), 1e-9);
            EXPECT_NEAR(-rect.top(), rect.bottom() - c.canvas.height(), 1e-9);
        }
    }
}

namespace {

// A card that differs from another only in its id, which is what clearCurrent goes by. The date is
// fixed so that no test depends on the clock.
ShareCardContext::Card card(const QString& id)
{
    return {id, QStringLiteral("8,000 steps"), QStringLiteral("Today"), QDateTime::fromSecsSinceEpoch(0), QImage()};
}

} // namespace

TEST(ShareCardContext, TheNewestCardIsCurrentAndOnlyItsOwnerClearsIt)
{
    ShareCardContext context;
    EXPECT_FALSE(context.current());

    // clearCurrent takes the id of the card that is going away. A sheet that closes late therefore
    // cannot remove a card set after its own.
    context.setCurrent(card(QStringLiteral("steps-daily-1.0")));
    ASSERT_TRUE(context.current());
    EXPECT_EQ(context.current()->id, QStringLiteral("steps-daily-1.0"));
    EXPECT_EQ(context.current()->name, QStringLiteral("8,000 steps"));

    context.setCurrent(card(QStringLiteral("workout-A")));
    context.clearCurrent(QStringLiteral("steps-daily-1.0")); // an older card's owner leaves the newer one
    ASSERT_TRUE(context.current());
    EXPECT_EQ(context.current()->id, QStringLiteral("workout-A"));

    context.clearCurrent(QStringLiteral("workout-A"));
    EXPECT_FALSE(context.current());
    context.clearCurrent(QStringLiteral("workout-A")); // nothing to clear: stays empty
    EXPECT_FALSE(context.current());
}

TEST(ShareCardContext, TheServicesHandOutTheRootsOwnInstances)
{
    ShareCardContext context;
    vexlo::ui::Haptics haptics{nullptr};
    ToastWindowManager toasts{haptics};
    // Declared last, so it is destroyed before the context and toasts it hands out.
    ShareServices services(nullptr, context, toasts);
    // Addresses are compared because an equal copy would not do: a card set on a copy would never
    // reach the root's context.
    EXPECT_EQ(&services.shareCards(), &context);
    EXPECT_EQ(&services.toasts(), &toasts);
    EXPECT_FALSE(services.photoLibrary()) << "a root without a photo library hands none";
}
