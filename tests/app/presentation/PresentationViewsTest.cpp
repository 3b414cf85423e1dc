// The shared visual pieces in the harness: geometry, states, accessibility, input, and how they look.
#include "app/presentation/ContainerLayout.h"
#include "app/presentation/controls/InfiniteScroll.h"
#include "app/presentation/controls/RulerPicker.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Services.h"
#include "platform/ui/presentation/PresentationStack.h"
#include "tests/support/QmlHarness.h"

#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

// Pulls the plugin of a statically linked QML module into this binary. Without it the linker may
// drop the plugin and the scenes below could not resolve their Vexlo.Presentation import. The
// macro declares symbols at global scope, so it has to stay outside any namespace.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using vexlo::test::DisplayFocus;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using namespace vexlo::presentation;

namespace {

// Joined in front of the QML text that the tests load, so each scene literal starts directly at
// its root object. The trailing newline matters: the root object must not run on from the last
// import statement.
const QByteArray imports = "import QtQuick\nimport Vexlo.UI\nimport Vexlo.Presentation\n";

// Runs the glass (26) or the drawn (25) path for one test.
struct SystemVersion
{
    // The version is process-wide state, so construct this before the QmlHarness that should see
    // it: bindings then read the chosen version when the scene loads. In the loops over 26 and 25
    // this order also destroys the harness first and resets the version afterwards.
    explicit SystemVersion(int version) { vexlo::SystemVersion::setMajorVersion(version); }
    // Goes back to the platform default and not to the value found at construction, so these
    // guards do not nest: leaving an inner one would also end the outer one's setting. Running on
    // every exit from the scope, it keeps a failed ASSERT from leaking a version into later tests.
    ~SystemVersion() { vexlo::SystemVersion::setMajorVersion(vexlo::ui::Platform::defaultSystemVersion); }
};

// Light and dark grabs of the same view.
void drag(QQuickWindow* window, QPoint from, QPoint to, int steps = 12)
{
    // Sends a press, evenly spaced moves and a release as a real pointer would, so that drag
    // thresholds and velocity tracking take part. The 16 ms between events is about one frame at
    // 60 Hz; more steps over the same distance make a slower drag.
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up, since each point is
        // computed from the start. For a drag of -98 points in 20 steps the first move lands at
        // -4.9, rounded to -5, and the last, with i equal to steps, lands exactly on the target.
        QTest::mouseMove(window, from + (to - from) * i / steps, 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to, 16);
}

// The angle comes before the pixel delta here, the reverse of QWheelEvent's own constructor.
// Leaving the pixel delta out imitates a notched mouse wheel, which reports angles only; giving
// both imitates a touchpad.
void wheel(QQuickWindow* window, QPoint at, QPoint angleDelta, QPoint pixelDelta = {})
{
    QWheelEvent event(at, window->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivery is synchronous, so the stack-allocated event outlives its handling and its direct
    // effects can be checked as soon as this returns. Anything animated afterwards still needs a
    // settle.
    QGuiApplication::sendEvent(window, &event);
}

// Takes a point in scene coordinates and grabs a new frame on each call. That keeps it right after
// a change of state but makes it costly in loops, which is why the dense sampling further down
// works on one grabbed image instead.
QColor pixel(QmlHarness& harness, QPointF at)
{
    const QImage image = harness.grab();
    const qreal dpr = image.devicePixelRatio();
    // The grabbed image is measured in device pixels, so the point is scaled first: at a ratio of
    // 2, scene point (5, 5) is image pixel (10, 10). toPoint rounds to the nearest pixel, and a
    // point outside the image yields an invalid colour.
    return image.pixelColor((at * dpr).toPoint());
}

} // namespace

TEST(MessageAlert, TakesTheKeysWhileShownAndGivesThemBackToTheScopeThatHadThem)
{
    // The alert only reports that it was closed; it is the scene's onClosed handler that clears
    // alertShown and so hides it through the visible binding. The test can therefore count
    // closings and check visibility separately.
    QmlHarness harness({393, 600});
    // A scope as a popup is: given the focus back, it would hand it on to the child it chose last.
    ASSERT_TRUE(harness.loadSource(imports + R"(
FocusScope {
    id: sheet
    width: 393
    height: 600
    property bool alertShown: false
    property int closings: 0
    MessageAlert {
        objectName: "alert"
        anchors.fill: parent
        visible: sheet.alertShown
        title: "Saved"
        message: "Step summary saved to Photos."
        onClosed: {
            sheet.closings += 1;
            sheet.alertShown = false;
        }
    }
}
)"));
    DisplayFocus focus(harness.window());
    // Key events and active focus depend on the window being the active one, so the test stops
    // here if that cannot be had, instead of failing later with misleading focus errors.
    ASSERT_TRUE(focus.hold());
    QQuickItem* sheet = harness.root();
    QQuickItem* alert = harness.item(QStringLiteral("alert"));
    ASSERT_NE(alert, nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Each pass starts with the scope itself holding the focus. From the second pass on, the
        // alert is a child that has had focus before, which is the situation where a scope could
        // hand the focus straight back to it.
        sheet->forceActiveFocus();
        ASSERT_EQ(harness.window()->activeFocusItem(), sheet);
        // The counter runs on through all three keys, so each pass compares with its own starting
        // value. A key handled twice would show up as plus two.
        const int closings = sheet->property("closings").toInt();
        sheet->setProperty("alertShown", true);
        harness.settle(20);
        EXPECT_TRUE(alert->hasActiveFocus());
        QTest::keyClick(harness.window(), key);
        harness.settle(20);
        EXPECT_EQ(sheet->property("closings").toInt(), closings + 1);
        EXPECT_FALSE(alert->isVisible());
        // The focus has to be on the sheet itself, not merely somewhere inside it, so this
        // compares the item and does not ask for hasActiveFocus, which a FocusScope also reports
        // while one of its children holds the focus.
        EXPECT_EQ(harness.window()->activeFocusItem(), sheet);
    }
}

TEST(CandyButtonLabel, DiscSymbolAndLook)
{
    QmlHarness harness({260, 80});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Row {
        x: 20; y: 20; spacing: 24
        CandyButtonLabel { objectName: "back"; tint: CandyTints.red; size: 28; symbolName: "chevron.backward" }
        CandyButtonLabel { tint: CandyTints.yellow; size: 30; symbolName: "calendar" }
        CandyButtonLabel { tint: CandyTints.green; size: 28; symbolName: "chevron.forward" }
        CandyButtonLabel { tint: CandyTints.blue; size: 30; symbolName: "person.2" }
        CandyButtonLabel { objectName: "long"; tint: CandyTints.blue; size: 30; text: "A long label" }
    }
})"));
    EXPECT_EQ(harness.sceneRect("back").size(), QSizeF(28, 28));
    EXPECT_EQ(harness.sceneRect("long").size(), QSizeF(30, 30)); // content overflows, the disc keeps its size
    QQuickItem* symbol = harness.item("candySymbol");
    ASSERT_TRUE(symbol);
    // The symbol scales with its disc: 0.45 times 28 is 12.6. At the same ratio a 30-point disc
    // would give 13.5, so this value belongs to one of the 28-point labels.
    EXPECT_DOUBLE_EQ(symbol->property("size").toDouble(), 12.6);
    const QRectF disc = harness.sceneRect("candyDisc");
    // Light upper left, the flat edge colour at the lower right.
    const QColor highlight = pixel(harness, disc.topLeft() + QPointF(9.8, 8.4));
    // This point is still on the disc: from the centre at (14, 14) it is 8 points away on each
    // axis, about 11.3 in all, against a radius of 14. Further out, the sample would risk the
    // antialiased rim.
    const QColor edge = pixel(harness, disc.topLeft() + QPointF(22, 22));
    EXPECT_GT(highlight.lightness(), edge.lightness());
    // 0xE8 is 232, so a red channel from 220 to 244 passes. The slack absorbs what remains of the
    // gradient and differences between renderers.
    EXPECT_NEAR(edge.red(), 0xE8, 12);
    EXPECT_TRUE(harness.grabPngLightAndDark("CandyButtonLabel", 80));
}

