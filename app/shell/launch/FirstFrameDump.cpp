/*
 * Turns what a window currently shows into a standalone QML scene, with pictures and two font
 * lists beside it. A walk over the item tree writes texts and simple rectangles as QML elements
 * and asks for a picture of whatever else paints. Pictures arrive asynchronously, so a pending
 * count tells when the last one is in, and only then are the QML and the lists written. Failures
 * are collected on the way and passed to the callback as one joined text, empty when there were
 * none.
 */
#include "app/shell/launch/FirstFrameDump.h"

#include "platform/ui/style/Fonts.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QJSValue>
#include <QMetaProperty>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QRawFont>
#include <QSaveFile>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace vexlo {

namespace {

// Compares names up the meta-object chain, so Qt's private item classes can be recognised without
// their headers. Derived types count too: an item whose QML type extends Rectangle still reaches
// "QQuickRectangle".
bool isA(const QObject* object, const char* className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    }
    return false;
}

/// A QML string literal.
QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Values within 1e-9 of zero, negative zero included, are written as 0. Others get up to ten
// significant digits, so 12.0 gives 12 and 0.1 + 0.2 gives 0.3.
QString number(double value)
{
    // Whole pixels stay whole; fractions keep what the layout computed.
    return QString::number(std::abs(value) < 1e-9 ? 0.0 : value, 'g', 10);
}

QString colour(const QColor& color)
{
    // Opaque colours take the form #rrggbb. Others put alpha first, as QML reads it: red with
    // alpha 128 gives "#80ff0000".
    return quoted(color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
}

/// The value of an enumerated property as QML names it (`Text.AlignHCenter`); empty when it is no enumeration.
QString enumValue(const QObject* object, const char* property, const char* qmlType)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(property);
    // Only a missing property gives an empty string. A property that is no enumeration, or a value
    // without a key, is written as its plain number further down.
    if (index < 0)
        return {};
    const QMetaProperty metaProperty = meta->property(index);
    const int value = metaProperty.read(object).toInt();
    if (!metaProperty.isEnumType())
        return QString::number(value);
    const char* key = metaProperty.enumerator().valueToKey(value);
    return key ? QStringLiteral("%1.%2").arg(QLatin1String(qmlType), QLatin1String(key)) : QString::number(value);
}

/// Where an item's own contents show in the window; what it draws beyond its bounds is not kept.
struct Placement
{
    QPointF origin; ///< the item's top-left, relative to the enclosing clip
    // The item's full bounds in window coordinates, not cut to the clip; they supply the written
    // size and the visibility test.
    QRectF inWindow;
};

// Must be owned by a shared pointer before start() is called, because the grabs and the last step
// use shared_from_this() to keep the dump alive until the callback has run.
class Dump : public std::enable_shared_from_this<Dump>
{
public:
    Dump(QQuickWindow& window, QString directory, std::function<void(const QString&)> done)
        : window_(window), directory_(std::move(directory)), done_(std::move(done))
    {
    }

    void start()
    {
        // Here the callback runs inside the call; in the normal case it comes later, through the
        // event loop.
        if (!QDir().mkpath(directory_)) {
            done_(QStringLiteral("cannot make %1").arg(directory_));
            return;
        }
        QQuickItem* content = window_.contentItem();
        const QRectF windowRect(0, 0, window_.width(), window_.height());
        qml_ = QStringLiteral("import QtQuick\n\nRectangle {\n    width: %1\n    height: %2\n    color: %3\n")
                   .arg(number(window_.width()), number(window_.height()), colour(window_.color()));
        // The content item itself is not written: the root rectangle above takes its place, with
        // the window's size and colour.
        for (QQuickItem* child : paintOrder(content))
            walk(child, QPointF(0, 0), windowRect, 1.0, 1);
        qml_ += QLatin1String("}\n");
        // With no grabs the count goes from 1 straight to 0 and the dump finishes. With two it
        // stands at 3, the call below makes it 2, and the second picture brings it to 0.
        pending_ += 1; // released below, once every grab is asked for
        finishOne();
    }

private:
    /// Children in the order they are drawn: by z, then as declared.
    static QList<QQuickItem*> paintOrder(QQuickItem* item)
    {
        QList<QQuickItem*> children = item->childItems();
        // The sort has to be stable, or siblings with equal z could change places and cover each
        // other differently.
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        return children;
    }

