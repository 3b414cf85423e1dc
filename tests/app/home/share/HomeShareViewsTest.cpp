// The step share images and the share preview sheet in the harness: what they show, how the sheet reacts to
// taps and save outcomes, and grabs of each in light and dark.
#include "app/home/share/HomeShareController.h"
#include "app/presentation/share/ShareOptions.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Services.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/app/presentation/share/InstalledShareServices.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/PhotoPickerSteps.h"
#include "tests/support/QmlHarness.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <thread>

// Renders the two step share images and drives the preview sheet offscreen from the controller's
// point of view, comparing pixels, item texts, geometry and focus, and writing grabs along the
// way. Image tests pass plain properties to a ViewRenderer and examine the picture it returns, or
// load the same view into a QmlHarness to read its items. Sheet tests load the sheet, fetch its
// HomeShareController and wait for the preview state before they look at anything, because images
// arrive through the event loop. Saving goes through share services, either those installed for
// the whole run or ones a test sets with a library that gives a chosen answer. The imports here
// link the static QML modules in, without which the qrc addresses below would not resolve.
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PhotosPlugin)

using namespace vexlo;
using namespace vexlo::home;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using Preview = HomeShareController::Preview;

namespace {

// The share sheets these views open save and publish through services of the test's own.
[[maybe_unused]] ::testing::Environment* const shareServices =
    ::testing::AddGlobalTestEnvironment(new vexlo::test::ShareServicesEnvironment);

const QUrl transparentView(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsTransparentShareExportView.qml"));
const QUrl photoView(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsPhotoShareExportView.qml"));
const QUrl sheetView(QStringLiteral("qrc:/qt/qml/Vexlo/Home/HomeSharePreviewSheet.qml"));

// Holds a system version for the length of a scope. The end of the scope sets the platform's
// default and not the value from before, so one scope inside another would not bring back the
// outer version.
struct SystemVersionScope
{
    explicit SystemVersionScope(int version) { vexlo::SystemVersion::setMajorVersion(version); }
    ~SystemVersionScope() { vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion); }
};

/// A sample photo drawn here: a dusk sky, a sun and two rows of hills, so crops and text contrast show.
QImage samplePhoto(QSize size = {1600, 1200})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x2B, 0x4C, 0x8C));
    sky.setColorAt(0.55, QColor(0xF2, 0x9E, 0x6B));
    sky.setColorAt(1, QColor(0xF7, 0xD0, 0x8A));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xFF, 0xE3, 0xA3));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size.width() * 0.62, size.height() * 0.5), size.height() * 0.09, size.height() * 0.09);
    // Base and amplitude are fractions of the height, so the hills keep their place at any size.
    // At 1600 × 1200 the first row swings round y = 0.66 × 1200 = 792 by up to 0.06 × 1200 = 72
    // pixels. The path starts in the bottom left corner and ends in the bottom right, which lets
    // the fill close along the lower edge.
    const auto hills = [&](qreal base, qreal amplitude, qreal phase, QColor colour) {
        QPainterPath path(QPointF(0, size.height()));
        for (int x = 0; x <= size.width(); x += 8)
            path.lineTo(x, size.height() * base - amplitude * std::sin(x * 0.004 + phase) * size.height());
        path.lineTo(size.width(), size.height());
        painter.setBrush(colour);
        painter.drawPath(path);
    };
    hills(0.66, 0.06, 0.5, QColor(0x5B, 0x6E, 0x5A));
    hills(0.8, 0.05, 2.1, QColor(0x2F, 0x45, 0x35));
    // A small marker in each corner: the crop must cut both sides equally, so both or neither show.
    painter.setBrush(Qt::red);
    painter.drawRect(0, 0, 8, 8);
    painter.drawRect(size.width() - 8, 0, 8, 8);
    return image;
}

