/*
 * Creates textures from images on request, keeps them by key and deletes them together when the
 * scene graph goes or the object is destroyed. The object is a named child of its window, which is
 * how of() finds it again.
 */
#include "app/leaderboard/TrodboardTextures.h"

#include <QQuickWindow>
#include <QSGTexture>

namespace vexlo::leaderboard {

namespace {
const QString objectNameOfTextures = QStringLiteral("trodboardTextures");
} // namespace

TrodboardTextures::TrodboardTextures(QQuickWindow* window) : QObject(window), window_(window)
{
    setObjectName(objectNameOfTextures);
    // Emitted on the render thread, which owns the textures.
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, &TrodboardTextures::clear, Qt::DirectConnection);
}

TrodboardTextures::~TrodboardTextures()
{
    clear();
}

TrodboardTextures* TrodboardTextures::of(QQuickWindow* window)
{
    auto* found = window->findChild<TrodboardTextures*>(objectNameOfTextures, Qt::FindDirectChildrenOnly);
    return found ? found : new TrodboardTextures(window);
}

QSGTexture* TrodboardTextures::insert(const QString& key, const QImage& image)
{
    QSGTexture* texture =
        image.isNull() ? nullptr : window_->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
    // A null picture is stored as well, so its key is not drawn again at each request.
    textures_.insert(key, texture);
    return texture;
}

void TrodboardTextures::clear()
{
    qDeleteAll(textures_);
    textures_.clear();
}

} // namespace vexlo::leaderboard