TEST(SharedShapes, HatchTicketEdgesAndCheckerboard)
{
    QmlHarness harness({360, 300});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    Rectangle {
        objectName: "cell"; x: 20; y: 20; width: 60; height: 44; radius: 10; clip: true
        color: Colors.cardBackground
        DiagonalHatchPattern { objectName: "hatch"; anchors.fill: parent }
    }
    NotchedRectangle {
        objectName: "stamp"; x: 100; y: 20; width: 120; height: 80; notchRadius: 12
        fillColor: Colors.cardBackground; strokeColor: Colors.accentOrange; lineWidth: 2; strokeInsideBorder: true
        DashedLine { x: 12; y: 40; width: 96; height: 1; strokeColor: Colors.secondary; lineWidth: 1; dashPattern: [4, 4] }
    }
    Item {
        x: 20; y: 130; width: 300; height: 120
        PerforatedEdgeTop { objectName: "receiptTop"; y: 0; width: 300; height: 30; fillColor: Colors.cardBackground }
        Rectangle { y: 30; width: 300; height: 60; color: Colors.cardBackground }
        PerforatedEdge { objectName: "receiptBottom"; y: 86; width: 300; height: 30; fillColor: Colors.cardBackground; rotation: 180 }
    }
    TransparencyCheckerboardPattern { objectName: "checker"; x: 240; y: 20; width: 100; height: 80 }
})"));
    // The hatch fills the cell through its anchors, so its size proves that it takes its parent's
    // geometry and has none of its own that wins.
    EXPECT_EQ(harness.sceneRect("hatch").size(), QSizeF(60, 44));
    // A hatch line crosses the cell's middle row at regular 6-point steps; between lines the card shows.
    const QRectF cell = harness.sceneRect("cell");
    // Counts dark samples along one row at half the cell's height, away from the rounded corners.
    // The 52 samples at a 6-point spacing meet eight or nine lines.
    int dark = 0;
    for (int x = 4; x < 56; ++x) {
        if (pixel(harness, cell.topLeft() + QPointF(x + 0.5, 22.5)).lightness() < 235)
            ++dark;
    }
    // The two bounds catch opposite failures: too few dark samples mean lines are missing or too
    // faint, too many mean the hatch has filled in and the card no longer shows between the lines.
    EXPECT_GT(dark, 5);
    EXPECT_LT(dark, 40);
    // The stamp's corner is bitten out: the background shows there.
    const QRectF stamp = harness.sceneRect("stamp");
    // The sample is about 2.8 points from the stamp's corner, well inside a notch of radius 12. It
    // is compared with a plain spot of the scene, not with a fixed colour, so it holds whatever
    // the background colour is.
    EXPECT_EQ(pixel(harness, stamp.topLeft() + QPointF(2, 2)), pixel(harness, {5, 5}));
    const QRectF checker = harness.sceneRect("checker");
    // The two samples lie 10 points apart in one row, each away from a square's edge, so a change
    // in the size or the starting colour of the squares shows up here.
    EXPECT_NEAR(pixel(harness, checker.topLeft() + QPointF(5, 5)).red(), 204, 2);  // light square at 0,0
    EXPECT_NEAR(pixel(harness, checker.topLeft() + QPointF(15, 5)).red(), 158, 2); // grey between
    EXPECT_TRUE(harness.grabPngLightAndDark("SharedShapes", 80));
}

TEST(SharedShapes, HatchClipsToItsCornerRadius)
{
    QmlHarness harness({200, 100});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: "white"
    HatchCanvas { objectName: "square"; x: 10; y: 10; width: 60; height: 60; color: "black" }
    HatchCanvas { objectName: "rounded"; x: 100; y: 10; width: 60; height: 60; color: "black"; radius: 12 }
})"));
    // Dark pixels in the four corners outside a 12-point rounding, and in the middle.
    const QImage image = harness.grab();
    // Counts dark pixels in one of two regions of a 60 by 60 item, chosen by the flag. Both calls
    // read the single image grabbed above: pixel() would grab a frame for each of the 3600
    // positions.
    const auto count = [&](const char* name, bool corners) {
        const QRectF frame = harness.sceneRect(QString::fromLatin1(name));
        int dark = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                // How far the pixel's centre lies beyond the straight part of the side, that is,
                // past the arc centres at 12 and 48 (60 minus 12). Between these it is 0. For x =
                // 0 it is 11.5.
                const double dx = std::max({12.0 - (x + 0.5), (x + 0.5) - 48.0, 0.0});
                const double dy = std::max({12.0 - (y + 0.5), (y + 0.5) - 48.0, 0.0});
                // Both distances must be positive for the pixel to be in a corner at all. Pixel
                // (0, 0) gives 11.5 and 11.5, a distance of 16.3, and counts; pixel (3, 3) gives
                // 12.0 and does not. Using 13 for a radius of 12 leaves out the antialiased rim.
                const bool outside = dx > 0 && dy > 0 && std::hypot(dx, dy) > 13.0;
                const bool middle = x >= 20 && x < 40 && y >= 20 && y < 40;
                const QPointF at = (frame.topLeft() + QPointF(x + 0.5, y + 0.5)) * image.devicePixelRatio();
                if ((corners ? outside : middle) && image.pixelColor(at.toPoint()).lightness() < 200)
                    ++dark;
            }
        }
        return dark;
    };
    // A check on the test itself: without rounding the corner regions do hold hatch lines. Only
    // because of that does a count of zero for the rounded one prove clipping.
    EXPECT_GT(count("square", true), 0);
    EXPECT_EQ(count("rounded", true), 0);
    EXPECT_EQ(count("rounded", false), count("square", false)) << "inside the rounding both hatch alike";
    // Equal counts would also hold if neither canvas drew anything in the middle, so this rules
    // out that empty match.
    EXPECT_GT(count("rounded", false), 0);
}

TEST(AdaptiveGlassSurface, GlassOrOpaqueCardAtTheContentsSize)
{
    // The surfaces lie over a colourful scene that a Backdrop blurs for them, as on a screen.
    const QByteArray source = imports + R"(
Rectangle {
    color: Colors.appBackground
    Rectangle {
        id: scene
        anchors.fill: parent
        color: Colors.appBackground
        Rectangle {
            width: parent.width; height: 200
            gradient: Gradient { GradientStop { position: 0; color: Colors.orange } GradientStop { position: 1; color: Colors.pink } }
        }
        Repeater {
            model: 9
            Rectangle { required property int index; x: index * 44; y: 150; width: 22; height: 300; color: Colors.blue; opacity: 0.5 }
        }
    }
    Backdrop { id: backdrop; sourceItem: scene }
    Column {
        x: 24; y: 40; spacing: 24
        AdaptiveGlassSurface {
            objectName: "surface"
            cornerRadius: 20
            backdrop: backdrop
            Item {
                implicitWidth: 300; implicitHeight: 96
                StyledText { x: 20; y: 20; text: "Steps today"; textStyle: Typography.Headline }
                StyledText { x: 20; y: 48; text: "8,214"; textStyle: Typography.Title; weight: Font.Bold }
            }
        }
        RoundedGlassCard { objectName: "card"; cornerRadius: 16; backdrop: backdrop; Item { implicitWidth: 300; implicitHeight: 60 } }
        CapsuleGlass {
            objectName: "capsule"; backdrop: backdrop
            Rectangle { implicitWidth: 140; implicitHeight: 40; color: "#FF0000" }
        }
        CapsuleGlass {
            objectName: "onMaterial"; onMaterial: true; backdrop: backdrop
            Rectangle { implicitWidth: 140; implicitHeight: 40; color: "#FF0000" }
        }
        GlassCapsuleBackground {
            objectName: "pill"; backdrop: backdrop
            StyledText { leftPadding: 14; rightPadding: 14; topPadding: 8; bottomPadding: 8; text: "This week"; textStyle: Typography.Subheadline }
        }
    }
})";
    // Each version gets a new harness and scene, so nothing evaluated for glass carries over to
    // the drawn look.
    for (int version : {26, 25}) {
        SystemVersion system(version);
        QmlHarness harness({360, 520});
        ASSERT_TRUE(harness.loadSource(source));
        // The scene gives the surface no size, so 300 by 96 can only come from the implicit size
        // of its content.
        EXPECT_EQ(harness.sceneRect("surface").size(), QSizeF(300, 96)) << version;
        EXPECT_EQ(harness.isShown("surfaceGlass"), version >= 26);
        EXPECT_EQ(harness.isShown("cardGlass"), version >= 26);
        EXPECT_EQ(harness.isShown("capsuleGlass"), version >= 26);
        EXPECT_EQ(harness.isShown("capsuleMaterial"), version < 26);
        EXPECT_EQ(harness.isShown("surfaceFill"), version < 26);
        EXPECT_EQ(harness.isShown("surfaceBorder"), version < 26);
        // Every glass and material shown blurs the scene; none falls back to a flat tint.
        int blurred = 0;
        // An effect item may exist without being shown, so the loop counts only visible ones. A
        // failed cast gives a null pointer; the later total would expose any effect missed that
        // way.
        for (const char* name : {"glassEffect", "materialEffect"}) {
            for (QObject* effect : harness.findAll(name))
                blurred += QmlHarness::isShown(qobject_cast<QQuickItem*>(effect)) ? 1 : 0;
        }
        for (const char* name : {"glassFallbackTint", "materialFallback"}) {
            for (QObject* flat : harness.findAll(name))
                EXPECT_FALSE(QmlHarness::isShown(qobject_cast<QQuickItem*>(flat))) << name << " at " << version;
        }
        // From 26 each of the five surfaces in the scene has its own blurred glass. Before that
        // three blurred effects remain, as surfaces such as the opaque filled one no longer sample
        // the backdrop.
        EXPECT_EQ(blurred, version >= 26 ? 5 : 3) << version;
        // The capsule keeps its ends round: the clipped fallback cuts the content's corners off, the one on a
        // material does not.
        const QRectF capsule = harness.sceneRect("capsule");
        // The red content fills each capsule to its edges, which makes clipping visible at a
        // corner: red there means that the content was left whole.
        const QRectF onMaterial = harness.sceneRect("onMaterial");
        EXPECT_EQ(pixel(harness, capsule.center()), QColor(Qt::red));
        EXPECT_EQ(pixel(harness, onMaterial.topLeft() + QPointF(1.5, 1.5)), QColor(Qt::red));
        if (version < 26) {
            // With a height of 40 the end has a radius of 20. A point 1.5 in from both edges is
            // 18.5 from the arc centre on each axis, about 26 in all, and so lies outside the
            // round end.
            EXPECT_NE(pixel(harness, capsule.topLeft() + QPointF(1.5, 1.5)), QColor(Qt::red));
            EXPECT_EQ(harness.item("surfaceFill")->property("color").value<QColor>(), QColor(Qt::white));
            // The colour is read while dark is active, and light is put back straight afterwards
            // because the same harness is still used for the pictures below.
            harness.setScheme(Scheme::Dark);
            const QColor dark = harness.item("surfaceFill")->property("color").value<QColor>();
            EXPECT_NEAR(dark.redF(), 0.15, 0.005);
            harness.setScheme(Scheme::Light);
        }
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("AdaptiveGlassSurface-%1").arg(version), 80));
    }
}

