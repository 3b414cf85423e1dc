#pragma once
// How share images are made: the user's photo cropped to the canvas of a ratio, and the export views drawn
// offscreen into images with a transparent background. The home and the workout share sheets both use it.
#include "app/presentation/share/ShareOptions.h"
#include "platform/ui/ViewRenderer.h"

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace vexlo::presentation {

/// The photo scaled to cover the ratio's canvas, centred and cut equally on the long axis, at `scale` pixels
/// per point (the image's device pixel ratio). A null photo gives a null image.
QImage prepareBackgroundPhoto(const QImage& photo, MapAspectRatio ratio, qreal scale);

/// A sheet draws its picture again as its figures and options change, over the same photo: the last photo it
/// prepared is kept (one, several megabytes at a phone's scale) and given again while the photo and the canvas stay
/// the same. Each sheet keeps its own, which goes when the sheet closes.
class PreparedBackgroundPhoto
{
public:
    /// `prepareBackgroundPhoto`, or the picture kept from the last call with the same photo and canvas.
    QImage prepare(const QImage& photo, MapAspectRatio ratio, qreal scale);

private:
    qint64 photo_ = 0;
    MapAspectRatio ratio_ = MapAspectRatio::square;
    qreal scale_ = 0;
    QImage image_;
};

/// Renders one share export view. Each request answers once, on the main thread, after the call returns (a
/// null image when drawing failed); answers of overlapping requests may come in any order.
class ShareImageRenderer
{
public:
    virtual ~ShareImageRenderer() = default;

    struct Request
    {
        QUrl view;              ///< the export view's component
        QVariantMap properties; ///< its inputs
        QSizeF size;            ///< points; empty: the view's own size
    };
    virtual void render(Request request, std::function<void(QImage)> done) = 0;
    /// Pixels per point of the main screen.
    virtual qreal screenScale() const = 0;
};

/// The app's renderer: the view is drawn on the main thread's next turn by the platform's view renderer, in the
/// engine of the sheet, so it sees the same modules.
class ViewShareImageRenderer : public ShareImageRenderer
{
public:
    explicit ViewShareImageRenderer(QQmlEngine& engine);
    void render(Request request, std::function<void(QImage)> done) override;
    qreal screenScale() const override;

private:
    QPointer<QQmlEngine> engine_;
    // One renderer for all of a sheet's images: it keeps its scene graph, so only the first render compiles.
    std::shared_ptr<ui::ViewRenderer> renderer_;
};

} // namespace vexlo::presentation
