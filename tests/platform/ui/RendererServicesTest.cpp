// View to image matches what a window shows; pasteboard, links, sharing and haptics do what the views ask.
#include "platform/core/Log.h"
#include "platform/ui/Services.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/platform/ui/RenderSequence.h"
#include "tests/platform/ui/UrlRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlHarness.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using vexlo::test::QmlHarness;
using vexlo::ui::Sharing;
using vexlo::ui::ViewRenderer;
using vexlo::ui::WebLinks;

namespace {

const QByteArray card = R"(
import QtQuick
import Vexlo.UI
Rectangle {
    color: Colors.cardBackground
    LinearGradientFill { x: 10; y: 10; width: 120; height: 60; radius: 14; colors: [Colors.accentOrange, Colors.systemPink] }
    StyledText { x: 12; y: 80; text: "12,345 steps"; textStyle: Typography.Headline; monospacedDigits: true }
    Symbol { x: 150; y: 20; name: "figure.walk"; size: 28; color: Colors.systemBlue }
    Capsule { x: 140; y: 80; width: 50; height: 24; fillColor: Colors.systemGreen }
}
)";

/// Share of pixels whose channels differ by more than `tolerance`.
double mismatch(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return 1;
    int off = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            off += std::abs(p.red() - q.red()) > tolerance || std::abs(p.green() - q.green()) > tolerance ||
                   std::abs(p.blue() - q.blue()) > tolerance;
        }
    }
    return double(off) / (a.width() * a.height());
}

/// Bytes the program holds on the heap now (without what the address sanitizer keeps back from reuse).
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace

TEST(ViewRenderer, RendersWhatTheWindowShows)
{
    QmlHarness harness({200, 120});
    ASSERT_TRUE(harness.loadSource(card));
    const QImage shown = harness.grab().convertToFormat(QImage::Format_ARGB32_Premultiplied);

    ViewRenderer renderer(harness.engine());
    const auto result = renderer.renderSource(card, QUrl(QStringLiteral("file:///inline/Card.qml")), QSizeF(200, 120));
    ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
    EXPECT_EQ(result.image.size(), QSize(200, 120));
    result.image.save(QmlHarness::screenshotDirectory() + QStringLiteral("/ViewRenderer_card.png"));
    EXPECT_LT(mismatch(result.image, shown, 24), 0.01);

    const auto doubled =
        renderer.renderSource(card, QUrl(QStringLiteral("file:///inline/Card.qml")), QSizeF(200, 120), 2);
    ASSERT_FALSE(doubled.image.isNull()) << qPrintable(doubled.error);
    EXPECT_EQ(doubled.image.size(), QSize(400, 240));
    EXPECT_DOUBLE_EQ(doubled.image.devicePixelRatio(), 2.0);
    EXPECT_EQ(doubled.image.pixelColor(2 * 60, 2 * 40).rgb(), result.image.pixelColor(60, 40).rgb());
}

TEST(ViewRenderer, RendersAtTheViewsIdealSize)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    ViewRenderer renderer(engine);
    // A card inset by 10 points from its own edges: only the ideal size puts it there.
    const QByteArray qml = R"(
import QtQuick
Item {
    implicitWidth: 123
    implicitHeight: 45
    Rectangle { x: 10; y: 10; width: parent.width - 20; height: parent.height - 20; color: "#ff0000" }
}
)";
    const auto result = renderer.renderSourceAtIdealSize(qml, QUrl(QStringLiteral("file:///inline/Ideal.qml")), 2);
    ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
    QDir().mkpath(QmlHarness::screenshotDirectory());
    EXPECT_TRUE(result.image.save(QmlHarness::screenshotDirectory() + QStringLiteral("/ViewRenderer_ideal.png")));
    EXPECT_EQ(result.image.size(), QSize(246, 90));
    EXPECT_DOUBLE_EQ(result.image.devicePixelRatio(), 2.0);
    for (const QPoint corner : {QPoint(0, 0), QPoint(245, 0), QPoint(0, 89), QPoint(245, 89), QPoint(19, 19)})
        EXPECT_EQ(qAlpha(result.image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(21, 21), QPoint(123, 45), QPoint(224, 68)})
        EXPECT_EQ(result.image.pixel(inside), qRgba(255, 0, 0, 255)) << inside.x() << "," << inside.y();
    EXPECT_EQ(qAlpha(result.image.pixel(227, 45)), 0) << "the card ends 10 points before the right edge";

    // A column knows its implicit size only once it has laid out its children.
    const QByteArray column = R"(
