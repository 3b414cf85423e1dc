/*
 * Resolves a kind's colour: a "#" name is parsed directly and ignores the appearance, other names
 * come from the palette, with system grey as fallback.
 */
#include "app/activity/WorkoutKindStyle.h"

#include "platform/ui/style/Colors.h"

namespace vexlo::activity {

QColor workoutKindColor(WorkoutType type, bool dark)
{
    const QString name = colorName(type);
    if (name.startsWith(QLatin1Char('#')))
        return QColor(name);
    const QColor color = ui::Colors::value(name, dark);
    return color.isValid() ? color : ui::Colors::value(ui::Colors::Name::SystemGray, dark);
}

} // namespace vexlo::activity
