// The OpenGL driver loaded beside the launch: only where the window draws with OpenGL on an X display, and the
// window still draws once the warm-up's own connection has closed.
#include "app/shell/GraphicsDriverWarmUp.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

bool drawsWithOpenGlOnX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

} // namespace

TEST(GraphicsDriverWarmUp, LoadsTheDriverAndTheWindowDrawsAfterItsConnectionCloses)
{
    if (!drawsWithOpenGlOnX())
        GTEST_SKIP() << "needs an X display and OpenGL";
    auto warmUp = GraphicsDriverWarmUp::startIfUseful();
    ASSERT_TRUE(warmUp);
    warmUp->wait();
    EXPECT_TRUE(warmUp->loaded());

    QQuickWindow window;
    window.setColor(QColor(0x20, 0x80, 0xe0));
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    warmUp.reset();
    // Drawn after the warm-up's connection is gone: the driver it loaded stays for the window's own.
    window.setColor(QColor(0xe0, 0x40, 0x20));
    const QImage frame = window.grabWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.pixelColor(60, 40), QColor(0xe0, 0x40, 0x20));
}

TEST(GraphicsDriverWarmUp, NoneWhereTheWindowWouldNotDrawWithOpenGlOnX)
{
    struct Case
    {
        const char* platform;
        QSGRendererInterface::GraphicsApi api;
    };
    for (const Case& c :
         {Case{"xcb", QSGRendererInterface::Software}, Case{"xcb", QSGRendererInterface::Vulkan},
          Case{"wayland", QSGRendererInterface::OpenGL}, Case{"offscreen", QSGRendererInterface::OpenGL}}) {
        SCOPED_TRACE(c.platform);
        EXPECT_FALSE(GraphicsDriverWarmUp::startIfUseful(QString::fromLatin1(c.platform), c.api));
    }
}