import QtQuick
Column {
    Rectangle { width: 30; height: 10; color: "blue" }
    Rectangle { width: 50; height: 20; color: "green" }
}
)";
    const auto laidOut = renderer.renderSourceAtIdealSize(column, QUrl(QStringLiteral("file:///inline/Column.qml")), 1);
    ASSERT_FALSE(laidOut.image.isNull()) << qPrintable(laidOut.error);
    EXPECT_EQ(laidOut.image.size(), QSize(50, 30));
    EXPECT_EQ(laidOut.image.pixel(40, 20), qRgba(0, 128, 0, 255));
    EXPECT_EQ(qAlpha(laidOut.image.pixel(40, 5)), 0);

    // Without an ideal size there is nothing to draw; properties set before the bindings run count.
    const auto empty =
        renderer.renderSourceAtIdealSize("import QtQuick\nItem {}", QUrl(QStringLiteral("file:///inline/E.qml")));
    EXPECT_TRUE(empty.image.isNull());
    EXPECT_TRUE(empty.error.contains(QLatin1String("nothing to render"))) << qPrintable(empty.error);
    const auto sized = renderer.renderSourceAtIdealSize(
        "import QtQuick\nItem { property int side: 0; implicitWidth: side; implicitHeight: side }",
        QUrl(QStringLiteral("file:///inline/S.qml")), 3, {{QStringLiteral("side"), 7}});
    ASSERT_FALSE(sized.image.isNull()) << qPrintable(sized.error);
    EXPECT_EQ(sized.image.size(), QSize(21, 21));
    const auto noScale = renderer.renderSourceAtIdealSize(qml, QUrl(QStringLiteral("file:///inline/Ideal.qml")), 0);
    EXPECT_TRUE(noScale.image.isNull());
}

TEST(ViewRenderer, PicturesToShareAreMadeAtAPhoneScreensThreePixelsAPoint)
{
    // The test screen has one pixel a point; a saved picture still has a phone's three.
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    EXPECT_DOUBLE_EQ(ViewRenderer::screenScale(), 3.0);
    QQmlEngine engine;
    ViewRenderer renderer(engine);
    const auto result = renderer.renderSourceAtIdealSize(
        "import QtQuick\nRectangle { implicitWidth: 1067; implicitHeight: 600; color: \"#336699\" }",
        QUrl(QStringLiteral("file:///inline/Wide.qml")), ViewRenderer::screenScale());
    ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
    EXPECT_EQ(result.image.size(), QSize(3201, 1800));
    EXPECT_EQ(result.image.pixel(3200, 1799), qRgb(0x33, 0x66, 0x99));
}

TEST(ViewRenderer, ReportsWhatWentWrong)
{
    QStringList lines;
    vexlo::Log::setSinkForTesting([&](const QString& line) { lines << line; });
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    ViewRenderer renderer(engine);
    struct Case
    {
        QByteArray qml;
        QSizeF size;
        qreal scale;
        const char* error;
    };
    const Case cases[] = {
        {"import QtQuick\nItem { nonsense: 1 }", {100, 100}, 1, "nonsense"},
        {"import QtQuick\nQtObject {}", {100, 100}, 1, "no Item"},
        {"import QtQuick\nItem { required property int count }", {100, 100}, 1, "count"},
        {"import QtQuick\nItem {}", {0, 100}, 1, "nothing to render"},
        {"import QtQuick\nItem {}", {100, 100}, 0, "nothing to render"},
        {"import QtQuick\nItem {}", {100000, 100}, 1, "too large"},
    };
    for (const auto& c : cases) {
        const auto result =
            renderer.renderSource(c.qml, QUrl(QStringLiteral("file:///inline/Bad.qml")), c.size, c.scale);
        EXPECT_TRUE(result.image.isNull()) << c.error;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.error))) << qPrintable(result.error);
    }
    vexlo::Log::setSinkForTesting({});
    EXPECT_EQ(lines.filter(QStringLiteral("[UI] could not render")).size(), 6);
}

