#include "app/activity/share/ShareImageTexts.h"

#include "app/presentation/share/ShareImageStyle.h"

#include <QCoreApplication>

namespace vexlo::activity {

QString shareValueWithUnit(const QString& value, const QString& unit)
{
    // The two-argument arg() places both texts at once, so a "%1" inside a value stays as it is.
    //: Workout stat value followed by its unit, e.g. "10.52 km"
    return QCoreApplication::translate("ShareImageTexts", "%1 %2").arg(value, unit);
}

QString shareDistanceLabel()
{
    //: Workout stat label: distance
    return QCoreApplication::translate("ShareImageTexts", "Distance");
}

QString shareTimeLabel()
{
    //: Workout stat label: time
    return QCoreApplication::translate("ShareImageTexts", "Time");
}

QString shareDistanceCapitalLabel()
{
    //: Workout stat label for distance on the transparent share image
    return QCoreApplication::translate("ShareImageTexts", "DISTANCE");
}

QString shareTimeCapitalLabel()
{
    //: Workout stat label for time on the transparent share image
    return QCoreApplication::translate("ShareImageTexts", "TIME");
}

QString shareFrameSeparator()
{
    //: Separator between the workout figures in the framed map share image
    return QCoreApplication::translate("ShareImageTexts", " \uFF0A ");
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
