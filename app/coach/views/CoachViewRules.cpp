/*
 * Offers QML the same two stateless calls as CoachViewPresenter, through a separate shared object
 * of its own.
 */
#include "app/coach/views/CoachViewRules.h"

#include "app/coach/views/ChatMarkdown.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/ui/Services.h"

#include <QQmlEngine>
#include <QUrl>

namespace vexlo::coach {

CoachViewRules* CoachViewRules::create(QQmlEngine*, QJSEngine*)
{
    // Built once, at the first call; later calls, from other engines too, get the same object,
    // which C++ ownership keeps alive.
    static CoachViewRules* const instance = [] {
        auto* rules = new CoachViewRules;
        QQmlEngine::setObjectOwnership(rules, QQmlEngine::CppOwnership);
        return rules;
    }();
    return instance;
}

bool CoachViewRules::openLink(const QString& address, ui::WebLinks* links)
{
    if (!links || !isOpenableLink(address))
        return false;
    return links->open(QUrl(address, QUrl::TolerantMode));
}

QString CoachViewRules::typeColorName(const QString& workoutType)
{
    return colorName(workoutTypeOrOther(workoutType));
}

} // namespace vexlo::coach
