/*
 * Creates the desktop services and makes their two access questions available to QML.
 */
#include "app/shell/compose/Platform.h"

#include "platform/photos/PhotoAccessQuestion.h"
#include "platform/reminders/ReminderAccessQuestion.h"
#include "platform/ui/QmlInstance.h"

namespace vexlo::compose {

DefaultsSuite& liveActivitySettings()
{
    // The named suite may be null, in which case the switch lives in the standard suite.
    DefaultsSuite* suite = DefaultsSuite::named(activities::ActivityCenter::settingsSuiteName());
    return suite ? *suite : DefaultsSuite::standard();
}

std::unique_ptr<PlatformServices> makePlatformServices()
{
    auto platform = std::make_unique<PlatformServices>();
    // Installed by address; the questions stay in place because returning the unique_ptr does not
    // move the struct.
    ui::QmlInstance<AccessQuestion, photos::PhotoAccessSingleton>::install(&platform->photoAccess);
    ui::QmlInstance<AccessQuestion, reminders::ReminderAccessSingleton>::install(&platform->reminderAccess);
    return platform;
}

} // namespace vexlo::compose
