#include "app/notifications/PermissionPromptController.h"

namespace vexlo {

void PermissionPromptController::install(notifications::DesktopNotificationCenter& center,
                                         location::LocationAuthorization& location)
{
    center.setPermissionPrompt([this](const QString&, notifications::AuthorizationOptions,
                                      std::function<void(bool)> answer) { askNotifications(std::move(answer)); });
    location.setPrompt([this](location::LocationAuthorization::Question question, std::function<void(bool)> answer) {
        askLocation(question, std::move(answer));
    });
}

void PermissionPromptController::askNotifications(std::function<void(bool)> answer)
{
    ask({//: Permission question title: the app asks to send notifications
         tr("“Vexlo” Would Like to Send You Notifications"),
         //: Permission question text for notifications
         tr("Notifications may include alerts and sounds. You can change this later in Settings."),
         //: Permission question button: allow
         tr("Allow"),
         //: Permission question button: refuse
         tr("Don't Allow"), std::move(answer)});
}

void PermissionPromptController::askLocation(location::LocationAuthorization::Question question,
                                             std::function<void(bool)> answer)
{
    if (question == location::LocationAuthorization::Question::Always) {
        ask({//: Permission question title: the app asks to use the location also in the background
             tr("Allow “Vexlo” to also use your location when it is in the background?"),
             //: Permission question text for background location
             tr("Your route keeps recording while Vexlo is not on screen during a workout."),
             //: Permission question button: allow location in the background
             tr("Change to Always Allow"),
             //: Permission question button: keep location only while the app is in use
             tr("Keep Only While Using"), std::move(answer)});
        return;
    }
    ask({//: Permission question title: the app asks to use the location
         tr("Allow “Vexlo” to use your location?"),
         //: Permission question text for location
         tr("Your location records workout routes and shows the weather where you are."),
         //: Permission question button: allow location while the app is in use
         tr("Allow While Using App"),
         //: Permission question button: refuse
         tr("Don't Allow"), std::move(answer)});
}

void PermissionPromptController::ask(Question question)
{
    questions_.emplaceBack(std::move(question));
    if (questions_.size() == 1 && !held_)
        Q_EMIT questionChanged();
}

void PermissionPromptController::setHeld(bool held)
{
    if (held_ == held)
        return;
    held_ = held;
    if (!questions_.isEmpty())
        Q_EMIT questionChanged();
}

void PermissionPromptController::answer(bool allowed)
{
    // A question that waits has not been seen: nobody answered it.
    if (!isAsking())
        return;
    const auto question = questions_.dequeue();
    Q_EMIT questionChanged();
    if (question.answer)
        question.answer(allowed);
}

} // namespace vexlo
