#pragma once
// The pictures a window's board rows share, as textures by look: every row of one look draws from the same one.

#include <QHash>
#include <QImage>
#include <QObject>

class QQuickWindow;
class QSGTexture;

namespace vexlo::leaderboard {

/// It lives on its window; the textures go with the window's scene graph and are drawn again when it comes back.
class TrodboardTextures : public QObject
{
    Q_OBJECT

public:
    explicit TrodboardTextures(QQuickWindow* window);
    ~TrodboardTextures() override;
    TrodboardTextures(const TrodboardTextures&) = delete;
    TrodboardTextures& operator=(const TrodboardTextures&) = delete;

    /// The window's own, made the first time; on the GUI thread.
    static TrodboardTextures* of(QQuickWindow* window);

    /// The texture of `key`, drawn by `draw` the first time; null for a null picture. On the render thread.
    template <typename Draw> QSGTexture* texture(const QString& key, Draw draw)
    {
        if (const auto known = textures_.constFind(key); known != textures_.constEnd())
            return *known;
        return insert(key, draw());
    }

    /// How many looks it holds.
    qsizetype count() const { return textures_.size(); }

private:
    QSGTexture* insert(const QString& key, const QImage& image);
    void clear();

    QQuickWindow* window_;
    QHash<QString, QSGTexture*> textures_;
};

} // namespace vexlo::leaderboard
