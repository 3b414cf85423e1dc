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
        return 0;
    }
}

int sliderKeyStep(int key, int page)
{
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        return 1;
    case Qt::Key_Left:
    case Qt::Key_Down:
        return -1;
    case Qt::Key_PageUp:
        return page;
    case Qt::Key_PageDown:
        return -page;
    case Qt::Key_Home:
        return -keyStepToEnd;
    case Qt::Key_End:
        return keyStepToEnd;
    default:
        return 0;
    }
}

} // namespace vexlo::presentation