// Gives the photo as encoded file bytes, the form in which loadSelectedPhoto takes it.
QByteArray png(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Without flights the property is left out altogether and not set to an empty text, so the view
// falls back on its own default and hides the flights item.
QVariantMap figures(bool flights)
{
    QVariantMap properties{
        {QStringLiteral("periodLabel"), QStringLiteral("Thursday, Dec 25")},
        {QStringLiteral("stepCount"), 12345},
        {QStringLiteral("distanceValue"), QStringLiteral("8.52")},
        {QStringLiteral("distanceUnit"), QStringLiteral("km")},
        {QStringLiteral("caloriesValue"), QStringLiteral("412")},
    };
    if (flights)
        properties.insert(QStringLiteral("flightsValue"), QStringLiteral("7"));
    return properties;
}

// The assertion is fatal only inside this function: a grab that cannot be written fails the test,
// but the caller goes on with its next line. gtest's ASSERT macros also need the void return type
// here.
void writeGrab(const QImage& image, const QString& name)
{
    QDir().mkpath(QmlHarness::screenshotDirectory());
    ASSERT_TRUE(image.save(QmlHarness::screenshotDirectory() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

/// The ink pixels of a transparent image: how many are drawn, and their mean lightness.
std::pair<int, double> ink(const QImage& image)
{
    int count = 0;
    double lightness = 0;
    // One format with plain, unmultiplied colour for whatever the caller passes, so the lightness
    // of a pixel is not scaled by its alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor colour = argb.pixelColor(x, y);
            // Leaves out the soft edges of the glyphs, whose partly covered pixels say little
            // about the ink colour. A pixel has to be more than about 78 % opaque (200 of 255) to
            // count.
            if (colour.alpha() > 200) {
                ++count;
                lightness += colour.lightnessF();
            }
        }
    // An image without ink gives lightness 0 instead of a division by zero. That is also what
    // black ink gives, so a check for dark ink needs the count beside it to tell the two apart.
    return {count, count ? lightness / count : 0};
}

/// A photo library that answers on its own thread.
class AnsweringLibrary : public photos::PhotoLibrary
{
public:
    // The one answer serves both as the current status and as the reply to a request, so a test
    // picks a permission outcome by what it passes here.
    explicit AnsweringLibrary(photos::PhotoAuthorization answer) : answer_(answer) {}
    // Joins each thread before the members go. A std::thread destroyed while still joinable ends
    // the program, and the request's thread reads answer_ through this.
    ~AnsweringLibrary() override
    {
        for (auto& thread : threads_)
            thread.join();
    }
    photos::PhotoAuthorization authorizationStatus() const override { return answer_; }
    void requestAddOnlyAuthorization(std::function<void(photos::PhotoAuthorization)> completion) override
    {
        // The completion runs on the new thread and not on the caller's, so the outcome reaches a
        // test later. Tests wait for it with the event loop running.
        threads_.emplace_back([this, completion] { completion(answer_); });
    }
    void savePng(const QByteArray& data, std::function<void(photos::PhotoSaveResult)> completion) override
    {
        // Set before the completion's thread starts, so a test that has seen the outcome also sees
        // the size. It stays 0 when savePng is not called, which is how the denied case shows that
        // nothing was handed over.
        savedBytes = data.size();
        threads_.emplace_back([completion] { completion({true, {}}); });
    }
    qsizetype savedBytes = 0;

private:
    photos::PhotoAuthorization answer_;
    std::vector<std::thread> threads_;
};

// The initial appearance follows the harness's scheme, so a dark sheet opens on the dark image.
// The period's time, 09:00 UTC, goes into the entity identifier that the opening test expects.
QVariantMap sheetProperties(Scheme scheme)
{
    return {
        {QStringLiteral("periodKind"), int(HomeShareController::PeriodKind::Daily)},
        {QStringLiteral("periodDate"), QDateTime(QDate(2025, 12, 25), QTime(9, 0), Qt::UTC)},
        {QStringLiteral("stepCount"), 12345},
        {QStringLiteral("distanceKm"), 8.52},
        {QStringLiteral("calories"), 412.4},
        {QStringLiteral("flightsClimbed"), 7},
        {QStringLiteral("unitSystem"), 0},
        {QStringLiteral("initialAppearance"),
         int(scheme == Scheme::Dark ? presentation::Appearance::dark : presentation::Appearance::light)},
    };
}

// Null when the object found is not a HomeShareController, so each test asserts the pointer before
// using it.
HomeShareController* controllerOf(QmlHarness& harness)
{
    return qobject_cast<HomeShareController*>(harness.find(QStringLiteral("shareController")));
}

// Runs the event loop until the state is reached, for at most ten seconds. A state that already
// holds returns at once, so after a change this waits for the new image only because the
// controller leaves Image as soon as the change is made. The appearance test checks that directly
// after setAppearance.
bool waitForPreview(HomeShareController* controller, Preview preview)
{
    return QTest::qWaitFor([&] { return controller->preview() == preview; }, 10000);
}

} // namespace

TEST(StepsTransparentShareExportView, TextsInkAndClearBackground)
{
    QmlHarness harness({393, 852});
    ui::ViewRenderer renderer(harness.engine());
    struct Case
    {
        const char* name;
        presentation::Appearance appearance;
        bool flights;
    };
    const Case cases[] = {
        {"light-flights", presentation::Appearance::light, true},
        {"light-noflights", presentation::Appearance::light, false},
        {"dark-flights", presentation::Appearance::dark, true},
        {"dark-noflights", presentation::Appearance::dark, false},
    };
    int widthWithFlights = 0;
    int widthWithout = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap properties = figures(c.flights);
        properties.insert(QStringLiteral("appearance"), int(c.appearance));
        const auto result = renderer.renderAtIdealSize(transparentView, 2, properties);
        ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
        const QImage& image = result.image;
        // Two opposite corners stand for the background; a view that filled its rectangle would
        // give an opaque pixel in both.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the background stays clear
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
        const auto [count, lightness] = ink(image);
        EXPECT_GT(count, 2000);
        // The appearance names the picture the ink is meant for the other way round from what one
        // may expect: dark gives black figures and light gives white ones. Mean lightness runs
        // from 0 to 1.
        if (c.appearance == presentation::Appearance::dark)
            EXPECT_LT(lightness, 0.2); // black figures
        else
            EXPECT_GT(lightness, 0.8); // white figures
        (c.flights ? widthWithFlights : widthWithout) = image.width();
        writeGrab(image, QStringLiteral("StepsTransparentShareExportView-%1").arg(QLatin1String(c.name)));
        // As it is meant to be used: a sticker over a picture.
        QImage over = samplePhoto(image.size()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage sticker = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // With a ratio of 2 the painter would draw the sticker at half its pixel size, in the top
        // left quarter of the photo. At 1 each pixel lands on one pixel.
        sticker.setDevicePixelRatio(1);
        // The painter is a temporary and ends with this statement, so the picture is finished
        // before it is written.
        QPainter(&over).drawImage(QPointF(0, 0), sticker);
        writeGrab(over, QStringLiteral("StepsTransparentShareExportView-%1-overPhoto").arg(QLatin1String(c.name)));
    }
    EXPECT_GT(widthWithFlights, 0);
    // Equal widths are allowed, since a flights column need not widen the image if something else
    // is already the widest part.
    EXPECT_GE(widthWithFlights, widthWithout);

    // What it shows, read from the items.
    QVariantMap properties = figures(false);
    properties.insert(QStringLiteral("appearance"), int(presentation::Appearance::dark));
    // Zero is a real count: it is written as 0 and takes the plural unit.
    properties[QStringLiteral("stepCount")] = 0;
    ASSERT_TRUE(harness.load(transparentView, properties));
    EXPECT_EQ(harness.text("heroStepCount"), QStringLiteral("0"));
    EXPECT_EQ(harness.text("heroUnit"), QStringLiteral("steps"));
    EXPECT_EQ(harness.text("watermarkDomain"), QStringLiteral("vexlo.app"));
    EXPECT_FALSE(harness.isShown("flightsColumn"));
    EXPECT_EQ(harness.item("watermarkIcon")->width(), 24);

    // The count as the home card writes it, and the unit in the count's form.
    const std::tuple<int, const char*, const char*> counts[] = {
        {1, "1", "step"}, {2, "2", "steps"}, {1106, "1,106", "steps"}};
    for (const auto& [count, text, unit] : counts) {
        properties[QStringLiteral("stepCount")] = count;
        // A new harness for each count, so each view starts with the count as an initial property
        // and nothing from the one before is read.
        QmlHarness sticker({600, 600});
        ASSERT_TRUE(sticker.load(transparentView, properties));
        EXPECT_EQ(sticker.text("heroStepCount"), QString::fromUtf8(text));
        EXPECT_EQ(sticker.text("heroUnit"), QString::fromUtf8(unit));
    }
}

TEST(StepsTransparentShareExportView, ALongCountKeepsToOneLineAndShrinks)
{
    QmlHarness harness({600, 600});
    QVariantMap properties = figures(true);
    properties.insert(QStringLiteral("appearance"), int(presentation::Appearance::dark));
    // Ten digits, near the upper end of what a 32-bit int holds (2147483647), so this is about as
    // long as the count can get.
    properties[QStringLiteral("stepCount")] = 1234567890;
    ASSERT_TRUE(harness.load(transparentView, properties));
    QQuickItem* hero = harness.item("heroStepCount");
    ASSERT_TRUE(hero);
    EXPECT_EQ(harness.text("heroStepCount"), QStringLiteral("1,234,567,890"));
    EXPECT_LE(hero->width(), 360);
    EXPECT_EQ(hero->property("lineCount").toInt(), 1);
    // Drawn smaller than 84 points, but no smaller than half.
    const qreal drawnHeight = hero->property("contentHeight").toReal();
    // For a font of 84 pixels the limit is 84 × 1.2 = 100.8. A single line drawn at full size
    // would be about that high or higher.
    EXPECT_LT(drawnHeight, hero->property("font").value<QFont>().pixelSize() * 1.2);
    // Guards against a text shrunk to nothing, which would satisfy the upper limits above as well.
    EXPECT_GE(hero->property("contentWidth").toReal(), 1);
}

TEST(ShareImageView, RendersAgainShowTheirOwnPictureOverTexturesTheWindowKeeps)
{
    // Each render is a new view in the renderer's one window, which keeps the textures of the pictures it drew
    // last: a picture drawn again, another one, and one changed in place each show their own pixels.
    QmlHarness harness({393, 852});
    ui::ViewRenderer renderer(harness.engine());
    // The picture is a required property, so it has to be among the initial properties given to
    // renderSource; setting it after creation would be too late.
    const QByteArray view = "import QtQuick\nimport Vexlo.Presentation\n"
                            "ShareImageView { required property var picture; fill: true; image: picture }\n";
    // 60 × 40 pixels at ratio 2 make 30 × 20 points, the size renderSource is asked for below. The
    // render at scale 2 is then 60 × 40 pixels again, and pixel (30, 20) is its centre.
    const auto solid = [](QColor color) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(color);
        image.setDevicePixelRatio(2);
        return image;
    };
    const QImage red = solid(Qt::red);
    const QImage blue = solid(Qt::blue);
    QImage changed = solid(Qt::red);
    const auto centre = [&](const QImage& picture) {
        const auto result = renderer.renderSource(view, QUrl(QStringLiteral("file:///test/Picture.qml")),
                                                  QSizeF(30, 20), 2, {{QStringLiteral("picture"), picture}});
        // A fatal assertion cannot stand in a lambda that returns a value. A failed render gives
        // an invalid colour instead, which equals none of the expected ones, so the comparison
        // fails too.
        EXPECT_FALSE(result.image.isNull()) << result.error.toStdString();
        return result.image.isNull() ? QColor() : result.image.pixelColor(30, 20);
    };
    EXPECT_EQ(centre(red), QColor(Qt::red));
    EXPECT_EQ(centre(red), QColor(Qt::red)) << "the same picture drawn again";
    EXPECT_EQ(centre(blue), QColor(Qt::blue));
    // A third image with the same colour as red but data of its own, so that it can be altered
    // below without touching red.
    EXPECT_EQ(centre(changed), QColor(Qt::red));
    // Filling writes into the same QImage object but changes its cache key. A texture looked up by
    // the object alone would still show red.
    changed.fill(Qt::green);
    EXPECT_EQ(centre(changed), QColor(Qt::green)) << "a picture changed in place is drawn anew";
    EXPECT_EQ(centre(red), QColor(Qt::red));
    EXPECT_EQ(centre(blue), QColor(Qt::blue));
}

TEST(PrepareBackgroundPhoto, GivesTheSamePictureAgainUntilThePhotoOrTheCanvasChanges)
{
    QImage photo = samplePhoto();
    // Keeps its last result between calls, unlike the free function at the end of the test. The
    // order of the calls therefore matters: each one below either repeats the previous arguments
    // or changes one of them.
    presentation::PreparedBackgroundPhoto prepared;
    const QImage first = prepared.prepare(photo, presentation::MapAspectRatio::sixteenNine, 2);
    // Equal cache keys mean the very same image data, so the second call gave back the kept
    // picture and did not crop and scale again.
    EXPECT_EQ(prepared.prepare(photo, presentation::MapAspectRatio::sixteenNine, 2).cacheKey(), first.cacheKey());
    const QImage square = prepared.prepare(photo, presentation::MapAspectRatio::square, 2);
    // The square canvas is 600 points a side, so scale 2 gives 1200 pixels and scale 3 gives 1800.
    // A change of either the ratio or the scale must prepare anew.
    EXPECT_EQ(square.size(), QSize(1200, 1200));
    const QImage sharper = prepared.prepare(photo, presentation::MapAspectRatio::square, 3);
    EXPECT_EQ(sharper.size(), QSize(1800, 1800));
    // Painted over in place, the photo is a new picture.
    const QColor before = prepared.prepare(photo, presentation::MapAspectRatio::square, 3).pixelColor(900, 900);
    photo.fill(Qt::magenta);
    const QImage repainted = prepared.prepare(photo, presentation::MapAspectRatio::square, 3);
    EXPECT_NE(before, QColor(Qt::magenta));
    EXPECT_EQ(repainted.pixelColor(900, 900), QColor(Qt::magenta));
    EXPECT_TRUE(prepared.prepare(QImage(), presentation::MapAspectRatio::square, 3).isNull());
    // Each call of the free function prepares anew and keeps nothing: the picture is its caller's alone.
    QImage once = prepareBackgroundPhoto(photo, presentation::MapAspectRatio::square, 3);
    EXPECT_NE(prepareBackgroundPhoto(photo, presentation::MapAspectRatio::square, 3).cacheKey(), once.cacheKey());
    // Detached means that no other QImage shares this data, so the function left no copy behind
    // and the caller can paint on the picture without a deep copy.
    EXPECT_TRUE(once.isDetached());
}

TEST(StepsPhotoShareExportView, EveryRatioGivesItsCanvasWithThePhotoCropped)
{
    QmlHarness harness({393, 852});
    ui::ViewRenderer renderer(harness.engine());
    const QImage photo = samplePhoto();
    const qreal scale = 2;
    for (presentation::MapAspectRatio ratio : presentation::allMapAspectRatios) {
        for (bool flights : {true, false}) {
            // The label becomes part of a file name, where a colon is not allowed on some systems:
            // 9:16 turns into 9x16.
            const QString label = presentation::mapAspectRatioLabel(ratio).replace(QLatin1Char(':'), QLatin1Char('x'));
            SCOPED_TRACE(label.toStdString() + (flights ? " flights" : " no flights"));
            const QSizeF canvas = presentation::mapAspectRatioCanvas(ratio);
            QVariantMap properties = figures(flights);
            properties.insert(QStringLiteral("aspectRatio"), int(ratio));
            // Prepared for the same ratio and scale as the render, so the photo already has the
            // canvas's pixel size. For the square at scale 2 that is 1200 × 1200 pixels on a
            // canvas of 600 × 600.
            properties.insert(QStringLiteral("backgroundPhoto"), prepareBackgroundPhoto(photo, ratio, scale));
            const auto result = renderer.render(photoView, canvas, scale, properties);
            ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
            EXPECT_EQ(result.image.size(), (canvas * scale).toSize());
            // Opaque everywhere: the photo covers the canvas, never letterboxed.
            EXPECT_EQ(result.image.pixelColor(1, result.image.height() / 2).alpha(), 255);
            EXPECT_EQ(result.image.pixelColor(result.image.width() - 2, 2).alpha(), 255);
            // The panel darkens the bottom against the photo's own colours above it.
            EXPECT_LT(result.image.pixelColor(result.image.width() / 2, result.image.height() - 6).lightness(), 110);
            writeGrab(result.image,
                      QStringLiteral("StepsPhotoShareExportView-%1-%2").arg(label, flights ? "flights" : "noflights"));
        }
    }

    // Three cells without flights: Steps and Distance side by side, Calories alone below Steps.
    QVariantMap properties = figures(false);
    properties.insert(QStringLiteral("aspectRatio"), int(presentation::MapAspectRatio::square));
    properties.insert(QStringLiteral("backgroundPhoto"),
                      prepareBackgroundPhoto(photo, presentation::MapAspectRatio::square, 1));
    // The window takes the size of the square canvas, so scene coordinates are canvas coordinates
    // and the limits of 600 below are its right and lower edges.
    harness.resize({600, 600});
    ASSERT_TRUE(harness.load(photoView, properties));
    EXPECT_EQ(harness.text("stepsCellValue"), QStringLiteral("12,345"));
    EXPECT_EQ(harness.text("distanceCellValue"), QStringLiteral("8.52 km"));
    EXPECT_EQ(harness.text("caloriesCellValue"), QStringLiteral("412"));
    EXPECT_FALSE(harness.isShown("flightsCell"));
    const QRectF steps = harness.sceneRect("stepsCell");
    const QRectF distance = harness.sceneRect("distanceCell");
    const QRectF calories = harness.sceneRect("caloriesCell");
    // Equal tops put the two cells in one row, and equal left edges further down put Calories in
    // the same column as Steps.
    EXPECT_DOUBLE_EQ(steps.top(), distance.top());
    EXPECT_GT(distance.left(), steps.right());
    EXPECT_DOUBLE_EQ(calories.left(), steps.left());
    EXPECT_GT(calories.top(), steps.bottom());
    EXPECT_LE(harness.sceneRect("photoWatermark").right(), 600);
    EXPECT_EQ(harness.sceneRect("figurePanel").bottom(), 600);
}

TEST(HomeSharePreviewSheet, OpensOnTheTransparentImageOverTheCheckerboard)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light)));
    HomeShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    // The controller's state changes first and the items follow with the event loop, so a moment
    // passes before they are read.
    harness.settle(50);
    EXPECT_TRUE(harness.isShown("previewImage"));
    EXPECT_TRUE(harness.isShown("previewCheckerboard"));
    EXPECT_FALSE(harness.isShown("previewProgress"));
    EXPECT_TRUE(harness.isShown("appearanceSection"));
    EXPECT_FALSE(harness.isShown("photoSection"));
    // The checkerboard lies exactly under the fitted image.
    const QRectF image = harness.item("previewImage")->property("paintedRect").toRectF();
    EXPECT_FALSE(image.isEmpty());
    EXPECT_EQ(harness.item("previewCheckerboard")->width(), image.width());
    EXPECT_EQ(harness.accessibleName("previewImage"), QStringLiteral("12,345 steps"));
    // 25 December at 09:00 lies 6 days and 15 hours before 1 January 2026: 788918400 - 572400 =
    // 788346000. The identifier is present because no SystemVersionScope lowers the version here;
    // at 26 and 25 the layout test expects an empty one.
    EXPECT_EQ(harness.item("previewImage")->property("entityIdentifier").toString(),
              QStringLiteral("steps-daily-788346000.0"));
}

