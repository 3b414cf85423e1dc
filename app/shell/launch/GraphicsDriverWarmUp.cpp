/*
 * Asks Qt on a worker thread, while the launch goes on, whether OpenGL can render on a thread of
 * its own, and does so only for the xcb platform with the OpenGL API. wait() joins the worker,
 * after which the answer may be read.
 */
#include "app/shell/launch/GraphicsDriverWarmUp.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>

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
    return std::unique_ptr<GraphicsDriverWarmUp>(new GraphicsDriverWarmUp);
}

GraphicsDriverWarmUp::GraphicsDriverWarmUp()
{
    // The platform answers once and keeps the answer; asking it loads the driver through the display's connection.
    worker_ = std::thread([this] { threaded_ = QOpenGLContext::supportsThreadedOpenGL(); });
}

GraphicsDriverWarmUp::~GraphicsDriverWarmUp()
{
    // A std::thread destroyed while still joinable would end the program.
    wait();
}

void GraphicsDriverWarmUp::wait()
{
    // False after the first join, so the destructor may wait again.
    if (worker_.joinable())
        worker_.join();
}

} // namespace vexlo
