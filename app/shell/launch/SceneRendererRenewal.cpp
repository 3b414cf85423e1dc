#include "app/shell/launch/SceneRendererRenewal.h"

#include <QQuickWindow>
#include <QRunnable>
#include <QSGRendererInterface>
#include <QtGlobal>

// Only the window's private part holds its renderer; from Qt 6.5 on the pool is bounded and nothing is renewed.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderer_p.h>
#endif

namespace vexlo {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
/// Run by the window while it synchronizes a frame, before it looks for its renderer: finding none, it makes a new
/// one under a new root and marks every item for an update.
class Renewal : public QRunnable
{
public:
    Renewal(QQuickWindow& window, std::function<void()> renewed) : window_(window), renewed_(std::move(renewed)) {}

    void run() override
    {
        QQuickWindowPrivate* window = QQuickWindowPrivate::get(&window_);
        if (window->renderer != nullptr) {
            QSGRootNode* root = window->renderer->rootNode();
            delete window->renderer;
            window->renderer = nullptr;
            if (root != nullptr) {
                // The items' nodes stay theirs: only the root the window made for them goes.
                root->removeAllChildNodes();
                delete root;
            }
        }
        if (renewed_)
            renewed_();
    }

private:
    QQuickWindow& window_;
    std::function<void()> renewed_;
};
#endif

} // namespace

bool sceneRendererRenewable(const QQuickWindow& window)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    const QSGRendererInterface* renderer = window.rendererInterface();
    return renderer != nullptr && QSGRendererInterface::isApiRhiBased(renderer->graphicsApi());
#else
    Q_UNUSED(window);
    return false;
#endif
}

void renewSceneRenderer(QQuickWindow& window, std::function<void()> renewed)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    window.scheduleRenderJob(new Renewal(window, std::move(renewed)), QQuickWindow::BeforeSynchronizingStage);
    window.update();
#else
    Q_UNUSED(window);
    Q_UNUSED(renewed);
#endif
}

} // namespace vexlo