TEST(HomeSharePreviewSheet, ChangingTheAppearanceShowsProgressUntilTheNewImage)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light)));
    HomeShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    // The copy shares the light picture's data and keeps it alive after the controller replaces
    // its own, so both can be compared below.
    const QImage lightImage = controller->transparentImage();

    ASSERT_TRUE(harness.tap("appearancePickerOption1"));
    EXPECT_EQ(controller->appearance(), int(presentation::Appearance::dark));
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    EXPECT_NE(controller->transparentImage().cacheKey(), lightImage.cacheKey());
    // Dark ink now: the image's drawn pixels are black.
    EXPECT_LT(ink(controller->transparentImage()).second, 0.2);
    EXPECT_GT(ink(lightImage).second, 0.8);

    // Called directly and not by a tap, and followed by no wait, so the event loop has no chance
    // to render and the progress state in between can be seen.
    controller->setAppearance(int(presentation::Appearance::light));
    EXPECT_TRUE(harness.isShown("previewProgress")); // before the render's turn
    EXPECT_FALSE(harness.isShown("previewImage"));
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    harness.settle(30);
    EXPECT_TRUE(harness.isShown("previewImage"));
}

TEST(HomeSharePreviewSheet, PhotoModePlaceholderThenAPhotoAndItsRatios)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light)));
    HomeShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));

    // Option 1 of the mode picker is the photo and option 0 the transparent image. With no photo
    // yet there is nothing to render, so the placeholder shows and the test waits for no preview.
    ASSERT_TRUE(harness.tap("shareModePickerOption1"));
    harness.settle(30);
    EXPECT_TRUE(harness.isShown("photoPlaceholder"));
    EXPECT_FALSE(harness.isShown("previewImage"));
    EXPECT_TRUE(harness.isShown("photoSection"));
    EXPECT_FALSE(harness.isShown("appearanceSection"));
    EXPECT_EQ(harness.text("photoPickerButton"), QStringLiteral("Select Photo"));
    // The photo dialog exists only once the button is tapped (it lists its folder as soon as it exists).
    EXPECT_FALSE(harness.find("photoDialogLoader")->property("active").toBool());
    EXPECT_EQ(harness.text("aspectRatioPickerOption2Label"), QStringLiteral("1:1"));
    EXPECT_EQ(harness.text("aspectRatioPickerOption4Label"), QStringLiteral("9:16"));
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_PhotoPlaceholder"));

    // Hands over the bytes without the dialog, whose own path has a test below.
    controller->loadSelectedPhoto(png(samplePhoto({800, 600})));
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    harness.settle(30);
    EXPECT_EQ(harness.text("photoPickerButton"), QStringLiteral("Change Photo"));
    EXPECT_FALSE(harness.isShown("previewCheckerboard"));
    // Dividing by the device pixel ratio gives points, so the check holds at any render scale. No
    // ratio was tapped yet, so the sheet starts on the square.
    EXPECT_EQ(controller->photoImage().size() / controller->photoImage().devicePixelRatio(), QSize(600, 600));
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_Photo"));

    const QImage transparent = controller->transparentImage();
    ASSERT_TRUE(harness.tap("aspectRatioPickerOption0"));
    EXPECT_EQ(controller->mapAspectRatio(), int(presentation::MapAspectRatio::sixteenNine));
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    const QImage wide = controller->photoImage();
    // 600 × 16 / 9 = 1066.67, which rounds to 1067.
    EXPECT_EQ(wide.size() / wide.devicePixelRatio(), QSize(1067, 600));
    EXPECT_EQ(controller->transparentImage().cacheKey(), transparent.cacheKey()); // only the photo re-renders
    harness.settle(30);
    const QRectF fitted = harness.item("previewImage")->property("paintedRect").toRectF();
    EXPECT_NEAR(fitted.width() / fitted.height(), 1067.0 / 600.0, 0.01);
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_Photo16x9"));

    // Not an image: nothing changes.
    controller->loadSelectedPhoto(QByteArray("plain text, no picture"));
    // These bytes do not decode, so no new image will come to wait for. The end of photoLoading
    // marks that the attempt is over, and the unchanged cache key shows that the earlier photo
    // stayed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->photoLoading(); }, 5000));
    EXPECT_EQ(controller->photoImage().cacheKey(), wide.cacheKey());
}

