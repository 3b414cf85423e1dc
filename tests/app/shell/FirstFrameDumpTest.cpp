// The static copy of a window's first frame: a scene dumped, the dump loaded back, and what it shows held against
// the scene's texts, boxes, clipping and pictures, item by item and pixel by pixel.
#include "app/shell/launch/FirstFrameDump.h"
#include "tests/support/QmlHarness.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QJSValue>
#include <QQmlListReference>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace vexlo;
using vexlo::test::QmlHarness;

namespace {

// Each part of the scene stands for one thing the copy must handle: quotes and a line break in a
// text, opacity inherited from a parent, eliding, clipping, a gradient, and painted or loaded
// pictures. The hidden text, the one at y 2000 and the transparent box must not reach the copy.
const QByteArray scene = R"(
import QtQuick

Rectangle {
    color: "#FAFAF7"
    property url picture
    Rectangle {
        objectName: "card"
        x: 20; y: 40; width: 220; height: 120
        radius: 12
        color: "#3366CC"
        border.width: 2
        border.color: "#112233"
        opacity: 0.8
        Text {
            objectName: "title"
            x: 10; y: 10; width: 200
            text: "Morning \"walk\"\n2.4 km"
            font.family: "Inter"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: "white"
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "long"
            x: 10; y: 80; width: 120
            text: "A line far too long to fit its width"
            font.pixelSize: 15
            elide: Text.ElideRight
            color: "#EEEEEE"
        }
    }
    Item {
        objectName: "clipper"
        x: 0; y: 200; width: 150; height: 40
        clip: true
        Text {
            objectName: "clipped"
            x: 100; y: 5
            text: "Cut at the edge"
            font.pixelSize: 17
            font.italic: true
            color: "#202020"
        }
    }
    Rectangle {
        objectName: "band"
        x: 200; y: 300; width: 120; height: 50
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#FF0000" }
            GradientStop { position: 1; color: "#0000FF" }
        }
    }
    Canvas {
        objectName: "canvas"
        x: 40; y: 400; width: 60; height: 60
        opacity: 0.5
        onPaint: {
            const context = getContext("2d")
            context.fillStyle = "#00A000"
            context.fillRect(0, 0, width, height)
        }
    }
    Image {
        objectName: "photo"
        x: 150; y: 420; width: 64; height: 32
        source: parent.picture
    }
    Text { visible: false; text: "Hidden" }
    Text { x: 10; y: 2000; text: "Below the window" }
    Rectangle { objectName: "clear"; x: 0; y: 500; width: 50; height: 50; color: "transparent" }
}
)";

/// What one text of a window shows, as the test compares it.
struct ShownText
{
    QString text;
    QRectF rect;
    QColor color;
    int pixelSize = 0;
    int weight = 0;
    bool italic = false;
    int alignment = 0;
    int elide = 0;
    double opacity = 1;

    // Every member takes part and the numbers are compared exactly, so even a slight shift in
    // position or opacity makes two texts unequal.
    bool operator==(const ShownText&) const = default;
};

// Text and Rectangle have no public C++ class to cast to, so the kind is found by name. Walking up
// the superclasses matters because QML can give an item a derived type of its own, for instance
// when it declares a property, as the root of the scene does.
bool isA(const QObject* object, const char* className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    }
    return false;
}

