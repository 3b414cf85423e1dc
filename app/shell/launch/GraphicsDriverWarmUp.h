#pragma once
// An X display's OpenGL driver takes tens of milliseconds to load (its libraries, the compiler it runs shaders
// through), and a window's creation loads it on the GUI thread: Qt tries a context on the display to learn whether
// the scene graph may render on a thread of its own. A worker asks that question while the launch goes on, so
// the window finds the answer, and the driver, there.
#include <QSGRendererInterface>
#include <QStringView>

#include <memory>
#include <thread>

namespace vexlo {

class GraphicsDriverWarmUp
{
public:
    /// A warm-up started on a worker, or none where the window would not draw with OpenGL on an X display.
    static std::unique_ptr<GraphicsDriverWarmUp> startIfUseful();
    /// The same for a window on `platform` drawing with `api`.
    static std::unique_ptr<GraphicsDriverWarmUp> startIfUseful(QStringView platform,
                                                               QSGRendererInterface::GraphicsApi api);

    /// Waits for the worker.
    ~GraphicsDriverWarmUp();
    GraphicsDriverWarmUp(const GraphicsDriverWarmUp&) = delete;
    GraphicsDriverWarmUp& operator=(const GraphicsDriverWarmUp&) = delete;

    /// Waits for the worker: before the first window is made, which asks the same question and must not ask it
    /// beside the worker.
    void wait();
    /// Whether the display can render on a thread of the scene graph's own (known once the worker has finished).
    bool threadedRendering() const { return threaded_; }

private:
    GraphicsDriverWarmUp();

    bool threaded_ = false;
    std::thread worker_;
};

} // namespace vexlo