TEST(Shadows, EveryShadowedSurfaceCastsOneOnBothLooks)
{
    // Every piece that casts a shadow, on either look: glass (26) or the drawn fallbacks (25). Plain glass
    // alone has none before 26: its fallback is a material with a hairline.
    const QByteArray source = imports + R"(
Rectangle {
    color: Colors.appBackground
    Column {
        x: 20; y: 24; spacing: 30
        Row {
            spacing: 30
            GlassSurface { objectName: "glassSurface"; width: 100; height: 60; cornerRadius: 16 }
            CloseButtonLabel { objectName: "closeLabel" }
            CandyDisc { objectName: "candy"; tint: CandyTints.red; size: 28 }
        }
        RoundedGlassCard { objectName: "roundedCard"; width: 353; height: 64 }
        AdaptiveGlassSurface { objectName: "adaptiveSurface"; width: 353; height: 64; cornerRadius: 20 }
        GlassButton { objectName: "glassButton"; prominent: true; symbol: "xmark"; text: "Prominent" }
        GlassProminentButton { objectName: "prominentButton"; width: 353; text: "Continue" }
        ToastView { objectName: "toast"; title: "Invite code copied"; systemImage: "doc.on.doc.fill" }
    }
})";
    // These names must match the objectNames in the scene above. A new shadowed piece needs an
    // entry in both, or it is drawn for the pictures without being checked.
    const char* const shadowed[] = {"glassSurface",    "closeLabel",  "candy",           "roundedCard",
                                    "adaptiveSurface", "glassButton", "prominentButton", "toast"};
    for (int version : {26, 25}) {
        SystemVersion system(version);
        QmlHarness harness({393, 560});
        ASSERT_TRUE(harness.loadSource(source));
        harness.settle(80);
        // One grab serves all the samples of a version, so every shape and the background come
        // from the same frame.
        const QImage image = harness.grab();
        const qreal dpr = image.devicePixelRatio();
        auto at = [&](QPointF p) { return image.pixelColor((p * dpr).toPoint()); };
        const QColor background = at({2, 2});
        for (const char* name : shadowed) {
            // Skipped before 26 because plain glass has no shadow of its own there; it stays in
            // the list so that its glass form is still checked.
            if (version < 26 && qstrcmp(name, "glassSurface") == 0)
                continue;
            const QRectF shape = harness.sceneRect(QString::fromLatin1(name));
            // An empty rectangle would still give coordinates, and the samples would then be taken
            // at some unrelated place. Stopping here names the piece concerned.
            ASSERT_FALSE(shape.isEmpty()) << name;
            // Just below the middle of the bottom edge the shadow, offset downwards, darkens the background.
            const QColor below = at({shape.center().x(), shape.bottom() + 2});
            // The margin of 4 lightness levels keeps rounding and dithering from passing as a
            // shadow, while the soft outer part of a real one still counts.
            EXPECT_LT(below.lightness(), background.lightness() - 4) << name << " at version " << version;
            // Far to the side it has faded out.
            EXPECT_EQ(at({2, shape.center().y()}), background) << name << " at version " << version;
        }
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Shadows-%1").arg(version), 80));
    }
}

TEST(GradientFilledImage, ShowsTheImagesShapeInItsColoursTopToBottom)
{
    // The left half of a 20 by 30 picture is filled; the right half is clear.
    QTemporaryDir dir;
    // The directory removes itself and the picture when it goes out of scope. It is declared
    // before the harness, so it is destroyed after it and the file exists for as long as the scene
    // may read it.
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("half.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="30" viewBox="0 0 20 30">)"
               R"(<rect x="0" y="0" width="10" height="30" fill="black"/></svg>)");
    // QFile buffers its writes, so closing is what makes sure that the whole picture is on disk
    // before the scene loads it.
    file.close();

    QmlHarness harness({200, 200});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: "white"
    property url picture
    property var colors: ["red", "lime", "blue"]
    GradientFilledImage {
        objectName: "fill"; x: 40; y: 40; width: 40; height: 60
        source: parent.picture; colors: parent.colors
    }
    GradientFilledImage { objectName: "missing"; source: "file:///nowhere/at/all.svg"; colors: ["red"] }
})",
                                   {{QStringLiteral("picture"), QUrl::fromLocalFile(path)}}));
    QObject* fill = harness.find(QStringLiteral("fill"));
    ASSERT_NE(fill, nullptr);
    // The item is laid out at 40 by 60, twice the picture's size. The implicit size must still
    // report 20 by 30, independent of the width and height set on it.
    EXPECT_EQ(fill->property("implicitWidth").toDouble(), 20) << "its own size is the picture's";
    EXPECT_EQ(fill->property("implicitHeight").toDouble(), 30);
    // A source that cannot be loaded leaves no size behind, so a layout relying on the implicit
    // size reserves no room for it.
    EXPECT_EQ(harness.find(QStringLiteral("missing"))->property("implicitWidth").toDouble(), 0);

    // The item covers x 40 to 80 and y 40 to 100, so x = 50 lies in the filled left half. The
    // three samples sit about 2, 50 and 98 percent of the way down, close to the red, lime and
    // blue stops, and the thresholds allow for the slight mix near the ends.
    const QColor top = pixel(harness, {50, 41});
    const QColor middle = pixel(harness, {50, 70});
    const QColor bottom = pixel(harness, {50, 99});
    EXPECT_GT(top.red(), 230);
    EXPECT_LT(top.blue(), 10);
    EXPECT_GT(middle.green(), 240);
    EXPECT_LT(middle.red() + middle.blue(), 20);
    EXPECT_GT(bottom.blue(), 230);
    EXPECT_LT(bottom.red(), 10);
    EXPECT_EQ(pixel(harness, {70, 70}), QColor(Qt::white)) << "the picture's clear half shows what is behind";
    EXPECT_EQ(pixel(harness, {30, 70}), QColor(Qt::white)) << "nothing beyond the item";

    // A list with a single colour is also valid and fills the whole shape with it: the top sample,
    // red before, must now be blue. The new list reaches the item through its binding to the
    // root's property.
    harness.root()->setProperty("colors", QVariantList{QStringLiteral("blue")});
    harness.settle(50);
    const QColor plain = pixel(harness, {50, 41});
    EXPECT_GT(plain.blue(), 240) << "new colours paint again";
    EXPECT_LT(plain.red(), 10);
}