// An item's opacity property holds only its own factor, while what is seen is the product up to
// the root. The title has 1 itself but shows at 0.8 inside the card. Comparing products lets the
// copy nest its items differently.
double effectiveOpacity(const QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Visits an item before its children and follows the visual tree, so the order of visits is stable
// and a nested item comes after the one that holds it.
void eachItem(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
{
    visit(item);
    for (QQuickItem* child : item->childItems())
        eachItem(child, visit);
}

QList<ShownText> shownTexts(QQuickItem* root)
{
    QList<ShownText> texts;
    eachItem(root, [&texts](QQuickItem* item) {
        // A text counts when it is shown and touches the 393 by 852 area. Being partly outside is
        // enough to keep it, while the one at y 2000 lies wholly below.
        if (!isA(item, "QQuickText") || !QmlHarness::isShown(item) ||
            !QmlHarness::sceneRect(item).intersects(QRectF(0, 0, 393, 852)))
            return;
        const QFont font = item->property("font").value<QFont>();
        // The effective alignment is read because it is the one actually applied once any
        // mirroring is taken into account.
        texts.append({item->property("text").toString(), QmlHarness::sceneRect(item),
                      item->property("color").value<QColor>(), font.pixelSize(), font.weight(), font.italic(),
                      item->property("effectiveHorizontalAlignment").toInt(), item->property("elide").toInt(),
                      effectiveOpacity(item)});
    });
    return texts;
}

/// The items of `root` of a kind (a class name of Qt Quick's) placed at `rect`.
QList<QQuickItem*> itemsAt(QQuickItem* root, const char* className, const QRectF& rect)
{
    QList<QQuickItem*> found;
    eachItem(root, [&](QQuickItem* item) {
        // The rectangle must match exactly, and it serves as the item's identity: the test looks
        // things up in the copy by where they stood in the original, not by object name.
        if (isA(item, className) && QmlHarness::sceneRect(item) == rect)
            found.append(item);
    });
    return found;
}

/// The share of pixels that differ by more than `tolerance` in a channel.
double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    // Pictures of different sizes cannot be paired pixel by pixel, so they count as wholly
    // different.
    if (a.size() != b.size())
        return 1;
    // Both are brought to one 32-bit format, because the scan lines are read as QRgb below. Alpha
    // is not compared.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            // One channel is enough to count a pixel, and the limit itself still passes: with a
            // tolerance of 24, a difference of 24 is accepted and 25 is not.
            if (std::abs(qRed(p[column]) - qRed(q[column])) > tolerance ||
                std::abs(qGreen(p[column]) - qGreen(q[column])) > tolerance ||
                std::abs(qBlue(p[column]) - qBlue(q[column])) > tolerance)
                ++differing;
        }
    }
    return double(differing) / double(x.width() * x.height());
}

} // namespace

