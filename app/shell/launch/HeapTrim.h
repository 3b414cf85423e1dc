#pragma once
// What a closed screen freed (the render thread's textures, the views' objects, a query's rows) stays in the C
// library's heaps for later allocations, and only a trim hands those pages back to the system. Once the window
// has drawn nothing for a while, the app asks for one, so the screens of a session leave no memory behind. The
// script heap's garbage (a closed screen's bindings' temporaries) is collected first: its freed pages go back too.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>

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
    /// Whether the window has drawn since the last trim, so that one is still to come once it is quiet.
    bool pending() const { return quiet_.isActive(); }

    /// Before the first thread starts: a large block (a texture, an image, a query's rows) is mapped apart and goes
    /// back to the system once freed. The C library would otherwise raise that threshold at the first such block
    /// freed and take the next ones from the heaps, where they leave holes a trim cannot give back.
    static void mapLargeBlocksApart();
    /// The size from which a block is mapped apart.
    static constexpr std::size_t largeBlockBytes = 256 * 1024;

private:
    void trim();

    QQmlEngine* scripts_;
    QTimer quiet_;
    int trims_ = 0;
};

} // namespace vexlo