TEST(ProgressShadow, OutlineGrowsFromTheTopAndTurnsCompleted)
{
    QmlHarness harness({360, 300});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property real p: 0.6
    Column {
        x: 30; y: 30; spacing: 40
        ProgressShadow {
            objectName: "card"; progress: parent.parent.p; lineWidth: 4; blur: 10; cornerRadius: 20
            inProgressColor: Colors.accentOrange; completedColor: Colors.green
            Rectangle { implicitWidth: 300; implicitHeight: 100; radius: 20; color: Colors.cardBackground }
        }
        ProgressShadow {
            progress: 1.0; lineWidth: 4; blur: 10; cornerRadius: 20
            inProgressColor: Colors.accentOrange; completedColor: Colors.green
            Rectangle { implicitWidth: 300; implicitHeight: 100; radius: 20; color: Colors.cardBackground }
        }
    }
})"));
    // Gives the outline time to reach its progress before sampling; the same holds after the
    // change to 0 below.
    harness.settle(600);
    const QRectF card = harness.sceneRect("card");
    // The glow starts at the top centre and runs clockwise: right of the centre lit, just left of it not.
    const QColor right = pixel(harness, {card.center().x() + 40, card.top() - 3});
    // Measured clockwise from the top centre, this point is almost a full turn away. The outline
    // of a 300 by 100 card with radius 20 is about 766 points long, so 40 points left of the
    // centre is at roughly 95 percent, beyond a progress of 60.
    const QColor left = pixel(harness, {card.center().x() - 40, card.top() - 3});
    // Red minus blue measures the orange tint independently of brightness: it is large inside the
    // glow and near zero on an almost neutral background. The later checks use the same measure,
    // with 25 as the limit for no glow.
    EXPECT_GT(right.red() - right.blue(), 40);
    EXPECT_LT(std::abs(left.red() - left.blue()), 25);
    EXPECT_TRUE(harness.grabPngLightAndDark("ProgressShadow", 80));

    harness.root()->setProperty("p", 0.0);
    harness.settle(700);
    const QColor none = pixel(harness, {card.center().x() + 40, card.top() - 3});
    // At zero even the spot just after the starting point must be dark, so no stub or round line
    // cap may remain there.
    EXPECT_LT(std::abs(none.red() - none.blue()), 25);
}

TEST(RippleEffect, DistortsOnlyWhileTheWaveRuns)
{
    QmlHarness harness({300, 300});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property int taps: 0
    RippleEffect {
        objectName: "ripple"; anchors.fill: parent; trigger: parent.taps; origin: Qt.point(150, 150)
        amplitude: 12; frequency: 15; decay: 8; speed: 1200
        Grid {
            columns: 10
            Repeater {
                model: 100
                Rectangle { required property int index; width: 30; height: 30; color: index % 2 ? Colors.accentOrange : Colors.blue }
            }
        }
    }
})"));
    QQuickItem* ripple = harness.item("ripple");
    // The trigger's initial value must not count as a change, or every view using the effect would
    // ripple on appearing.
    EXPECT_FALSE(ripple->property("active").toBool()); // t = 0 before any trigger
    EXPECT_FALSE(harness.isShown("rippleShader"));
    const QImage before = harness.grab();

    harness.root()->setProperty("taps", 1);
    harness.settle(120); // a moment inside the wave
    // The tolerance can be this tight because settle moves the harness's own clock: 120 ms of
    // settling is exactly 0.12 s of animation, however long the machine takes.
    EXPECT_NEAR(ripple->property("elapsedTime").toDouble(), 0.12, 1e-9);
    // Qt Quick's software renderer cannot run shader effects. There the effect is expected to stay
    // inactive, and only the checks that do not depend on drawing apply.
    const bool shaders = harness.window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    EXPECT_EQ(ripple->property("active").toBool(), shaders);
    if (shaders) {
        EXPECT_NE(harness.grab(), before);
        harness.grabPng("RippleEffect_Running");
    }
    // Equals the amplitude on both axes: the wave may fetch a pixel from up to 12 points away, and
    // the sampled area has to allow for that.
    EXPECT_EQ(ripple->property("maxSampleOffset").toSizeF(), QSizeF(12, 12));
    // Writes the time directly to jump past the wave's end without playing it. The content must
    // then be shown undistorted again.
    ripple->setProperty("elapsedTime", 3.0);
    EXPECT_FALSE(ripple->property("active").toBool());
}

TEST(RulerPickerView, FollowsDragsAndWheelAndWritesTheValue)
{
    QmlHarness harness({393, 140});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property real goal: 5000000
    property int moves: 0
    RulerPickerView {
        objectName: "ruler"; y: 28; width: parent.width
        lower: 1000000; upper: 20000000; step: 100000; majorEvery: 1000000; tickUnit: 14
        value: parent.goal
        onMoved: { parent.goal = value; parent.moves++ }
    }
})"));
    harness.settle(100);
    QQuickItem* root = harness.root();
    QQuickItem* list = harness.item("rulerList");
    ASSERT_TRUE(list);
    EXPECT_EQ(harness.sceneRect("ruler").height(), 84);
    // The index counts steps from the lower bound: (5000000 - 1000000) / 100000 = 40.
    EXPECT_EQ(list->property("currentIndex").toInt(), 40);
    EXPECT_EQ(root->property("moves").toInt(), 0); // appearing writes nothing
    // The 5.0M tick sits under the marker.
    const QRectF marker = harness.sceneRect("rulerMarker");
    EXPECT_NEAR(marker.center().x(), 393 / 2.0, 0.01);
    EXPECT_EQ(harness.accessibleName("ruler"), "5.0M");

    // A slow drag of seven slots to the left: three-tenths of a million up, resting on a tick.
    drag(harness.window(), {200, 80}, {200 - 7 * 14, 80}, 20);
    harness.settle(800);
    // Seven ticks of 14 points at 100000 each take 5000000 to 5700000. The exact comparison also
    // shows that the ruler comes to rest on a tick and not between two, which is why the settle
    // before it is long enough for the movement to end.
    EXPECT_EQ(root->property("goal").toDouble(), 5700000);
    EXPECT_GT(root->property("moves").toInt(), 0);

    wheel(harness.window(), {200, 80}, {0, -120}); // one notch down: one tick up
    harness.settle(400);
    EXPECT_EQ(root->property("goal").toDouble(), 5800000);
    // Twice the angle in the other direction gives two ticks back, from 5800000 to 5600000, so the
    // ruler scales with the angle and does not count events.
    wheel(harness.window(), {200, 80}, {0, 240});
    harness.settle(400);
    EXPECT_EQ(root->property("goal").toDouble(), 5600000);

    // After the drags and wheel turns the binding to the owner's goal must still be alive. The
    // expected index is (12000000 - 1000000) / 100000 = 110.
    root->setProperty("goal", 12000000); // from outside: the ruler moves
    harness.settle(400);
    EXPECT_EQ(list->property("currentIndex").toInt(), 110);
    EXPECT_TRUE(harness.grabPngLightAndDark("RulerPickerView", 80));
}

TEST(RulerPickerView, EndsCanReachTheCentreButNotBeyond)
{
    QmlHarness harness({393, 100});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Item {
    property real goal: 1000000
    RulerPickerView {
        objectName: "ruler"; width: parent.width
        lower: 1000000; upper: 2000000; step: 100000; majorEvery: 1000000
        value: parent.goal
        onMoved: parent.goal = value
    }
})"));
    harness.settle(100);
    // The value is already at the lower bound, so pulling to the right can only overshoot. Once
    // the ruler has settled back the goal must be unchanged, with no value below the minimum
    // reported.
    drag(harness.window(), {150, 40}, {390, 40}); // pull past the start
    harness.settle(900);
    EXPECT_EQ(harness.root()->property("goal").toDouble(), 1000000);
    // Two pulls of 375 points in the same direction, more than enough to cross the ten steps of
    // this range; whatever is left over must stop at the upper bound.
    drag(harness.window(), {380, 40}, {5, 40});
    drag(harness.window(), {380, 40}, {5, 40});
    harness.settle(900);
    EXPECT_EQ(harness.root()->property("goal").toDouble(), 2000000);
}

