/*
 * Loads the OpenGL driver ahead of the first frame by making a throwaway GLX context current on a
 * worker thread. startIfUseful decides whether that would help, and the constructor starts the
 * worker on run(). The worker writes display_ and loaded_ without a lock, so a reader has to call
 * wait() first, as the destructor does before it closes the connection.
 */
#include "app/shell/GraphicsDriverWarmUp.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace vexlo {

std::unique_ptr<GraphicsDriverWarmUp> GraphicsDriverWarmUp::startIfUseful()
{
    return startIfUseful(QGuiApplication::platformName(), QQuickWindow::graphicsApi());
}

std::unique_ptr<GraphicsDriverWarmUp> GraphicsDriverWarmUp::startIfUseful(QStringView platform,
                                                                          QSGRendererInterface::GraphicsApi api)
{
    if (platform != QLatin1String("xcb") || api != QSGRendererInterface::OpenGL)
        return nullptr;
    // The window would reach the driver through EGL, not GLX.
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    // Unset reads as empty and goes on like "xcb_glx"; "xcb_egl", for one, gives no warm-up.
    if (!integration.isEmpty() && integration != "xcb_glx")
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GraphicsDriverWarmUp>(new GraphicsDriverWarmUp);
}

GraphicsDriverWarmUp::GraphicsDriverWarmUp()
{
    // Xlib is used from two threads from here on.
    XInitThreads();
    worker_ = std::thread([this] { run(); });
}

GraphicsDriverWarmUp::~GraphicsDriverWarmUp()
{
    // The join has to come first: run() may still be using the connection, and destroying a
    // joinable std::thread ends the process.
    wait();
    if (display_)
        XCloseDisplay(static_cast<Display*>(display_));
}

void GraphicsDriverWarmUp::wait()
{
    // No longer joinable after the first join, so repeated calls return at once.
    if (worker_.joinable())
        worker_.join();
}

void GraphicsDriverWarmUp::run()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // Stored before the early returns below, so the destructor closes the connection however run()
    // ends.
    display_ = display;
    // Choosing a configuration loads the driver; a context made current on it sets up what every later context
    // shares.
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    if (!configs)
        return;
    // The handle is copied out before XFree releases the array that held it; an empty array gives
    // null.
    const GLXFBConfig config = count > 0 ? configs[0] : nullptr;
    XFree(configs);
    if (!config)
        return;
    const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context)
        return;
    // A 1x1 off-screen surface is enough to make a context current without a window.
    const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer surface = glXCreatePbuffer(display, config, size);
    loaded_ = glXMakeContextCurrent(display, surface, surface, context);
    // Released from this thread first, since GLX puts off destroying a context while it is
    // current.
    glXMakeContextCurrent(display, None, None, nullptr);
    glXDestroyPbuffer(display, surface);
    glXDestroyContext(display, context);
}

} // namespace vexlo