    void walk(QQuickItem* item, QPointF clipOrigin, const QRectF& clipRect, double opacity, int depth)
    {
        // A hidden or fully transparent item takes everything below it along, so the whole subtree
        // is skipped.
        if (!item->isVisible() || item->opacity() <= 0.0)
            return;
        // Nested items are written flat, so each one carries the product of its ancestors'
        // opacities: 0.5 inside 0.8 is written as 0.4.
        opacity *= item->opacity();
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        const QRectF inWindow(topLeft, QSizeF(item->width(), item->height()));
        // Positions count from the enclosing clip: an item at window x 120 inside a clip that
        // starts at 100 gets x 20.
        const Placement placement{topLeft - clipOrigin, inWindow};
        // An empty item does not show itself, but unless it clips or becomes a picture its
        // children are still visited, since they may extend beyond it.
        const bool shows = inWindow.intersects(clipRect) && !inWindow.isEmpty();
        const QList<QQuickItem*> children = paintOrder(item);
        // The children are sorted by z, so one split point suffices: those with negative z are
        // drawn behind the item's own contents, the rest in front.
        const auto below = std::partition_point(children.begin(), children.end(),
                                                [](const QQuickItem* child) { return child->z() < 0; });

        // An item drawn through a layer (an effect, a mask) is kept as one picture, with what it holds.
        const QObject* layer = item->property("layer").value<QObject*>();
        const bool layered = layer && layer->property("enabled").toBool();
        const bool painted = item->flags().testFlag(QQuickItem::ItemHasContents);
        // Whatever paints but is neither text nor rectangle cannot be written as an element here.
        // The return below leaves out the children, because the picture already contains them.
        if (layered || (painted && !isA(item, "QQuickText") && !isA(item, "QQuickRectangle"))) {
            if (shows)
                grab(item, placement, opacity, depth);
            return;
        }
        if (painted && isA(item, "QQuickRectangle") && !canWriteRectangle(item)) {
            if (shows)
                grab(item, placement, opacity, depth);
            return;
        }

        QString indent(depth * 4, QLatin1Char(' '));
        const bool clips = item->clip();
        QPointF childOrigin = clipOrigin;
        QRectF childClip = clipRect;
        int childDepth = depth;
        // An item that does not clip gets no wrapper, and its children go straight into the
        // enclosing element. Nothing inside a clipping item can show when the item itself does
        // not, so its subtree ends here.
        if (clips) {
            // A clipping item becomes a plain clipping item; what it holds is placed inside it.
            if (!shows)
                return;
            qml_ += indent + QStringLiteral("Item {\n") + indent +
                    QStringLiteral("    x: %1; y: %2; width: %3; height: %4\n")
                        .arg(number(placement.origin.x()), number(placement.origin.y()), number(inWindow.width()),
                             number(inWindow.height())) +
                    indent + QStringLiteral("    clip: true\n");
            childOrigin = topLeft;
            // Nested clips only narrow: a clip over x 0 to 100 holding one over 50 to 150 leaves
            // 50 to 100 for the children.
            childClip = clipRect.intersected(inWindow);
            childDepth = depth + 1;
        }
        for (auto it = children.begin(); it != below; ++it)
            walk(*it, childOrigin, childClip, opacity, childDepth);
        if (painted && shows) {
            // Computed again because the origin may have moved: an item that both clips and paints
            // lies at 0, 0 inside its own wrapper.
            const Placement own{topLeft - childOrigin, inWindow};
            if (isA(item, "QQuickText"))
                writeText(item, own, opacity, childDepth);
            else
                writeRectangle(item, own, opacity, childDepth);
        }
        for (auto it = below; it != children.end(); ++it)
            walk(*it, childOrigin, childClip, opacity, childDepth);
        if (clips)
            qml_ += indent + QStringLiteral("}\n");
    }

    static QString geometry(const Placement& placement, double opacity, const QString& indent)
    {
        QString out = indent + QStringLiteral("    x: %1; y: %2; width: %3; height: %4\n")
                                   .arg(number(placement.origin.x()), number(placement.origin.y()),
                                        number(placement.inWindow.width()), number(placement.inWindow.height()));
        // The value already includes the ancestors' opacity; 1 is the default and is left out.
        if (opacity < 1.0)
            out += indent + QStringLiteral("    opacity: %1\n").arg(number(opacity));
        return out;
    }