TEST(InfiniteScrollView, WrapsInvisiblyAndFollowsInput)
{
    QmlHarness harness({390, 120});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property int ready: 0
    property int scrolls: 0
    property var scroller: null
    InfiniteScrollView {
        objectName: "band"; width: 390; height: 60; y: 30; spacing: 10
        model: 10
        delegate: Rectangle {
            required property var modelData
            width: 40; height: 40; radius: 10
            color: Qt.hsla(modelData / 10, 0.65, 0.55, 1)
            Text { anchors.centerIn: parent; text: parent.modelData; color: "white" }
        }
        onScrollViewReady: scrollView => { parent.ready++; parent.scroller = scrollView }
        onScrolled: parent.scrolls++
    }
})"));
    harness.settle(100);
    QQuickItem* band = harness.item("band");
    auto* coordinator = qvariant_cast<InfiniteScrollCoordinator*>(band->property("coordinator"));
    ASSERT_TRUE(coordinator);
    // The ready signal has to arrive once, since callers use it to take hold of the scroll view.
    EXPECT_EQ(harness.root()->property("ready").toInt(), 1);
    // One copy of the row is ten items of 40 plus a gap of 10 each, so 500. The gap after the last
    // item belongs to the period; without it the seam between two copies would jump.
    EXPECT_EQ(coordinator->period(), 500);
    // The repeated items keep the band full at any offset. Just below an offset of 500 the view
    // reaches to almost 890, and the 19 items end at 19 x 50 - 10 = 940.
    EXPECT_EQ(band->property("extraCount").toInt(), 9);

    // A drag moves the row by exactly the finger's travel.
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, {300, 60});
    for (int x = 290; x >= 100; x -= 10)
        QTest::mouseMove(harness.window(), {x, 60}, 5);
    // Read before the release so that only the drag itself is measured, without anything that may
    // follow when the button goes up.
    const double dragged = coordinator->contentOffset();
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, {100, 60}, 500); // held still: no fling
    // The finger travels 200 points, but the row starts to move only once the platform's drag
    // threshold is passed, so that distance is taken off. The tolerance of 12 covers one 10-point
    // move, since the threshold can be crossed partway through a step.
    EXPECT_NEAR(dragged, 300 - 100 - QGuiApplication::styleHints()->startDragDistance(), 12);
    EXPECT_GT(harness.root()->property("scrolls").toInt(), 5);

    // Driven by the caller past one period: the offset wraps back by one copy.
    coordinator->setContentOffset(501);
    EXPECT_EQ(coordinator->contentOffset(), 1);
    coordinator->setContentOffset(-3);
    EXPECT_EQ(coordinator->contentOffset(), 497);
    harness.settle(30);
    EXPECT_TRUE(harness.grabPngLightAndDark("InfiniteScrollView", 80));

    const double beforeWheel = coordinator->contentOffset();
    wheel(harness.window(), {200, 60}, {-240, 0}, {-30, 0}); // a touchpad reports both
    // Only the pixel delta may count, with its sign reversed: from 497, adding 30 gives 527, which
    // wraps to 27. Using the angle as well, or instead, would move the row too far.
    EXPECT_NEAR(coordinator->contentOffset(), std::fmod(beforeWheel + 30, 500), 1e-6);
}

/// `toasts` is the QML singleton `ToastWindowManager` while this lives.
class InstalledToasts
{
public:
    // Installing hands back the instance that was there before, which is kept for the destructor.
    // The caller keeps ownership of the manager passed in, and it must outlive this object.
    explicit InstalledToasts(ToastWindowManager& toasts)
        : previous_(vexlo::ui::QmlInstance<ToastWindowManager>::install(&toasts))
    {
    }
    // A copy would put the previous instance back a second time, possibly while another manager is
    // installed, so copying is ruled out.
    InstalledToasts(const InstalledToasts&) = delete;
    InstalledToasts& operator=(const InstalledToasts&) = delete;
    ~InstalledToasts() { vexlo::ui::QmlInstance<ToastWindowManager>::install(previous_); }

private:
    // Borrowed, not owned: it is only handed back on destruction.
    ToastWindowManager* previous_;
};

TEST(ToastWindowManager, ToastFloatsAboveAndReplacesTheLast)
{
    vexlo::ui::Haptics haptics{nullptr};
    ToastWindowManager toasts{haptics};
    // The order of declarations matters. The manager is installed before any QML is loaded that
    // refers to the singleton. At the end the harness goes first, then the previous instance
    // returns, and only then is the manager destroyed.
    const InstalledToasts installed(toasts);
    QmlHarness harness({393, 500});
    // Toasts go to the active window.
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property int taps: 0
    MouseArea { anchors.fill: parent; onClicked: parent.taps++ }
    StyledText { x: 20; y: 120; text: "Screen content" }
})"));
    ASSERT_TRUE(focus.hold());
    ToastWindowManager* manager = &toasts;
    manager->show("Rest day set", "moon.zzz", QColor(0x34C759), 2.0);
    // Kept to compare with the layer of the second toast, which must be a different item and not
    // the same one with new text.
    QQuickItem* first = manager->toastLayer();
    ASSERT_TRUE(first);
    harness.settle(500);
    EXPECT_EQ(harness.text("toastTitle"), "Rest day set");
    EXPECT_EQ(harness.accessibleName("toast"), "Rest day set");
    const QRectF toast = harness.sceneRect("toast");
    EXPECT_NEAR(toast.top(), 24, 0.5);
    EXPECT_NEAR(toast.center().x(), 393 / 2.0, 0.5);
    EXPECT_TRUE(harness.grabPngLightAndDark("Toast", 80));

    // A tap outside the capsule reaches the screen below; one on it does not.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, {200, 300});
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, toast.center().toPoint());
    EXPECT_EQ(harness.root()->property("taps").toInt(), 1);

    // Time has passed since the window was last made active, and another window on the display may
    // have taken over. As toasts follow the active window, this is confirmed again before showing
    // one.
    ASSERT_TRUE(focus.hold());
    manager->show("Invite code copied", "doc.on.doc.fill", QColor(0x34C759), 1.0);
    EXPECT_NE(manager->toastLayer(), first);
    // There is no settle between showing the second toast and these checks, so the replacement has
    // to happen within show itself.
    EXPECT_FALSE(first->isVisible()); // gone at once, no animation
    harness.settle(50);
    // 1 s on screen (a QML timer), then it animates out.
    EXPECT_TRUE(harness.settleUntil([manager] { return manager->toastLayer() == nullptr; }, 3000));
}

TEST(ToastWindowManager, ALongToastWrapsWithinTheWindow)
{
    vexlo::ui::Haptics haptics{nullptr};
    ToastWindowManager toasts{haptics};
    const InstalledToasts installed(toasts);
    QmlHarness harness({393, 300});
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(harness.loadSource(imports + "Rectangle { color: Colors.appBackground }"));
    ASSERT_TRUE(focus.hold());
    const QString message = QStringLiteral("The workout's route could not be saved to Health. It is kept on this "
                                           "device and saved later.");
    toasts.show(message, "exclamationmark.triangle.fill", QColor(0xFF9500), 1.0);
    harness.settle(500);
    EXPECT_EQ(harness.text("toastTitle"), message);
    const QRectF toast = harness.sceneRect("toast");
    // Every word on screen: the capsule keeps 16 points to each edge, and the title takes a second line.
    EXPECT_GE(toast.left(), 16 - 0.5);
    EXPECT_LE(toast.right(), 393 - 16 + 0.5);
    const QRectF title = harness.sceneRect("toastTitle");
    EXPECT_GE(title.left(), toast.left());
    EXPECT_LE(title.right(), toast.right());
    // A title cut short with an ellipsis on one line would satisfy the bounds above as well, so
    // the number of lines is what shows that it wraps.
    EXPECT_GT(harness.item("toastTitle")->property("lineCount").toInt(), 1);
    EXPECT_TRUE(harness.grabPngLightAndDark("ToastLong", 120));
    // The toast still leaves by itself after its one second. The limit of 3000 ms leaves room for
    // its animation on top of that.
    EXPECT_TRUE(harness.settleUntil([&toasts] { return toasts.toastLayer() == nullptr; }, 3000));
}

