// The baseline of the welcome animation's benchmark: a bare Qt Quick window of the app's size animating one strip
// of the rows' size. It prints a line once its first frame is on screen and runs until it is ended.
#include <QGuiApplication>
#include <QQuickView>

#include <atomic>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    view.setSource(QUrl(QStringLiteral("qrc:/bench/BareStrip.qml")));
    // Written from the render thread as the frame is swapped, as `vexlo` writes its line.
    std::atomic_bool seen = false;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&seen] {
            if (seen.exchange(true))
                return;
            std::puts("[Bare] first frame");
            std::fflush(stdout);
        },
        Qt::DirectConnection);
    view.show();
    return QGuiApplication::exec();
}
