/*
 * Puts six of its services where QML finds them while a ViewServices lives, and keeps what each
 * slot held before. Owners may nest if the inner one goes first.
 */
#include "platform/ui/ViewServices.h"

#include "platform/ui/QmlInstance.h"

namespace vexlo::ui {

ViewServices::ViewServices()
    : previousSymbols_(QmlInstance<SymbolTable>::install(&symbols)),
      previousMotion_(QmlInstance<Motion>::install(&motion)),
      previousPasteboard_(QmlInstance<Pasteboard>::install(&pasteboard)),
      previousWebLinks_(QmlInstance<WebLinks>::install(&webLinks)),
      previousSharing_(QmlInstance<Sharing>::install(&sharing)),
      previousUserActivities_(QmlInstance<intents::UserActivityCenter>::install(&userActivities))
{
}

ViewServices::~ViewServices()
{
    // Undone in the reverse order of the constructor, each slot getting back its earlier occupant,
    // which may be null.
    QmlInstance<intents::UserActivityCenter>::install(previousUserActivities_);
    QmlInstance<Sharing>::install(previousSharing_);
    QmlInstance<WebLinks>::install(previousWebLinks_);
    QmlInstance<Pasteboard>::install(previousPasteboard_);
    QmlInstance<Motion>::install(previousMotion_);
    QmlInstance<SymbolTable>::install(previousSymbols_);
}

} // namespace vexlo::ui