TEST(ToastView, InteractiveGlassFrom26RegularMaterialBefore)
{
    const QByteArray source = imports + R"(
Rectangle {
    color: Colors.appBackground
    Rectangle {
        id: scene
        anchors.fill: parent
        color: Colors.appBackground
        Repeater {
            model: 8
            Rectangle { required property int index; x: index * 50; width: 25; height: parent.height; color: Colors.accentOrange }
        }
    }
    Backdrop { id: backdrop; sourceItem: scene }
    ToastView {
        objectName: "toast"; x: 40; y: 30; backdrop: backdrop
        title: "Invite code copied"; systemImage: "doc.on.doc.fill"; tintColor: Colors.green
    }
})";
    for (int version : {26, 25}) {
        SystemVersion system(version);
        QmlHarness harness({393, 120});
        ASSERT_TRUE(harness.loadSource(source));
        EXPECT_EQ(harness.isShown("toastGlass"), version >= 26);
        EXPECT_EQ(harness.isShown("toastMaterial"), version < 26);
        // Being shown is not enough: the surface must also really blur the scene given as its
        // backdrop, so this property is checked on whichever of the two is in use.
        EXPECT_TRUE(harness.item(version >= 26 ? "toastGlass" : "toastMaterial")->property("blurred").toBool());
        // Padding 20 by 14 around a 20-point symbol and the title, 12 apart.
        const QRectF toast = harness.sceneRect("toast");
        const QRectF symbol = harness.sceneRect("toastSymbol");
        EXPECT_NEAR(symbol.left() - toast.left(), 20, 0.5);
        EXPECT_NEAR(symbol.top() - toast.top(), 14, 0.5); // the symbol is the row's tallest item
        EXPECT_EQ(harness.accessibleName("toast"), "Invite code copied");
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ToastView-%1").arg(version), 80));
    }
}

TEST(ToastWindowManager, ModifierCountsChangesAndPersistentSuccess)
{
    vexlo::ui::Haptics haptics{nullptr};
    ToastWindowManager toasts{haptics};
    const InstalledToasts installed(toasts);
    QmlHarness harness({393, 400});
    // Toasts go to the active window.
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(harness.loadSource(imports + R"(
Item {
    id: screen
    property int shown: 3
    ToastModifier { objectName: "modifier"; toasts: ToastWindowManager; isPresented: screen.shown; title: "Exporting GPX…"; systemImage: "point.bottomleft.forward.to.point.topright.scurvepath"; tintColor: "blue"; duration: 1.0 }
})"));
    ASSERT_TRUE(focus.hold());
    ToastWindowManager* manager = &toasts;
    manager->hide();
    EXPECT_EQ(manager->toastLayer(), nullptr); // the first value shows nothing
    // Writing the value a property already has raises no change signal in QML, so no toast may
    // appear.
    harness.root()->setProperty("shown", 3);
    EXPECT_EQ(manager->toastLayer(), nullptr);
    ASSERT_TRUE(focus.hold());
    // Here isPresented is a counter and not a flag: going from 3 to 4 presents a toast although
    // both values are truthy.
    harness.root()->setProperty("shown", 4);
    ASSERT_NE(manager->toastLayer(), nullptr);
    harness.settle(300);
    EXPECT_EQ(harness.text("toastTitle"), "Exporting GPX…");
    manager->hide();

    // The persistent success only follows a persistent toast that is up. The ordinary toast was
    // hidden just before, so the window is empty and the call must leave it that way.
    manager->showPersistentSuccess("Data synced"); // nothing on screen: no effect
    EXPECT_EQ(manager->persistentLayer(), nullptr);
    ASSERT_TRUE(focus.hold());
    manager->showPersistent("Syncing", QColor(0x007AFF));
    ASSERT_NE(manager->persistentLayer(), nullptr);
    // Now a persistent toast is up, so the same call turns it into the success state, which is
    // recognised below by its symbol.
    manager->showPersistentSuccess("Data synced");
    harness.settle(500);
    EXPECT_TRUE(harness.isShown("toastSymbol"));
    harness.grabPng("Toast_PersistentSuccess");
    // The success toast leaves on the manager's own timer, in real time.
    EXPECT_TRUE(QTest::qWaitFor([manager] { return manager->persistentLayer() == nullptr; }, 10000));
}

TEST(AdaptivePresentation, SheetWhenRegularCoverWhenCompact)
{
    QmlHarness harness({393, 700});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property bool show: false
    property int dismissals: 0
    AdaptivePresentation {
        objectName: "presentation"
        isPresented: parent.show
        onIsPresentedChanged: parent.show = isPresented
        onDismissed: parent.dismissals++
        tallFormSheet: true
        content: Component { Rectangle { objectName: "presentedContent"; color: Colors.systemBackground } }
    }
})"));
    QQuickItem* presentation = harness.item("presentation");
    harness.root()->setProperty("show", true);
    harness.settle(500);
    EXPECT_TRUE(presentation->property("coverShown").toBool());
    EXPECT_FALSE(presentation->property("sheetShown").toBool());
    // A cover fills the window entirely, unlike the sheet, which has a width of its own.
    EXPECT_EQ(harness.sceneRect("presentedContent").size(), QSizeF(393, 700));

    harness.resize({1024, 768}); // the width class turns regular: the sheet takes over
    // Waits for the complete end state, not for the first flag to change: during the handover
    // cover and sheet change separately, and the sheet's width settles later still.
    EXPECT_TRUE(harness.settleUntil(
        [&] {
            return !presentation->property("coverShown").toBool() && presentation->property("sheetShown").toBool() &&
                   harness.sceneRect("presentedContent").width() == 540;
        },
        5000));
    EXPECT_FALSE(presentation->property("coverShown").toBool());
    EXPECT_TRUE(presentation->property("sheetShown").toBool());
    EXPECT_EQ(harness.sceneRect("presentedContent").width(), 540);
    harness.grabPng("AdaptivePresentation_Sheet");
    // Moving from the cover to the sheet closes neither for its owner.
    EXPECT_EQ(harness.root()->property("dismissals").toInt(), 0);
    // The presentation writes its state back through onIsPresentedChanged. If the switch passed
    // through a closed state, the owner's flag would have become false here.
    EXPECT_TRUE(harness.root()->property("show").toBool());
    harness.resize({393, 700});
    EXPECT_TRUE(harness.settleUntil([&] { return presentation->property("coverShown").toBool(); }, 5000));
    EXPECT_EQ(harness.root()->property("dismissals").toInt(), 0);

    harness.root()->setProperty("show", false);
    harness.settle(500);
    EXPECT_FALSE(presentation->property("coverShown").toBool());
    EXPECT_FALSE(presentation->property("sheetShown").toBool());
    // Two changes of width class and one real close add up to exactly one dismissal, so only the
    // owner's own change counts as closing.
    EXPECT_EQ(harness.root()->property("dismissals").toInt(), 1);
}

