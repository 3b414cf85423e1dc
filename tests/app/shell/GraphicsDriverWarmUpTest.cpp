// The OpenGL driver loaded beside the launch: only where the window draws with OpenGL on an X display, with the
// answer the window then gets, and a window drawing after it.
#include "app/shell/launch/GraphicsDriverWarmUp.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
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

TEST(GraphicsDriverWarmUp, AnswersThePlatformsQuestionAndTheWindowDrawsAfterIt)
{
    if (!drawsWithOpenGlOnX())
        GTEST_SKIP() << "needs an X display and OpenGL";
    auto warmUp = GraphicsDriverWarmUp::startIfUseful();
    ASSERT_TRUE(warmUp);
    warmUp->wait();
    // The answer the window gets is the one the worker got.
    EXPECT_EQ(warmUp->threadedRendering(), QOpenGLContext::supportsThreadedOpenGL());
    warmUp.reset();

    QQuickWindow window;
    window.setColor(QColor(0xe0, 0x40, 0x20));
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
