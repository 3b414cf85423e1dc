#pragma once
// Renders a QML component to an image without a window on screen: share cards, widget snapshots, map snapshots.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;
class QWindow;

namespace vexlo::ui {

/// One offscreen render: the component is created in `engine` (so it sees the same modules and
/// singletons as the app), laid out at `size` points (or at its own ideal size) and drawn at `scale` pixels per
/// point into an image with a transparent background. What would animate into place (a chart's bars growing to
/// their heights) stands there at once: in a renderer's window `Motion.animatesIn` is false, so the one frame is
/// the settled one. Uses OpenGL when the scene graph does, else the software
/// renderer. One offscreen window and its scene graph serve every render of a renderer, so its shaders and glyph
/// caches are built once: keep a renderer for a series of images. Use it on the GUI thread only.
class ViewRenderer
{
public:
    struct Result
    {
        QImage image;  ///< null on failure; its device pixel ratio is the scale
        QString error; ///< the QML errors or the graphics failure, for the log
    };

    explicit ViewRenderer(QQmlEngine& engine);
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    /// Renders the component at `url` with `properties` set before its bindings run.
    Result render(const QUrl& url, QSizeF size, qreal scale = 1, const QVariantMap& properties = {}) const;
    /// As `render`, from QML source text; `baseUrl` resolves its relative imports and images.
    Result renderSource(const QByteArray& qml, const QUrl& baseUrl, QSizeF size, qreal scale = 1,
                        const QVariantMap& properties = {}) const;

    /// As `render`, at the view's ideal size: the root item's implicit width and height once it is created and
    /// laid out (views that size themselves, such as the share images).
    Result renderAtIdealSize(const QUrl& url, qreal scale = 1, const QVariantMap& properties = {}) const;
    /// As `renderSource`, at the view's ideal size.
    Result renderSourceAtIdealSize(const QByteArray& qml, const QUrl& baseUrl, qreal scale = 1,
                                   const QVariantMap& properties = {}) const;

    /// True for the offscreen window of a render: views in it draw without animations.
    static bool isRenderWindow(const QWindow* window);

    /// Pixels per point of the pictures made to be saved and shared: those of a phone's screen (three), or the
    /// primary screen's when it is sharper, so that a 1067 × 600-point picture is saved as 3201 × 1800 pixels.
    static qreal screenScale();
    static constexpr qreal phoneScreenScale = 3;

private:
    class Session;

    Result renderComponent(QQmlComponent& component, std::optional<QSizeF> size, qreal scale,
                           const QVariantMap& properties) const;

    QQmlEngine& engine_;
    mutable std::unique_ptr<Session> session_; ///< made on the first render, dropped when it broke
    mutable bool rendering_ = false;           ///< a render runs: one started from its event processing gets its own
};

} // namespace vexlo::ui
