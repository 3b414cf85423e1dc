#include "app/activity/share/TransparentSharePresenter.h"

#include "app/activity/share/ShareImagePresenter.h"
#include "app/presentation/share/ShareImageStyle.h"

namespace vexlo::activity {

QString TransparentSharePresenter::distanceLabel() const
{
    return shareDistanceCapitalLabel();
}

QString TransparentSharePresenter::distanceText() const
{
    return shareValueWithUnit(m_distanceValue, m_distanceUnit);
}

QString TransparentSharePresenter::paceOrElevationText() const
{
    return shareValueWithUnit(m_paceOrElevationValue, m_paceOrElevationUnit);
}

QString TransparentSharePresenter::timeLabel() const
{
    return shareTimeCapitalLabel();
}

QColor TransparentSharePresenter::primaryInk() const
{
    return presentation::sharePrimaryInk(m_appearance);
}

QColor TransparentSharePresenter::secondaryInk() const
{
    return presentation::shareSecondaryInk(m_appearance);
}

QString TransparentSharePresenter::watermarkText() const
{
    return presentation::shareWebDomain();
}

} // namespace vexlo::activity
