#pragma once
// What a closed screen freed (the render thread's textures, the views' objects, a query's rows) stays in the C
// library's heaps for later allocations, and only a trim hands those pages back to the system. Once the window
// has drawn nothing for a while, the app asks for one, so the screens of a session leave no memory behind. The
// script heap's garbage (a closed screen's bindings' temporaries) is collected first, and the scene renderer's
// batches of the screens since the last trim are let go (its one frame then rebuilds those of the screen shown):
// their freed pages go back too.
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace vexlo {

class HeapTrim : public QObject
{
    Q_OBJECT
public:
    /// Trims once `quiet` has passed without a frame of `window`; again only after it has drawn again. `scripts`,
    /// when given, is the engine whose garbage is collected before each trim.
    explicit HeapTrim(QQuickWindow& window, QQmlEngine* scripts = nullptr,
                      std::chrono::milliseconds quiet = std::chrono::milliseconds(500));

    /// The trims so far.
    int trims() const { return trims_; }
    /// The renderers let go so far.
    int renewals() const { return renewals_; }
    /// Whether the window has drawn since the last trim, so that one is still to come once it is quiet, or a trim
    /// waits for a renewed renderer's frames.
    bool pending() const { return quiet_.isActive() || renewing_ || settling_.isActive(); }

    /// Before the first thread starts: a large block (a texture, an image, a query's rows) is mapped apart and goes
    /// back to the system once freed. The C library would otherwise raise that threshold at the first such block
    /// freed and take the next ones from the heaps, where they leave holes a trim cannot give back.
    static void mapLargeBlocksApart();
    /// The size from which a block is mapped apart.
    static constexpr std::size_t largeBlockBytes = 256 * 1024;

private:
    void frameSwapped();
    void quietened();
    void trimHeaps();

    QQuickWindow& window_;
    QQmlEngine* scripts_;
    QTimer quiet_;
    /// After a renewed renderer's first frame: the one that frame asks for (every item marked for an update) is
    /// the renewal's too, so the heaps are trimmed once both are out.
    QTimer settling_;
    int settlingFrames_ = 0;
    /// The frames a renewal's first frame asks for after it.
    static constexpr int renewalFrames = 2;
    /// How long a renewal's frame is waited for.
    static constexpr std::chrono::milliseconds renewalWait{2000};
    int trims_ = 0;
    int renewals_ = 0;
    /// Whether the renderer in use has drawn since it was made (its own first frames aside).
    bool drewSinceRenewal_ = false;
    bool renewing_ = false;
    /// Set on the thread that renders once the old renderer is gone; shared, as the job may outlive this.
    std::shared_ptr<std::atomic_bool> renewed_ = std::make_shared<std::atomic_bool>(false);
};

} // namespace vexlo
