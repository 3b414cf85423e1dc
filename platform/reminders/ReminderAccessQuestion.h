#pragma once
// The reminders store's access question, as the root view shows it: a title, a line on what the app does with
// reminders, and two buttons. The composition root builds the question (with ReminderStore's buttons), hands it to
// the store and installs it for QML; the person's choice goes back through its `answer`.
#include "platform/core/AccessQuestion.h"
#include "platform/ui/QmlInstance.h"

#include <QtQml/qqml.h>

namespace vexlo::reminders {

/// The installed question as the QML singleton `ReminderAccess`.
struct ReminderAccessSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::AccessQuestion)
    QML_NAMED_ELEMENT(ReminderAccess)
    QML_SINGLETON

public:
    static AccessQuestion* create(QQmlEngine*, QJSEngine*)
    {
        return ui::QmlInstance<AccessQuestion, ReminderAccessSingleton>::create();
    }
};

} // namespace vexlo::reminders