    void writeText(const QQuickItem* text, const Placement& placement, double opacity, int depth)
    {
        const QString content = text->property("text").toString();
        // An empty text draws nothing, and returning here also keeps its font out of the lists.
        if (content.isEmpty())
            return;
        const QString indent(depth * 4, QLatin1Char(' '));
        const QString inner = indent + QStringLiteral("    ");
        const QFont font = text->property("font").value<QFont>();
        // With no family list set, the single family name takes its place, so the list has an
        // entry and first() below is valid.
        const QStringList families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
        for (const QString& family : families)
            families_.insert(family);
        // The map is keyed by first family and keeps the first fallbacks seen; later texts with
        // the same first family do not replace them.
        if (families.size() > 1)
            fallbacks_.try_emplace(families.first(), families.mid(1));
        QString out = indent + QStringLiteral("Text {\n") + geometry(placement, opacity, indent);
        out += inner + QStringLiteral("text: %1\n").arg(quoted(content));
        out += inner + QStringLiteral("textFormat: %1\n").arg(enumValue(text, "textFormat", "Text"));
        out += inner + QStringLiteral("color: %1\n").arg(colour(text->property("color").value<QColor>()));
        out += inner + QStringLiteral("font.family: %1\n").arg(quoted(families.first()));
        // A font is sized in pixels or in points; pixelSize() is -1 when points were set.
        if (font.pixelSize() > 0)
            out += inner + QStringLiteral("font.pixelSize: %1\n").arg(font.pixelSize());
        else
            out += inner + QStringLiteral("font.pointSize: %1\n").arg(number(font.pointSizeF()));
        out += inner + QStringLiteral("font.weight: %1\n").arg(font.weight());
        if (font.italic())
            out += inner + QStringLiteral("font.italic: true\n");
        if (font.underline())
            out += inner + QStringLiteral("font.underline: true\n");
        if (font.strikeOut())
            out += inner + QStringLiteral("font.strikeout: true\n");
        if (font.letterSpacing() != 0)
            out += inner + QStringLiteral("font.letterSpacing: %1\n").arg(number(font.letterSpacing()));
        if (font.capitalization() != QFont::MixedCase)
            out += inner + QStringLiteral("font.capitalization: %1\n").arg(int(font.capitalization()));
        // The effective alignment already includes layout mirroring, which the written element
        // does not carry.
        out += inner +
               QStringLiteral("horizontalAlignment: %1\n").arg(enumValue(text, "effectiveHorizontalAlignment", "Text"));
        out += inner + QStringLiteral("verticalAlignment: %1\n").arg(enumValue(text, "verticalAlignment", "Text"));
        out += inner + QStringLiteral("elide: %1\n").arg(enumValue(text, "elide", "Text"));
        out += inner + QStringLiteral("wrapMode: %1\n").arg(enumValue(text, "wrapMode", "Text"));
        const int maximumLines = text->property("maximumLineCount").toInt();
        // The largest int is the default and means no limit, so only a real limit is written.
        if (maximumLines > 0 && maximumLines < std::numeric_limits<int>::max())
            out += inner + QStringLiteral("maximumLineCount: %1\n").arg(maximumLines);
        const double lineHeight = text->property("lineHeight").toDouble();
        if (lineHeight != 1.0) {
            // The mode goes with the height, because the same number is either a factor or a pixel
            // count depending on it.
            out += inner + QStringLiteral("lineHeightMode: %1\n").arg(enumValue(text, "lineHeightMode", "Text"));
            out += inner + QStringLiteral("lineHeight: %1\n").arg(number(lineHeight));
        }
        if (text->property("style").toInt() != 0) {
            out += inner + QStringLiteral("style: %1\n").arg(enumValue(text, "style", "Text"));
            out += inner + QStringLiteral("styleColor: %1\n").arg(colour(text->property("styleColor").value<QColor>()));
        }
        for (const char* padding : {"leftPadding", "topPadding", "rightPadding", "bottomPadding"}) {
            const double value = text->property(padding).toDouble();
            if (value != 0)
                out += inner + QStringLiteral("%1: %2\n").arg(QLatin1String(padding), number(value));
        }
        out += inner + QStringLiteral("renderType: %1\n").arg(enumValue(text, "renderType", "Text"));
        qml_ += out + indent + QStringLiteral("}\n");
    }

    /// The gradient object of a rectangle; null for none or for a preset, which is kept as a picture.
    static QObject* gradientOf(const QQuickItem* rectangle)
    {
        const QJSValue gradient = rectangle->property("gradient").value<QJSValue>();
        return gradient.isQObject() ? gradient.toQObject() : nullptr;
    }