TEST(ViewRenderer, EachRenderShowsOnlyItsOwnView)
{
    QQmlEngine engine;
    ViewRenderer renderer(engine);
    vexlo::test::renderInSequence(renderer, vexlo::test::renderSteps());
}

TEST(ViewRenderer, ARenderStartedDuringAnotherGetsItsOwnWindow)
{
    using vexlo::test::RenderStep;
    QQmlEngine engine;
    ViewRenderer renderer(engine);
    const RenderStep outer{"outer", QSizeF(150, 100), 1, {{{0, 0, 150, 100}, vexlo::test::red}}, {}};
    const RenderStep inner{"inner", QSizeF(60, 40), 2, {{{10, 10, 20, 10}, vexlo::test::blue}}, {}};
    const QUrl base(QStringLiteral("file:///inline/Nested.qml"));
    ViewRenderer::Result nested;
    // Runs while the outer render lets events run.
    QTimer::singleShot(0, [&] { nested = renderer.renderSource(boxesView(inner), base, *inner.size, inner.scale); });
    const auto result = renderer.renderSource(boxesView(outer), base, *outer.size, outer.scale);
    ASSERT_FALSE(nested.image.isNull()) << "the nested render did not run: " << qPrintable(nested.error);
    ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
    vexlo::test::expectBoxes(nested.image, inner);
    vexlo::test::expectBoxes(result.image, outer);
    vexlo::test::renderInSequence(renderer, {inner, outer});
}

TEST(ViewRenderer, ManyRendersKeepMemoryBounded)
{
    QQmlEngine engine;
    ViewRenderer renderer(engine);
    const QByteArray qml = R"(
import QtQuick
Rectangle {
    color: "#3a6ea5"
    Rectangle {
        x: 20; y: 20; width: 200; height: 100; radius: 12
        gradient: Gradient { GradientStop { position: 0; color: "orange" } GradientStop { position: 1; color: "pink" } }
    }
    Text { x: 20; y: 140; text: "12,345 steps"; font.pixelSize: 28; color: "white" }
    Image { x: 240; y: 20; width: 100; height: 100; source: "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='green'/></svg>" }
}
)";
    const QUrl base(QStringLiteral("file:///inline/Memory.qml"));
    // Two sizes in turn, so that the framebuffer is made again each time; one image is 800 x 600 pixels (1.9 MB).
    const auto renderTwice = [&] {
        for (const QSizeF size : {QSizeF(400, 300), QSizeF(300, 200)}) {
            const auto result = renderer.renderSource(qml, base, size, 2);
            ASSERT_FALSE(result.image.isNull()) << qPrintable(result.error);
            ASSERT_EQ(result.image.pixelColor(10, 10), QColor(0x3a, 0x6e, 0xa5));
        }
    };
    for (int i = 0; i < 3; ++i)
        renderTwice();
    const size_t before = heapInUse();
    for (int i = 0; i < 20; ++i)
        renderTwice();
    const qint64 grown = qint64(heapInUse()) - qint64(before);
    // One image, framebuffer or window kept per render would be 40 of them.
    EXPECT_LT(grown, 8 << 20) << grown << " bytes more after 40 renders";
}

