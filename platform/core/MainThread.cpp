#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace vexlo::MainThread {

void dispatch(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return; // no event loop to run it on: the process is shutting down
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void dispatch(const QObject* guard, std::function<void()> work)
{
    QPointer<const QObject> weak(guard);
    dispatch([weak, work = std::move(work)] {
        if (weak)
            work();
    });
}

bool isCurrent()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace vexlo::MainThread
