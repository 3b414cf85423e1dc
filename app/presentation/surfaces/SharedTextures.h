#pragma once
// The pictures the items of a window share, as textures by look: every board row or card of one look draws from
// the same one. Keys begin with the picture's kind, so that the kinds of several items never meet.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRectF>

#include <initializer_list>

class QColor;
class QPainter;
class QQuickWindow;
class QSGNode;
class QSGTexture;

namespace vexlo::presentation {

/// It lives on its window; the textures go with the window's scene graph and are drawn again when it comes back.
class SharedTextures : public QObject
{
    Q_OBJECT

public:
    explicit SharedTextures(QQuickWindow* window);
    ~SharedTextures() override;
    SharedTextures(const SharedTextures&) = delete;
    SharedTextures& operator=(const SharedTextures&) = delete;

    /// The window's own, made the first time; on the GUI thread.
    static SharedTextures* of(QQuickWindow* window);

    /// The texture of `key`, drawn by `draw` the first time; null for a null picture. On the render thread.
    template <typename Draw> QSGTexture* texture(const QString& key, Draw draw)
    {
        if (const auto known = textures_.constFind(key); known != textures_.constEnd())
            return *known;
        return insert(key, draw());
    }

    /// How many looks it holds.
    qsizetype count() const { return textures_.size(); }

    /// The key of a picture of `kind` at the pixel ratio `ratio` whose look is told by `parts`.
    static QString key(const char* kind, qreal ratio, std::initializer_list<QString> parts);
    /// A transparent picture of `size` points at the pixel ratio `ratio`, to draw a texture into.
    static QImage canvas(QSizeF size, qreal ratio);

private:
    QSGTexture* insert(const QString& key, const QImage& image);
    void clear();

    QQuickWindow* window_;
    QHash<QString, QSGTexture*> textures_;
};

/// Fills `outer` rounded by `radius` with `fill` inside a border `line` wide in `border`, the border inside the edge
/// and the fill inside the border, as the scene graph draws a bordered rectangle; no border when `line` is 0.
void paintBorderedRoundedRect(QPainter& painter, const QRectF& outer, qreal radius, qreal line, const QColor& fill,
                              const QColor& border);

/// Removes and deletes every child of `node`, as an item does before it builds the nodes of a new look.
void deleteChildNodes(QSGNode* node);

} // namespace vexlo::presentation
