#pragma once
// The screens' user activity centre as the Vexlo.UI singleton `UserActivities`: the models of the screens that
// advertise what they show take it as a property their view sets. ViewServices holds the one installed.
#include "platform/intents/UserActivity.h"
#include "platform/ui/QmlInstance.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

struct UserActivitiesSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::intents::UserActivityCenter)
    QML_NAMED_ELEMENT(UserActivities)
    QML_SINGLETON

public:
    static intents::UserActivityCenter* create(QQmlEngine*, QJSEngine*)
    {
        return QmlInstance<intents::UserActivityCenter>::create();
    }
};

} // namespace vexlo::ui