    /// The border a rectangle was given. Its pen is made on first use, a child of the rectangle, and draws
    /// nothing until it is set; one never made (asking for it would make it) is none.
    static const QObject* borderOf(const QQuickItem* rectangle)
    {
        for (const QObject* child : rectangle->children()) {
            if (isA(child, "QQuickPen"))
                return child;
        }
        return nullptr;
    }

    static bool canWriteRectangle(const QQuickItem* rectangle)
    {
        // Without a gradient the value is undefined or null, and a Gradient element is an object.
        // Anything else, such as a preset, makes walk() take a picture instead.
        const QJSValue gradient = rectangle->property("gradient").value<QJSValue>();
        return gradient.isUndefined() || gradient.isNull() || gradient.isQObject();
    }

    void writeRectangle(const QQuickItem* rectangle, const Placement& placement, double opacity, int depth)
    {
        const QColor fill = rectangle->property("color").value<QColor>();
        const QObject* border = borderOf(rectangle);
        const double borderWidth = border ? border->property("width").toDouble() : 0;
        const QColor borderColor = border ? border->property("color").value<QColor>() : QColor();
        QObject* gradient = gradientOf(rectangle);
        // Widths are rounded to whole pixels first: 0.4 becomes 0 and draws no border, 0.5 becomes
        // 1 and does.
        const bool drawsBorder = qRound(borderWidth) >= 1 && borderColor.alpha() > 0;
        if (fill.alpha() == 0 && !drawsBorder && !gradient)
            return; // paints nothing
        const QString indent(depth * 4, QLatin1Char(' '));
        const QString inner = indent + QStringLiteral("    ");
        QString out = indent + QStringLiteral("Rectangle {\n") + geometry(placement, opacity, indent);
        out += inner + QStringLiteral("color: %1\n").arg(colour(fill));
        const double radius = rectangle->property("radius").toDouble();
        if (radius > 0)
            out += inner + QStringLiteral("radius: %1\n").arg(number(radius));
        if (drawsBorder) {
            out += inner + QStringLiteral("border.width: %1\n").arg(number(borderWidth));
            out += inner + QStringLiteral("border.color: %1\n").arg(colour(borderColor));
        }
        // Rectangles with a radius are antialiased by default, so only the switched-off case has
        // to be written.
        if (!rectangle->antialiasing() && radius > 0)
            out += inner + QStringLiteral("antialiasing: false\n");
        if (gradient) {
            out += inner + QStringLiteral("gradient: Gradient {\n");
            out += inner + QStringLiteral("    orientation: %1\n").arg(enumValue(gradient, "orientation", "Gradient"));
            QQmlListReference stops(gradient, "stops");
            for (qsizetype i = 0; i < stops.count(); ++i) {
                const QObject* stop = stops.at(i);
                out += inner + QStringLiteral("    GradientStop { position: %1; color: %2 }\n")
                                   .arg(number(stop->property("position").toDouble()),
                                        colour(stop->property("color").value<QColor>()));
            }
            out += inner + QStringLiteral("}\n");
        }
        qml_ += out + indent + QStringLiteral("}\n");
    }

    /// The item and what it holds as a picture in its place; the picture is written once the window has drawn it.
    void grab(QQuickItem* item, const Placement& placement, double opacity, int depth)
    {
        // Rounding up keeps the last partial pixel: 24.3 by 10 is grabbed as 25 by 10, while the
        // written element keeps its width of 24.3.
        const QSize size(qCeil(item->width()), qCeil(item->height()));
        if (size.isEmpty())
            return;
        const QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(size);
        // A refused grab is noted as a failure and leaves no element behind. It is not added to
        // the pending count, so nothing waits for it.
        if (!result) {
            failures_ << QStringLiteral("cannot grab %1").arg(QLatin1String(item->metaObject()->className()));
            return;
        }
        // The counter rises before use, so the first picture is item001.png. The QML names it
        // without a directory, since both lie side by side.
        const QString file = QStringLiteral("item%1.png").arg(++pictures_, 3, 10, QLatin1Char('0'));
        const QString indent(depth * 4, QLatin1Char(' '));
        qml_ += indent + QStringLiteral("Image {\n") + geometry(placement, opacity, indent) + indent +
                QStringLiteral("    source: %1\n").arg(quoted(file)) + indent +
                QStringLiteral("    sourceSize: Qt.size(%1, %2)\n").arg(size.width()).arg(size.height()) + indent +
                QStringLiteral("}\n");
        pending_ += 1;
        // The list keeps each grab alive until its signal has come. The handler takes a raw
        // pointer, because a shared one stored in the grab's own connection would keep the grab
        // from being released.
        grabs_ << result;
        QQuickItemGrabResult* grabbed = result.data();
        // The handler holds the dump, and the window is its context: destroying the window drops
        // the handler, so the window must stay until the callback has run.
        QObject::connect(grabbed, &QQuickItemGrabResult::ready, &window_, [self = shared_from_this(), grabbed, file] {
            // A picture that cannot be saved still counts as finished; otherwise the dump would
            // never end.
            if (!grabbed->saveToFile(QDir(self->directory_).filePath(file)))
                self->failures_ << QStringLiteral("cannot write %1").arg(file);
            self->finishOne();
        });
    }