TEST(AdaptivePresentation, AChangeOfWidthClassKeepsTheContentAndWhatItPresentedAboveIt)
{
    // A screen presented adaptively that presents a sheet of its own, as the home tab's leaderboard does.
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property int dismissals: 0
    AdaptivePresentation {
        objectName: "outer"
        isPresented: true
        onDismissed: parent.dismissals++
        content: Component {
            Rectangle {
                id: screen
                objectName: "outerContent"
                color: Colors.systemBackground
                property string typed
                property bool innerShown: false
                AdaptivePresentation {
                    objectName: "inner"
                    isPresented: screen.innerShown
                    onIsPresentedChanged: screen.innerShown = isPresented
                    content: Component { Rectangle { objectName: "innerContent"; color: "teal" } }
                }
            }
        }
    }
})"));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.find(QStringLiteral("outerContent")) != nullptr; }));
    // A QPointer turns null when its object is destroyed. That is how the loop below tells content
    // that was moved from content that was made anew under the same name.
    const QPointer<QObject> outerContent = harness.find(QStringLiteral("outerContent"));
    // State that exists only in this instance of the screen. If it were rebuilt, the text would be
    // empty and the inner sheet closed.
    outerContent->setProperty("typed", QStringLiteral("kept"));
    outerContent->setProperty("innerShown", true);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.find(QStringLiteral("innerContent")) != nullptr; }));
    const QPointer<QObject> innerContent = harness.find(QStringLiteral("innerContent"));
    QObject* outer = harness.find(QStringLiteral("outer"));
    const QPointer<QObject> inner = harness.find(QStringLiteral("inner"));
    const auto* stack = vexlo::ui::PresentationStack::forWindow(harness.window());
    ASSERT_NE(stack, nullptr);

    struct Case
    {
        QSize window;
        bool cover;
    };
    // The window starts compact, so each case is a real change. Every direction comes twice, so
    // the second round starts from what the first left behind.
    const Case cases[] = {{{1200, 900}, false}, {{393, 852}, true}, {{1200, 900}, false}, {{393, 852}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.window.width()).arg(c.window.height()).toStdString());
        harness.resize(c.window);
        harness.settleUntil(
            [&] {
                // The result of this wait is not asserted, so on a timeout the separate checks
                // below say which part is off. Testing inner first keeps the condition from using
                // an object that may be destroyed during the change.
                return inner && outer->property("coverShown").toBool() == c.cover &&
                       inner->property("coverShown").toBool() == c.cover &&
                       outer->property("sheetShown").toBool() == !c.cover &&
                       inner->property("sheetShown").toBool() == !c.cover;
            },
            5000);
        harness.settle(500);
        // The same screens, with what the person did in them, and nothing closed.
        ASSERT_FALSE(outerContent.isNull()) << "the presented screen was made afresh";
        // These are assertions, not expectations, because the lines that follow go through the
        // pointers and would crash on a null one.
        ASSERT_FALSE(inner.isNull() || innerContent.isNull()) << "the sheet it presented was made afresh";
        EXPECT_EQ(outer->property("coverShown").toBool(), c.cover);
        EXPECT_EQ(inner->property("coverShown").toBool(), c.cover);
        EXPECT_EQ(inner->property("sheetShown").toBool(), !c.cover);
        EXPECT_EQ(outerContent->property("typed").toString(), QStringLiteral("kept"));
        EXPECT_TRUE(outerContent->property("innerShown").toBool());
        EXPECT_EQ(harness.root()->property("dismissals").toInt(), 0);
        // The sheet presented from the screen stays above it and alone takes input.
        ASSERT_EQ(stack->depth(), 2);
        // Being last in the stack is what puts a presentation on top. Rebuilding the outer one
        // after the inner would reverse the order and hide the inner content.
        EXPECT_EQ(stack->presentations().last(), inner->findChild<QObject*>(QStringLiteral("adaptivePresentation")));
        EXPECT_TRUE(stack->isFrontmost(qobject_cast<QQuickItem*>(innerContent.data())));
        // Only the topmost content may count as frontmost; if both did, touches and keys could
        // reach the covered screen.
        EXPECT_FALSE(stack->isFrontmost(qobject_cast<QQuickItem*>(outerContent.data())));
        const QRectF frame = harness.sceneRect(QStringLiteral("innerContent"));
        EXPECT_EQ(frame.width(), c.cover ? 393 : 540);
        harness.grabPng(
            QString::fromLatin1(c.cover ? "AdaptivePresentation_NestedCover" : "AdaptivePresentation_NestedSheet"));
    }

    // Closing the inner one leaves the outer up; closing that one tells its owner once.
    outerContent->setProperty("innerShown", false);
    ASSERT_TRUE(harness.settleUntil([&] { return stack->depth() == 1; }, 5000));
    outer->setProperty("isPresented", false);
    ASSERT_TRUE(harness.settleUntil([&] { return stack->depth() == 0; }, 5000));
    // The inner presentation has no dismissal handler at the root, so this counts the outer one
    // alone.
    EXPECT_EQ(harness.root()->property("dismissals").toInt(), 1);
}

TEST(SheetCloseChrome, SystemBarFrom26DrawnButtonAndBlurBefore)
{
    const QByteArray source = imports + R"(
Rectangle {
    color: Colors.systemBackground
    property int closes: 0
    SheetCloseChrome {
        id: chrome; objectName: "chrome"; anchors.fill: parent; title: "What's New"
        onDismiss: parent.closes++
        Flickable {
            anchors.fill: parent; contentHeight: column.height
            Column {
                id: column; width: parent.width; topPadding: chrome.topPadding; spacing: 12
                Repeater { model: 12; Rectangle { required property int index; x: 16; width: 361; height: 60; radius: 14; color: index % 2 ? Colors.accentOrange : Colors.blue } }
            }
        }
    }
})";
    for (int version : {26, 25}) {
        SystemVersion system(version);
        QmlHarness harness({393, 500});
        ASSERT_TRUE(harness.loadSource(source));
        QQuickItem* chrome = harness.item("chrome");
        // The chrome does not push its content down by itself. It publishes the space needed at
        // the top, and the scrolling column takes it as its padding.
        EXPECT_EQ(chrome->property("topPadding").toDouble(), version >= 26 ? 24 : 80);
        EXPECT_EQ(harness.isShown("closeBar"), version >= 26);
        EXPECT_EQ(harness.isShown("blurStrip"), version < 26);
        EXPECT_EQ(harness.isShown("drawnCloseButton"), version < 26);
        // The two looks use different buttons, but everything from here on applies to both alike:
        // name, role, click, focus and keys.
        const QString button = version >= 26 ? "glassCloseButton" : "drawnCloseButton";
        EXPECT_EQ(harness.accessibleName(button), "Close");
        EXPECT_EQ(harness.accessibleRole(button), QAccessible::Button);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, harness.sceneRect(button).center().toPoint());
        EXPECT_EQ(harness.root()->property("closes").toInt(), 1);
        if (version < 26) {
            // Larger than what is drawn of it would need to be, as this is the whole area that
            // takes a press.
            EXPECT_EQ(harness.sceneRect("drawnCloseButton").size(), QSizeF(72, 72));
        }
        // Either button is the first stop of Tab, ringed, and Space and Return press it.
        DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        harness.settle(30);
        EXPECT_EQ(harness.window()->activeFocusItem(), harness.item(button)) << version;
        EXPECT_TRUE(harness.showsFocusRing(button)) << version;
        QTest::keyClick(harness.window(), Qt::Key_Space);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        // One click before and two key presses now make three. A key handled on both press and
        // release would give more.
        EXPECT_EQ(harness.root()->property("closes").toInt(), 3) << version;
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("SheetCloseChrome-%1").arg(version), 80));
    }
}

TEST(SoftTopScrollEdge, OnlyFrom26AndNeverMovesTheScrollView)
{
    const QByteArray source = imports + R"(
SoftTopScrollEdge {
    objectName: "edge"
    Flickable { objectName: "scroll"; anchors.fill: parent; contentHeight: 1000; contentY: 100 }
})";
    for (int version : {26, 25}) {
        SystemVersion system(version);
        QmlHarness harness({393, 400});
        ASSERT_TRUE(harness.loadSource(source));
        EXPECT_EQ(harness.isShown("softEdge"), version >= 26);
        // The scene starts already scrolled by 100 points, so any reset or shift caused by the
        // added edge effect would change this value, with or without the effect.
        EXPECT_EQ(harness.item("scroll")->property("contentY").toDouble(), 100);
        EXPECT_EQ(harness.sceneRect("scroll"), QRectF(0, 0, 393, 400));
    }
}

TEST(PrimaryButton, BlueBarBefore26GlassFrom26)
{
    const QByteArray source = imports + R"(
Rectangle {
    color: Colors.appBackground
    property int clicks: 0
    Column {
        x: 24; y: 40; width: 345; spacing: 24
        PrimaryButton { objectName: "cta"; width: parent.width; text: "Continue"; tint: Colors.accentOrange; onClicked: parent.parent.clicks++ }
        PrimaryButton { width: parent.width; text: "Get Started"; symbolName: "arrow.right"; tint: Colors.accentOrange; enabled: false }
    }
})";
    for (int version : {26, 25}) {
        SystemVersion system(version);
        QmlHarness harness({393, 220});
        ASSERT_TRUE(harness.loadSource(source));
        const QRectF cta = harness.sceneRect("cta");
        EXPECT_EQ(cta.width(), 345);
        EXPECT_EQ(cta.height(), version >= 26 ? 52 : 56);
        EXPECT_EQ(harness.isShown("buttonGlass"), version >= 26);
        EXPECT_EQ(harness.isShown("buttonFill"), version < 26);
        EXPECT_EQ(harness.accessibleName("cta"), "Continue");
        EXPECT_EQ(harness.accessibleRole("cta"), QAccessible::Button);
        EXPECT_EQ(harness.item("buttonLabel")->property("color").value<QColor>(), QColor(Qt::white));
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, cta.center().toPoint());
        EXPECT_EQ(harness.root()->property("clicks").toInt(), 1);
        if (version < 26) {
            // Half of the 56-point height and 40 in from the left, clear of the rounded end and of
            // the centred label. The scene asks for an orange tint, yet the drawn bar has to be
            // blue.
            const QColor fill = pixel(harness, cta.topLeft() + QPointF(40, 28));
            EXPECT_GT(fill.blue(), 200);
            EXPECT_LT(fill.red(), 60);
        }
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("PrimaryButton-%1").arg(version), 80));
    }
}

