/*
 * Maps keys to signed moves, with lists counting down the screen as forward and sliders counting
 * up as more. `sliderKeyStep` reuses `keyStep` and flips the sign only for the vertical keys.
 */
#include "app/presentation/controls/KeySteps.h"

namespace vexlo::presentation {

int keyStep(int key, Qt::Orientation orientation, int page)
{
    const bool horizontal = orientation == Qt::Horizontal;
    switch (key) {
    case Qt::Key_Left:
        return horizontal ? -1 : 0;
    case Qt::Key_Right:
        return horizontal ? 1 : 0;
    case Qt::Key_Up:
        return horizontal ? 0 : -1;
    case Qt::Key_Down:
        return horizontal ? 0 : 1;
    case Qt::Key_PageUp:
        return -page;
    case Qt::Key_PageDown:
        return page;
    case Qt::Key_Home:
        return -keyStepToEnd;
    case Qt::Key_End:
        return keyStepToEnd;
    default:
        // 0 also stands for a key that isn't handled, so a `page` of 0 makes the Page keys look
        // unhandled.
        return 0;
    }
}

int sliderKeyStep(int key, int page)
{
    // With a page of 5, Page Up is -5 in a list and 5 here. Home and End take the default branch
    // unflipped, so Home still goes to the lowest value.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Up the screen is up the scale, as Page Up is: the other way round from a list's.
        return -keyStep(key, key == Qt::Key_Up || key == Qt::Key_Down ? Qt::Vertical : Qt::Horizontal, page);
    default:
        return keyStep(key, Qt::Horizontal, page);
    }
}

} // namespace vexlo::presentation