TEST(HomeSharePreviewSheet, SelectPhotoOpensThePickerAndThePickedPhotoFillsThePreview)
{
    QTemporaryDir directory;
    // The only file in the directory, so the first one the picker offers there is this photo.
    ASSERT_TRUE(samplePhoto({800, 600}).save(directory.filePath(QStringLiteral("IMG_0001.PNG")), "PNG"));
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light)));
    HomeShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    ASSERT_TRUE(harness.tap("shareModePickerOption1"));

    QObject* dialog = test::openPhotoPicker(harness);
    ASSERT_TRUE(dialog);
    // The loader's item is kept to compare with the one after the second tap: the same pointer
    // means that the loader did not build the dialog again.
    QObject* picker = harness.find("photoDialogLoader")->property("item").value<QObject*>();
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), photos::PhotoPicker::nameFilters());
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_PhotoPicker"));

    // The person goes to the folder and picks the photo: it fills the preview.
    test::pickFirstFile(harness, dialog, directory.path());
    // Two waits, since reading the photo and rendering it are separate steps: first the photo has
    // to arrive, then the preview made from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->hasUserPhoto(); }, 5000));
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    harness.settle(30);
    EXPECT_EQ(harness.text("photoPickerButton"), QStringLiteral("Change Photo"));
    EXPECT_FALSE(dialog->property("visible").toBool());

    // "Change Photo" opens the same dialog again.
    ASSERT_TRUE(harness.tap("photoPickerButton"));
    harness.settle(300);
    EXPECT_EQ(harness.find("photoDialogLoader")->property("item").value<QObject*>(), picker);
    EXPECT_TRUE(dialog->property("visible").toBool());
    // Closes the dialog again, so it is not left open when the harness is taken down.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "reject"));
}

