#pragma once
// The live workout as the workout screens' QML knows it: an object the screens read and never make.
#include "app/live-workout/manager/LiveWorkoutSource.h"

#include <QtQml/qqml.h>

namespace vexlo {

struct LiveWorkoutSourceForeign
{
    Q_GADGET
    QML_FOREIGN(vexlo::LiveWorkoutSource)
    QML_NAMED_ELEMENT(LiveWorkoutSource)
    QML_UNCREATABLE("The live workout is made by the composition root")
};

} // namespace vexlo
