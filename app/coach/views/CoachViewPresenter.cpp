/*
 * Gives QML one shared object for opening links and naming workout colours; neither call reads any
 * state of the object.
 */
#include "app/coach/views/CoachViewPresenter.h"

#include "app/coach/views/ChatMarkdown.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/ui/Services.h"

#include <QQmlEngine>
#include <QUrl>

namespace vexlo::coach {

CoachViewPresenter* CoachViewPresenter::create(QQmlEngine*, QJSEngine*)
{
    static CoachViewPresenter* const instance = [] {
        auto* rules = new CoachViewPresenter;
        // QML would otherwise own what create returns and delete it with its engine, leaving the
        // static pointer dangling for the next caller.
        QQmlEngine::setObjectOwnership(rules, QQmlEngine::CppOwnership);
        return rules;
    }();
    return instance;
}

bool CoachViewPresenter::openLink(const QString& address, ui::WebLinks* links)
{
    if (!links || !isOpenableLink(address))
        return false;
    return links->open(QUrl(address, QUrl::TolerantMode));
}

QString CoachViewPresenter::typeColorName(const QString& workoutType)
{
    return colorName(workoutTypeOrOther(workoutType));
}

} // namespace vexlo::coach