TEST(OnboardingBackdrop, CentredGlowThatDriftsUntilStopped)
{
    QmlHarness harness({393, 700});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.systemBackground
    Item {
        objectName: "column"; x: 0; y: 60; width: 393; height: 560
        OnboardingBackdrop { objectName: "backdrop"; anchors.fill: parent }
        StyledText { anchors.centerIn: parent; text: "Walk more, every day"; textStyle: Typography.Title; weight: Font.Bold }
    }
})"));
    QQuickItem* backdrop = harness.item("backdrop");
    QQuickItem* glow = harness.item("backdropGlow");
    EXPECT_EQ(backdrop->property("backgroundOffset").toPointF(), QPointF(0, 0));
    EXPECT_NEAR(harness.sceneRect("backdropGlow").center().x(), 393 / 2.0, 0.5);
    // The column starts at y = 60 and is 560 high, so its middle is at 60 + 280 = 340. The glow
    // follows the item it fills and not the window.
    EXPECT_NEAR(harness.sceneRect("backdropGlow").center().y(), 60 + 280, 0.5);
    EXPECT_DOUBLE_EQ(glow->property("discDiameter").toDouble(), 393);
    EXPECT_TRUE(qvariant_cast<QObject*>(backdrop->property("driver"))->property("running").toBool());
    // The middle of the screen carries a visible warm tint; the colour is the same in light and dark.
    const QColor middle = pixel(harness, {196, 340});
    EXPECT_GT(middle.red() - middle.blue(), 25);
    EXPECT_TRUE(harness.grabPngLightAndDark("OnboardingBackdrop", 80));

    auto* driver = qvariant_cast<QObject*>(backdrop->property("driver"));
    // Calls the driver's step directly, so a new target is chosen now and the test need not wait
    // for the driver's own timer.
    QMetaObject::invokeMethod(driver, "tick");
    harness.settle(2000); // part-way through a linear 5-second glide
    const QPointF now = backdrop->property("backgroundOffset").toPointF();
    const QPointF target = driver->property("offset").toPointF();
    // A straight glide: both axes have covered the same share of the way, and it is not there yet.
    // (A random target may lie on an axis, which then has no share to compare.)
    const bool onAnAxis = target.x() == 0 || target.y() == 0;
    // The share of the way covered, with the sign cancelling out: a target of (100, -50) at (40,
    // -20) gives 0.4 on both axes. An axis whose target is 0 takes over the other's share.
    const double fractionX = target.x() != 0 ? now.x() / target.x() : now.y() / target.y();
    const double fractionY = target.y() != 0 ? now.y() / target.y() : fractionX;
    EXPECT_NEAR(fractionX, fractionY, 0.02) << onAnAxis;
    // After 2 of 5 seconds a linear glide is near 0.4. The wide bounds only require that it has
    // started and has not arrived.
    EXPECT_GT(fractionX, 0.1);
    EXPECT_LT(fractionX, 0.95);
    QMetaObject::invokeMethod(backdrop, "stop");
    EXPECT_FALSE(driver->property("running").toBool());
}

TEST(GoalCelebrationEffect, BurstFliesFadesAndClears)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property int goals: 0
    GoalCelebrationEffect { objectName: "effect"; anchors.fill: parent; trigger: parent.goals; themeColor: "#2E5BB6" }
})"));
    EXPECT_EQ(harness.findAll("confettiPiece").size(), 0);
    EXPECT_FALSE(harness.item("effect")->isEnabled()); // never takes touches
    auto* controller = harness.item("effect")->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    // The spy is connected before the trigger, or a quick start of the flight could be missed. The
    // string form of the signal is needed because the controller is known here only as a QObject.
    QSignalSpy flightStarted(controller, SIGNAL(flightStarted()));
    harness.root()->setProperty("goals", 1);
    harness.settle(10);
    // The pieces exist at once, before they fly, so their number can be checked without waiting
    // for the flight.
    EXPECT_EQ(harness.findAll("confettiPiece").size(), 80);
    // The flight leaves on a short real-time delay, which the test clock does not drive.
    ASSERT_TRUE(flightStarted.wait(1000) || flightStarted.size() == 1);
    // wait returns false if the signal came before it was called, so the count is the second way
    // to pass on the line above. From here the test clock drives the flight.
    harness.settle(600);
    EXPECT_TRUE(harness.grabPngLightAndDark("GoalCelebrationEffect", 80));
    harness.settle(2000);
    for (QObject* piece : harness.findAll("confettiPiece"))
        EXPECT_LT(piece->property("opacity").toDouble(), 0.02);
    // The controller clears the pieces on its own timer, 3 s of real time after the burst.
    EXPECT_TRUE(QTest::qWaitFor([&harness] { return harness.findAll("confettiPiece").isEmpty(); }, 10000));
}

TEST(ContainerLayoutReader, PublishesTheMeasuredSizeBelowIt)
{
    QmlHarness harness({390, 844});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Item {
    Item { objectName: "outside"; property size seen: ContainerLayout.containerSize }
    ContainerLayoutReader {
        objectName: "reader"; anchors.fill: parent
        Item {
            Item { objectName: "inside"; property size seen: ContainerLayout.containerSize }
        }
    }
})"));
    harness.settle(20);
    // An item outside the reader gets the default of 402 by 800, so the measured size applies to
    // the reader's descendants and is no global value.
    EXPECT_EQ(harness.find("outside")->property("seen").toSizeF(), QSizeF(402, 800));
    EXPECT_EQ(harness.find("inside")->property("seen").toSizeF(), QSizeF(390, 844));
    auto* reader = qobject_cast<ContainerLayoutReader*>(harness.item("reader"));
    // Connected after the first measurement, so the count below covers only the resize and the two
    // direct offers.
    QSignalSpy changed(reader, &ContainerLayoutReader::containerLayoutChanged);
    harness.resize({844, 390});
    harness.settle(20);
    EXPECT_EQ(harness.find("inside")->property("seen").toSizeF(), QSizeF(844, 390));
    reader->offer({844, 0}); // a pass without area keeps the real size
    reader->offer({844, 390});
    // Only the resize may signal. The offer with a height of 0 is ignored, and the one after it
    // equals the current size; had the empty size been taken, both offers would have counted as
    // changes.
    EXPECT_EQ(changed.count(), 1);
}

TEST(CoachGradient, FillsASymbolTopToBottom)
{
    QmlHarness harness({200, 120});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    CoachGradient { objectName: "fill"; x: 20; y: 20; width: 60; height: 80 }
    Symbol { id: spark; x: 110; y: 20; name: "sparkles"; size: 56; color: "white"; visible: false }
    CoachGradient { x: spark.x; y: spark.y; width: spark.width; height: spark.height; source: spark }
})"));
    const QRectF fill = harness.sceneRect("fill");
    // Halfway across and one point inside the upper and lower edges, where the gradient is closest
    // to its end colours. Comparing channels, not exact values, leaves the shades free to change.
    const QColor top = pixel(harness, fill.topLeft() + QPointF(30, 1));
    const QColor bottom = pixel(harness, fill.bottomLeft() + QPointF(30, -1));
    EXPECT_GT(top.blue(), top.red());       // blue at the top
    EXPECT_GT(bottom.red(), bottom.blue()); // orange at the bottom
    EXPECT_TRUE(harness.grabPngLightAndDark("CoachGradient", 80));
}

TEST(SafariView, RefusesAnythingButWebAddresses)
{
    QmlHarness harness({393, 400});
    ASSERT_TRUE(harness.loadSource(imports + R"(
SafariView { url: "file:///etc/passwd" })"));
    EXPECT_EQ(harness.text("browserTitle"), "This link can't be opened");
    EXPECT_FALSE(harness.isShown("openAgain"));
    // The refused address is still shown as text, so the person can see which link it was, while
    // the button to open it again is absent.
    EXPECT_EQ(harness.text("browserAddress"), "file:///etc/passwd");
}
