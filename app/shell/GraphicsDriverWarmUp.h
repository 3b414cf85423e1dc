#pragma once
// An X display's OpenGL driver takes tens of milliseconds to load (its libraries, the compiler it runs shaders
// through), and the window asks for it on the GUI thread just before its first frame. A worker loads it while the
// launch goes on, over an X connection of its own, so the window finds it loaded. The connection is closed once the
// window has drawn, when the window's own holds the driver.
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

    /// Waits for the worker, then closes its connection.
    ~GraphicsDriverWarmUp();
    GraphicsDriverWarmUp(const GraphicsDriverWarmUp&) = delete;
    GraphicsDriverWarmUp& operator=(const GraphicsDriverWarmUp&) = delete;

    /// Whether the worker got a driver to draw with (known once it has finished).
    bool loaded() const { return loaded_; }
    /// Waits for the worker.
    void wait();

private:
    GraphicsDriverWarmUp();
    void run();

    void* display_ = nullptr; // the worker's own X connection
    bool loaded_ = false;
    std::thread worker_;
};

} // namespace vexlo
