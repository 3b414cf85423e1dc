#pragma once
// Qt 6.4's scene graph renderer keeps every batch it ever made in a pool, each with vertex and index buffers grown
// to the largest content it once held, and never gives them back while the window lives: over a session each
// screen opened and closed leaves the pool a little larger. Renewing the renderer drops the pool; the next frame
// rebuilds the batches of what is on screen, with the same shaders, textures and glyphs.
#include <functional>

class QQuickWindow;

namespace vexlo {

/// Whether `window` draws through a renderer whose pool a renewal gives back (Qt 6.4's batch renderer).
bool sceneRendererRenewable(const QQuickWindow& window);

/// Renews the window's renderer as its next frame is synchronized, and asks for that frame. `renewed` runs on the
/// thread that renders, once the old renderer is gone.
void renewSceneRenderer(QQuickWindow& window, std::function<void()> renewed);

} // namespace vexlo