TEST(HomeSharePreviewSheet, SaveOutcomesInTheAlert)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light)));
    HomeShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitForPreview(controller, Preview::Image));
    EXPECT_FALSE(harness.isShown("shareAlert"));

    // Photo mode without a photo: nothing to save.
    ASSERT_TRUE(harness.tap("shareModePickerOption1"));
    ASSERT_TRUE(harness.tap("glassSaveButton"));
    // No wait is needed: without an image the save fails before any library is asked. The outcomes
    // further down come from a library's thread, so those are waited for.
    EXPECT_TRUE(harness.isShown("shareAlert"));
    EXPECT_EQ(harness.text("alertTitle"), QStringLiteral("Save Failed"));
    EXPECT_EQ(harness.text("alertMessage"), QStringLiteral("Couldn't prepare image for saving."));
    // The message keeps its margin above the button's separator.
    EXPECT_LE(harness.sceneRect("alertMessage").bottom(), harness.sceneRect("alertOkButton").top() - 1 + 0.5);
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_AlertSaveFailed"));
    ASSERT_TRUE(harness.tap("alertOkButton"));
    EXPECT_FALSE(harness.isShown("shareAlert"));
    EXPECT_FALSE(controller->alertShown());

    ASSERT_TRUE(harness.tap("shareModePickerOption0"));
    presentation::ShareCardContext cards;
    vexlo::ui::Haptics haptics{nullptr};
    presentation::ToastWindowManager toasts{haptics};
    // Replaces the run's installed services with a library whose answer is known. The card context
    // and the toasts are shared by this pair of services and the next.
    auto denied = std::make_shared<AnsweringLibrary>(photos::PhotoAuthorization::denied);
    presentation::ShareServices deniedServices(denied, cards, toasts);
    controller->setServices(&deniedServices);
    ASSERT_TRUE(harness.tap("glassSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->alertShown(); }, 5000));
    harness.settle(30);
    EXPECT_EQ(harness.text("alertTitle"), QStringLiteral("Permission Needed"));
    EXPECT_EQ(harness.text("alertMessage"), QStringLiteral("Please allow Photos access in Settings to save images."));
    // The refusal has to stop the save before any image data reaches the library.
    EXPECT_EQ(denied->savedBytes, 0);
    ASSERT_TRUE(harness.tap("alertOkButton"));

    // Limited access is enough to add a picture, so this outcome is Saved, just as full access
    // would be expected to give.
    auto limited = std::make_shared<AnsweringLibrary>(photos::PhotoAuthorization::limited);
    presentation::ShareServices limitedServices(limited, cards, toasts);
    controller->setServices(&limitedServices);
    ASSERT_TRUE(harness.tap("glassSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->alertShown(); }, 5000));
    harness.settle(30);
    EXPECT_EQ(harness.text("alertTitle"), QStringLiteral("Saved"));
    EXPECT_EQ(harness.text("alertMessage"), QStringLiteral("Step summary saved to Photos."));
    EXPECT_GT(limited->savedBytes, 0);
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_AlertSaved"));
    ASSERT_TRUE(harness.tap("alertOkButton"));
    harness.setScheme(Scheme::Dark);
    // Shown, the alert takes the keys from the sheet: Return closes it as its button does, and the keys go back
    // to the sheet (whose Escape closes it).
    vexlo::test::DisplayFocus focus(harness.window());
    // Active focus exists only in a window that is itself active. Without holding it, the focus
    // checks and the Return key below would depend on what else is on the display.
    ASSERT_TRUE(focus.hold());
    harness.root()->forceActiveFocus();
    ASSERT_TRUE(harness.root()->hasActiveFocus());
    // Saved by a call and not by a tap, so the sheet's root still has the focus when the alert
    // opens. The check after it then shows that the alert took it.
    controller->saveToPhotos();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->alertShown(); }, 5000));
    harness.settle(30);
    harness.grabPng(QStringLiteral("HomeSharePreviewSheet_AlertSaved"));
    EXPECT_FALSE(harness.root()->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(30);
    EXPECT_FALSE(harness.isShown("shareAlert"));
    EXPECT_FALSE(controller->alertShown());
    EXPECT_TRUE(harness.root()->hasActiveFocus());
}

TEST(HomeSharePreviewSheet, BothLayoutsLightAndDark)
{
    struct Case
    {
        int version;
        const char* name;
    };
    // The two versions stand on either side of the change in layout: 26 has the toolbar with glass
    // buttons, 25 the drawn floating ones. Each runs in both schemes, four sheets in all.
    for (const Case& c : {Case{26, "Toolbar"}, Case{25, "Floating"}}) {
        SCOPED_TRACE(c.name);
        // Stands before the harness, so the version is set when the sheet loads and lasts until
        // the harness is gone.
        SystemVersionScope version(c.version);
        for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            QmlHarness harness({393, 852}, scheme);
            ASSERT_TRUE(harness.load(sheetView, sheetProperties(scheme)));
            HomeShareController* controller = controllerOf(harness);
            ASSERT_TRUE(controller);
            EXPECT_EQ(controller->appearance(),
                      int(scheme == Scheme::Dark ? presentation::Appearance::dark : presentation::Appearance::light));
            ASSERT_TRUE(waitForPreview(controller, Preview::Image));
            harness.settle(60);
            const bool glass = c.version >= 26;
            EXPECT_EQ(harness.isShown("glassCloseButton"), glass);
            EXPECT_EQ(harness.isShown("glassSaveButton"), glass);
            EXPECT_EQ(harness.isShown("drawnCloseButton"), !glass);
            EXPECT_EQ(harness.isShown("drawnSaveButton"), !glass);
            EXPECT_EQ(harness.item("previewImage")->property("entityIdentifier").toString(), QString()); // before 27
            // Before 26 the picker clears the floating buttons.
            const qreal pickerTop = harness.sceneRect("shareModePicker").top();
            // 84 points down with the toolbar and 72 with the floating buttons.
            EXPECT_EQ(pickerTop, glass ? 60 + 24 : 24 + 48);
            int closes = 0;
            // Plays the part of a presenter: the sheet only emits dismiss, and here that deletes
            // it. The signal is declared in QML and has no C++ member to point at, hence the
            // connection by name. deleteLater acts when the event loop runs, so closes is read
            // through settleUntil and not straight after the key or the tap.
            QObject::connect(harness.root(), SIGNAL(dismiss()), harness.root(), SLOT(deleteLater()));
            QObject::connect(harness.root(), &QObject::destroyed, [&] { ++closes; });
            harness.grabPng(QStringLiteral("HomeSharePreviewSheet_%1").arg(QLatin1String(c.name)));
            if (!glass) {
                // The floating buttons take Tab, ringed round their discs; the save's Space saves.
                vexlo::test::DisplayFocus focus(harness.window());
                ASSERT_TRUE(focus.hold());
                const auto stops = vexlo::test::walkFocus(harness);
                // Order is what counts here: close comes before save on the way through the Tab
                // stops.
                EXPECT_TRUE(vexlo::test::reachedInOrder(stops, {"drawnCloseButton", "drawnSaveButton"}))
                    << vexlo::test::stopNames(stops).join(' ').toStdString();
                for (const auto& stop : stops) {
                    EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
                    EXPECT_TRUE(stop.inView) << stop.name.toStdString();
                }
                QQuickItem* save = harness.item("drawnSaveButton");
                save->forceActiveFocus(Qt::TabFocusReason);
                harness.settle(30);
                // Looked up after the button has the focus, so its size is that of the ring being
                // shown. 48 is the 40-point disc with 4 points on either side.
                const QQuickItem* ring = save->findChild<QQuickItem*>("focusRing");
                ASSERT_NE(ring, nullptr);
                EXPECT_EQ(harness.sceneRect(ring).size(), QSizeF(48, 48)) << "round the 40-point disc";
                QTest::keyClick(harness.window(), Qt::Key_Space);
                EXPECT_TRUE(QTest::qWaitFor([&] { return controller->alertShown(); }, 5000));
                // The alert holds the keys while it is shown, so it has to be closed before the
                // close button can take Return.
                QTest::keyClick(harness.window(), Qt::Key_Return);
                harness.settle(30);
                harness.item("drawnCloseButton")->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(harness.window(), Qt::Key_Return);
                EXPECT_TRUE(harness.settleUntil([&] { return closes == 1; }, 2000));
                // The sheet has been dismissed and deleted by now, so the toolbar part below must
                // not run on it.
                continue;
            }
            {
                // The toolbar's buttons take Tab as the floating ones do, ringed, and Return presses them.
                vexlo::test::DisplayFocus focus(harness.window());
                // The hold belongs to the inner block and ends with it, before the close button is
                // tapped.
                ASSERT_TRUE(focus.hold());
                const auto stops = vexlo::test::walkFocus(harness);
                EXPECT_TRUE(vexlo::test::reachedInOrder(stops, {"glassCloseButton", "glassSaveButton"}))
                    << vexlo::test::stopNames(stops).join(' ').toStdString();
                for (const auto& stop : stops)
                    EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
                harness.item("glassSaveButton")->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(harness.window(), Qt::Key_Return);
                EXPECT_TRUE(QTest::qWaitFor([&] { return controller->alertShown(); }, 5000));
                QTest::keyClick(harness.window(), Qt::Key_Return);
                harness.settle(30);
            }
            // Closed by a tap here, where the floating layout closed by key, so both ways of
            // dismissing the sheet are covered.
            ASSERT_TRUE(harness.tap("glassCloseButton"));
            EXPECT_TRUE(harness.settleUntil([&] { return closes == 1; }, 2000));
        }
    }
}
