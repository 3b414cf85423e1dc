// The baseline of the start-up benchmark: a bare Qt Quick window of the app's size showing one text, started as
// `vexlo` is, that prints a line once its first frame is on screen and then quits. Built again with another scene
// that stays on screen (VEXLO_BARE_SCENE, VEXLO_BARE_STAYS) for the welcome animation's benchmark.
#include <QGuiApplication>
#include <QQuickView>

#include <atomic>
#include <cstdio>

#ifndef VEXLO_BARE_SCENE
#define VEXLO_BARE_SCENE "qrc:/bench/BareWindow.qml"
#endif
#ifndef VEXLO_BARE_STAYS
#define VEXLO_BARE_STAYS false
#endif

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    view.setSource(QUrl(QStringLiteral(VEXLO_BARE_SCENE)));
    // Written from the render thread as the frame is swapped, as `vexlo` writes its line.
    std::atomic_bool seen = false;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&seen] {
            if (seen.exchange(true))
                return;
            std::puts("[Bare] first frame");
            std::fflush(stdout);
            if constexpr (!VEXLO_BARE_STAYS)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    view.show();
    return QGuiApplication::exec();
}
