/*
 * Keeps references to the chat store and the settings link, and passes installing and creating the
 * QML singleton on to ui::QmlInstance, which both static functions share.
 */
#include "app/coach/views/WorkoutChats.h"

#include "platform/ui/QmlInstance.h"

namespace vexlo::coach {

WorkoutChats::WorkoutChats(WorkoutChatStore& store, AppSettingsLink& settings, QObject* parent)
    : QObject(parent), store_(store), settings_(settings)
{
}

WorkoutChats* WorkoutChats::install(WorkoutChats* chats)
{
    return ui::QmlInstance<WorkoutChats>::install(chats);
}

WorkoutChats* WorkoutChats::create(QQmlEngine*, QJSEngine*)
{
    return ui::QmlInstance<WorkoutChats>::create();
}

} // namespace vexlo::coach
