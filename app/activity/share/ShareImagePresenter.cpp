#include "app/activity/share/ShareImagePresenter.h"

#include "app/presentation/share/ShareImageStyle.h"

#include <QCoreApplication>

namespace vexlo::activity {

QString shareValueWithUnit(const QString& value, const QString& unit)
{
    // The two-argument arg() places both texts at once, so a "%1" inside a value stays as it is.
    //: Workout stat value followed by its unit, e.g. "10.52 km"
    return QCoreApplication::translate("ShareImagePresenter", "%1 %2").arg(value, unit);
}

QString shareDistanceLabel()
{
    //: Workout stat label: distance
    return QCoreApplication::translate("ShareImagePresenter", "Distance");
}

QString shareTimeLabel()
{
    //: Workout stat label: time
    return QCoreApplication::translate("ShareImagePresenter", "Time");
}

QString shareDistanceCapitalLabel()
{
    //: Workout stat label for distance on the transparent share image
    return QCoreApplication::translate("ShareImagePresenter", "DISTANCE");
}

QString shareTimeCapitalLabel()
{
    //: Workout stat label for time on the transparent share image
    return QCoreApplication::translate("ShareImagePresenter", "TIME");
}

QString shareFrameSeparator()
{
    //: Separator between the workout figures in the framed map share image
    return QCoreApplication::translate("ShareImagePresenter", " \uFF0A ");
}

QString shareOverlayWatermarkText()
{
    return presentation::shareWebDomain();
}

QString shareFrameWatermarkText()
{
    return QLatin1Char(' ') + presentation::shareWebDomain();
}

} // namespace vexlo::activity
