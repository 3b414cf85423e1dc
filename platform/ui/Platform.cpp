#include "platform/ui/Platform.h"

#include "platform/ui/QmlInstance.h"

#include <QList>

#include <utility>

namespace vexlo::ui {
namespace {

/// The live instances, on the GUI thread: the root's view services and those of a test.
QList<Platform*>& listeners()
{
    static QList<Platform*> platforms;
    return platforms;
}

void announceChange()
{
    for (Platform* platform : std::as_const(listeners()))
        Q_EMIT platform->systemVersionChanged();
}

} // namespace

Platform::Platform(QObject* parent) : QObject(parent)
{
    listeners().append(this);
    SystemVersion::setChangeObserver(&announceChange);
}

Platform::~Platform()
{
    listeners().removeOne(this);
    if (listeners().isEmpty())
        SystemVersion::setChangeObserver(nullptr);
}

Platform* Platform::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Platform>::create();
}

} // namespace vexlo::ui