TEST(FirstFrameDump, TheCopyShowsTheSceneItsTextsBoxesClipsAndPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The picture has the same size as the Image item that shows it, so no scaling blurs the
    // comparison.
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor("#C08020"));
    const QString picturePath = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(picturePath));
    const QString copyDir = dir.filePath(QStringLiteral("copy"));

    // These outlive the block below, which destroys the original window at its end. From then on
    // the copy is compared with recorded values only.
    QList<ShownText> expectedTexts;
    QImage expectedLook;
    QHash<QString, QRectF> rects;
    {
        QmlHarness harness;
        ASSERT_TRUE(harness.loadSource(scene, {{QStringLiteral("picture"), QUrl::fromLocalFile(picturePath)}}));
        harness.settle(100);
        expectedTexts = shownTexts(harness.root());
        for (const char* name : {"card", "clipper", "band", "canvas", "photo", "clear"})
            rects.insert(QLatin1String(name), harness.sceneRect(QLatin1String(name)));
        expectedLook = harness.grab();
        // The dump reports its end through a callback, so the test runs the event loop until the
        // flag is set. The error starts out non-empty and an empty one means success, so the dump
        // has to clear it by reporting.
        bool finished = false;
        QString error = QStringLiteral("not finished");
        FirstFrameDump::write(*harness.window(), copyDir, [&](const QString& e) {
            finished = true;
            error = e;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // The three are the title, the long line and the clipped one. The last still counts because
    // its rectangle overlaps the window, even though its parent cuts it off.
    ASSERT_EQ(expectedTexts.size(), 3) << "the hidden text and the one below the window are not shown";

    QFile qml(QDir(copyDir).filePath(QLatin1String(FirstFrameDump::qmlFileName)));
    ASSERT_TRUE(qml.open(QIODevice::ReadOnly));
    const QByteArray source = qml.readAll();
    EXPECT_FALSE(source.contains("Hidden"));
    EXPECT_FALSE(source.contains("Below the window"));
    EXPECT_FALSE(source.contains("property")) << "the copy holds no logic";
    // The other rectangles must not carry a border.width line, so a default border written out for
    // them would raise this count.
    EXPECT_EQ(source.count("border.width"), 1) << "only the card was given a border";

    QFile fonts(QDir(copyDir).filePath(QLatin1String(FirstFrameDump::fontListFileName)));
    ASSERT_TRUE(fonts.open(QIODevice::ReadOnly));
    const QByteArray fontList = fonts.readAll();
    EXPECT_TRUE(fontList.startsWith("Inter\t/")) << fontList.toStdString();
    // Each line holds a font family, a tab and an absolute path to a file. Trimming first removes
    // a closing line break, which would otherwise yield an empty last line with no path to check.
    for (const QByteArray& line : fontList.trimmed().split('\n'))
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(line.mid(line.indexOf('\t') + 1)))) << line.toStdString();

    QmlHarness copy;
    ASSERT_TRUE(copy.load(QUrl::fromLocalFile(qml.fileName())));
    copy.settle(100);
    // The lists are compared as a whole, so number, order, position, font, colour and opacity of
    // the texts must all match.
    EXPECT_EQ(shownTexts(copy.root()), expectedTexts);

    const QList<QQuickItem*> cards = itemsAt(copy.root(), "QQuickRectangle", rects.value("card"));
    // The exact count is asserted before the first element is used, and it also rules out the same
    // box being written twice.
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->property("color").value<QColor>(), QColor("#3366CC"));
    EXPECT_EQ(cards[0]->property("radius").toDouble(), 12);
    EXPECT_DOUBLE_EQ(cards[0]->opacity(), 0.8);
    const QObject* border = cards[0]->property("border").value<QObject*>();
    EXPECT_EQ(border->property("width").toDouble(), 2);
    EXPECT_EQ(border->property("color").value<QColor>(), QColor("#112233"));

    const QList<QQuickItem*> bands = itemsAt(copy.root(), "QQuickRectangle", rects.value("band"));
    ASSERT_EQ(bands.size(), 1);
    // Rectangle exposes its gradient as a JavaScript value, so the object has to be unwrapped
    // before its orientation and stops can be read.
    QObject* gradient = bands[0]->property("gradient").value<QJSValue>().toQObject();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->property("orientation").toInt(), int(Qt::Horizontal));
    QQmlListReference stops(gradient, "stops");
    ASSERT_EQ(stops.count(), 2);
    EXPECT_EQ(stops.at(1)->property("color").value<QColor>(), QColor("#0000FF"));

    EXPECT_TRUE(itemsAt(copy.root(), "QQuickRectangle", rects.value("clear")).isEmpty())
        << "a box that paints nothing is left out";

    // Every visual item derives from QQuickItem, so this matches any kind of item with that
    // rectangle and may find several. The last one is the innermost of a nested chain, and that is
    // the one expected to clip and to hold the text.
    const QList<QQuickItem*> clips = itemsAt(copy.root(), "QQuickItem", rects.value("clipper"));
    ASSERT_FALSE(clips.isEmpty());
    EXPECT_TRUE(clips.last()->clip());
    ASSERT_EQ(clips.last()->childItems().size(), 1);
    EXPECT_EQ(clips.last()->childItems()[0]->property("text").toString(), QStringLiteral("Cut at the edge"));

    // The canvas and the image come back as pictures in their places.
    for (const char* name : {"canvas", "photo"}) {
        const QList<QQuickItem*> pictures = itemsAt(copy.root(), "QQuickImage", rects.value(name));
        ASSERT_EQ(pictures.size(), 1) << name;
        // The source may be relative, so it is resolved against the location of the QML file
        // before the picture is looked for on disk.
        const QUrl file = QUrl::fromLocalFile(qml.fileName()).resolved(pictures[0]->property("source").toUrl());
        EXPECT_TRUE(QFile::exists(file.toLocalFile())) << name << " " << file.toString().toStdString();
        EXPECT_EQ(pictures[0]->property("status").toInt(), 1) << name << ": ready";
    }

    // Pixel by pixel: only the edges of glyphs and of round corners may differ a little.
    EXPECT_LT(differingShare(copy.grab(), expectedLook, 24), 0.002);
}