TEST(WebLinks, OpensOnlyWebAndMailAddresses)
{
    UrlRecorder recorder;
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    struct Case
    {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://vexlo.app/help", true},
        {"http://example.com", true},
        {"mailto:support@vexlo.app", true},
        {"HTTPS://Example.com/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
        {"/tmp/x", false},
    };
    for (const auto& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        recorder.opened.clear();
        EXPECT_EQ(WebLinks(nullptr).open(url), c.opens) << c.url;
        EXPECT_EQ(recorder.opened.size(), c.opens ? 1 : 0) << c.url;
    }
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(WebLinks, ARefusedAddressIsLoggedWithoutCredentialsOrQuery)
{
    vexlo::test::LogCapture log;
    EXPECT_FALSE(WebLinks(nullptr).open(QUrl(QStringLiteral("ftp://me:s3cret@example.com/a b?key=s3cret#s3cret"))));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("[UI] refused to open the address \"ftp://example.com/a%20b\"")});
}

TEST(Sharing, SavesTextAddressesAndImagesAndKeepsFilesOnFailure)
{
    QTemporaryDir dir;
    vexlo::ui::Pasteboard pasteboard(nullptr);
    Sharing sharingService(pasteboard, nullptr);
    auto* sharing = &sharingService;
    const auto file = [&](const char* name) { return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name))); };

    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(237, 119, 47));
    ASSERT_TRUE(sharing->saveToFile(QVariant::fromValue(image), file("card.png")));
    EXPECT_EQ(QImage(file("card.png").toLocalFile()).pixelColor(5, 5), QColor(237, 119, 47));
    EXPECT_EQ(Sharing::suffixFor(QVariant::fromValue(image)), QStringLiteral("png"));

    ASSERT_TRUE(sharing->saveToFile(QStringLiteral("Walked 12,345 steps 🚶"), file("note.txt")));
    QFile note(file("note.txt").toLocalFile());
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(note.readAll()), QStringLiteral("Walked 12,345 steps 🚶"));
    EXPECT_EQ(Sharing::suffixFor(QStringLiteral("x")), QStringLiteral("txt"));

    ASSERT_TRUE(sharing->saveToFile(QUrl(QStringLiteral("https://vexlo.app/invite/ABCD")), file("link.txt")));
    EXPECT_TRUE(sharing->lastError().isEmpty());

    // Failures leave a message and the existing file as it was.
    QSignalSpy errors(sharing, &Sharing::lastErrorChanged);
    EXPECT_FALSE(sharing->saveToFile(QVariant::fromValue(42), file("note.txt")));
    EXPECT_EQ(sharing->lastError(), QStringLiteral("This item cannot be saved."));
    EXPECT_EQ(errors.count(), 1);
    note.seek(0);
    EXPECT_EQ(QString::fromUtf8(note.readAll()), QStringLiteral("Walked 12,345 steps 🚶"));
    EXPECT_FALSE(sharing->saveToFile(QStringLiteral("x"), QUrl(QStringLiteral("https://example.com/upload"))));
    EXPECT_EQ(sharing->lastError(), QStringLiteral("Choose a file on this computer."));
    EXPECT_FALSE(sharing->saveToFile(QStringLiteral("x"),
                                     QUrl::fromLocalFile(dir.filePath(QStringLiteral("no/such/dir/x.txt")))));
    EXPECT_TRUE(sharing->lastError().startsWith(QStringLiteral("Couldn't save “x.txt” in ")))
        << qPrintable(sharing->lastError());
}

TEST(Haptics, LogAtDebugLevelOnly)
{
    QStringList lines;
    vexlo::Log::setSinkForTesting([&](const QString& line) { lines << line; });
    vexlo::ui::Haptics haptics(nullptr);
    haptics.impact(vexlo::ui::Haptics::Heavy);
    EXPECT_TRUE(lines.isEmpty());
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.ui.debug=true"));
    haptics.impact(vexlo::ui::Haptics::Heavy);
    haptics.notification(vexlo::ui::Haptics::Error);
    haptics.selection();
    QLoggingCategory::setFilterRules(QString());
    vexlo::Log::setSinkForTesting({});
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("[UI] haptic impact heavy"), QStringLiteral("[UI] haptic notification error"),
                           QStringLiteral("[UI] haptic selection")}));
}
