/*
 * Works out sheet layout from plain numbers: the system version decides glass and top padding, and
 * the window width gives a size class that decides the presentation target and the frame. The free
 * functions keep no changing state, and the presenter's methods forward to them.
 */
#include "app/presentation/sheets/AdaptiveSheetPresenter.h"

#include "app/presentation/surfaces/Backdrop.h"
#include "platform/ui/SystemVersion.h"

#include <algorithm>

namespace vexlo::presentation {

bool usesGlass(int systemMajorVersion)
{
    return systemMajorVersion >= SystemVersion::glassMajorVersion;
}

double adaptiveSheetTopPadding(int systemMajorVersion)
{
    return usesGlass(systemMajorVersion) ? 24 : 80;
}

SizeClass horizontalSizeClass(double windowWidth)
{
    return windowWidth >= 700 ? SizeClass::Regular : SizeClass::Compact;
}

PresentationTargets adaptivePresentationTargets(bool isPresented, std::optional<SizeClass> sizeClass)
{
    // An absent size class counts as compact.
    const bool regular = sizeClass == SizeClass::Regular;
    // At most one target is true, and neither when nothing is presented.
    return {regular && isPresented, !regular && isPresented};
}

PresentationTargets adaptivePresentationTargets(bool isPresented, std::optional<SizeClass> sizeClass,
                                                double detentHeight)
{
    // A positive detent height picks the first target whatever the size class.
    if (detentHeight > 0)
        return {isPresented, false};
    return adaptivePresentationTargets(isPresented, sizeClass);
}

QRectF detentSheetFrame(double windowWidth, double windowHeight, double detentHeight)
{
    constexpr double screenInView = 40;
    // Keeps 40 of the window uncovered: a detent of 900 in a window 800 high becomes 760. The
    // outer max stops windows shorter than 40 from giving a negative height.
    const double height = std::max(0.0, std::min(detentHeight, windowHeight - screenInView));
    if (horizontalSizeClass(windowWidth) == SizeClass::Regular) {
        // Centred: a 1000 x 800 window with detent 500 gives (230, 150, 540, 500).
        const double width = std::min(540.0, windowWidth - 40);
        return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
    }
    // Compact windows get a full-width sheet resting on the bottom edge.
    return {0, windowHeight - height, windowWidth, height};
}

std::optional<double> tallFormSheetWidth(int systemMajorVersion, std::optional<SizeClass> sizeClass)
{
    // An absent size class compares unequal to Regular, so it gives no width.
    if (systemMajorVersion >= 18 && sizeClass == SizeClass::Regular)
        return 540.0;
    return std::nullopt;
}

const QList<QColor>& coachGradientStops()
{
    // A function-local static: built exactly once, also when the first screens ask from several threads.
    static const QList<QColor> stops{
        QColor::fromRgbF(0.31f, 0.55f, 0.96f),
        QColor::fromRgbF(0.61f, 0.36f, 0.90f),
        QColor::fromRgbF(0.95f, 0.36f, 0.71f),
        QColor::fromRgbF(1.00f, 0.68f, 0.32f),
    };
    return stops;
}

double AdaptiveSheetPresenter::tallFormSheetWidth(int systemMajorVersion, double windowWidth) const
{
    // 0 stands for no fixed width.
    return presentation::tallFormSheetWidth(systemMajorVersion, horizontalSizeClass(windowWidth)).value_or(0);
}

bool AdaptiveSheetPresenter::rippleActive(double elapsed, double duration) const
{
    // The qualified name is needed: a bare rippleActive would find this method and call itself
    // without end.
    return presentation::rippleActive(elapsed, duration);
}

} // namespace vexlo::presentation
