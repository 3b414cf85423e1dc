// The baseline of the start-up benchmark: a bare Qt Quick window of the app's size showing one text, started as
// `vexlo` is, that prints a line once its first frame is on screen and then quits.
#include <QGuiApplication>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    view.setSource(QUrl(QStringLiteral("qrc:/bench/BareWindow.qml")));
    bool seen = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&seen] {
        if (seen)
            return;
        seen = true;
        std::puts("[Bare] first frame");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    view.show();
    return QGuiApplication::exec();
}