    void finishOne()
    {
        if (--pending_ > 0)
            return;
        writeFile(QString::fromLatin1(FirstFrameDump::qmlFileName), qml_.toUtf8());
        // Building this list may itself copy fonts and add failures, so it comes before the
        // failures are joined.
        writeFile(QString::fromLatin1(FirstFrameDump::fontListFileName), fontList());
        QByteArray fallbacks;
        // Each line holds a first family and its fallbacks in order, separated by tabs.
        for (const auto& [family, after] : fallbacks_)
            fallbacks += (QStringList{family} + after).join(QLatin1Char('\t')).toUtf8() + '\n';
        writeFile(QString::fromLatin1(FirstFrameDump::fallbackListFileName), fallbacks);
        // The grabs (and their connections, which hold this dump) go once none of them is signalling any more.
        QMetaObject::invokeMethod(
            &window_,
            [self = shared_from_this()] {
                self->grabs_.clear();
                self->done_(self->failures_.join(QStringLiteral("; ")));
            },
            Qt::QueuedConnection);
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        // The bytes go to a temporary file that replaces the target only on commit, so a failed
        // write leaves no half-written file under the final name.
        QSaveFile file(QDir(directory_).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            failures_ << QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
    }

    /// The files of the families the texts use: those the app takes from the system, and its own built-in ones,
    /// copied out beside the QML.
    QByteArray fontList()
    {
        QStringList candidates;
        // The prefixes only narrow the search through the system's font directories; the family
        // name read from each file decides below.
        for (const ui::Fonts::FontSource& source : ui::Fonts::systemFontSources()) {
            const QString prefix = QString::fromLatin1(source.filePrefix);
            QDirIterator it(QStringLiteral("/usr/share/fonts"),
                            {prefix + QStringLiteral("*.ttf"), prefix + QStringLiteral("*.otf")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                candidates << it.next();
        }
        QDirIterator builtIn(QStringLiteral(":/vexlo/fonts"), {QStringLiteral("*.otf")}, QDir::Files);
        while (builtIn.hasNext())
            candidates << builtIn.next();
        QByteArray list;
        for (const QString& path : std::as_const(candidates)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = file.readAll();
            // The name comes from the font data, not from the file name, and the size of 12 has no
            // bearing on it.
            const QString family = QRawFont(data, 12).familyName();
            if (!families_.contains(family))
                continue;
            QString kept = path;
            // A path starting with a colon is a resource inside the program that other processes
            // cannot open. Such a font is copied out and listed by bare file name; a system font
            // is listed by its full path.
            if (path.startsWith(QLatin1Char(':'))) {
                kept = QFileInfo(path).fileName();
                writeFile(kept, data);
            }
            list += family.toUtf8() + '\t' + kept.toUtf8() + '\n';
        }
        return list;
    }

    QQuickWindow& window_;
    QString directory_;
    std::function<void(const QString&)> done_;
    // Grows in paint order during the walk and is written only when the last picture is in.
    QString qml_;
    // Every family named by a written text, fallbacks included; fontList() keeps only fonts found
    // in this set.
    QSet<QString> families_;
    std::map<QString, QStringList> fallbacks_;
    QStringList failures_;
    QList<QSharedPointer<QQuickItemGrabResult>> grabs_;
    int pictures_ = 0;
    // Grabs still to finish, plus one held by start() during its walk; reaching zero triggers the
    // writing.
    int pending_ = 0;
};

} // namespace

void FirstFrameDump::write(QQuickWindow& window, const QString& directory, std::function<void(const QString&)> done)
{
    // The pointer made here ends with the statement; from then on the grab handlers or the final
    // queued call own the dump.
    std::make_shared<Dump>(window, directory, std::move(done))->start();
}

} // namespace vexlo
