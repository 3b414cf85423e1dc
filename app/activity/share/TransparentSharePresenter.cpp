/*
 * Derives each label, text and colour anew on every read, so nothing here can go stale. Writing
 * any input property emits the one `changed` signal, upon which bindings read the derived
 * properties again.
 */
#include "app/activity/share/TransparentSharePresenter.h"

#include "app/activity/share/ShareImagePresenter.h"
#include "app/presentation/share/ShareImageStyle.h"

#include <QLocale>

namespace vexlo::activity {

QString TransparentSharePresenter::distanceLabel() const
{
    return shareDistanceCapitalLabel();
}

QString TransparentSharePresenter::distanceText() const
{
    return shareValueWithUnit(distanceValue_, distanceUnit_);
}

QString TransparentSharePresenter::paceOrElevationText() const
{
    return shareValueWithUnit(paceOrElevationValue_, paceOrElevationUnit_);
}

QString TransparentSharePresenter::timeLabel() const
{
    return shareTimeCapitalLabel();
}

QString TransparentSharePresenter::paceOrElevationCapitalLabel() const
{
    // Capitals follow the default locale's rules, so in a Turkish locale "i" becomes a dotted
    // capital.
    return QLocale().toUpper(paceOrElevationLabel_);
}

QColor TransparentSharePresenter::primaryInk() const
{
    return presentation::sharePrimaryInk(appearance_);
}

QColor TransparentSharePresenter::secondaryInk() const
{
    return presentation::shareSecondaryInk(appearance_);
}

QString TransparentSharePresenter::watermarkText() const
{
    return presentation::shareWebDomain();
}

} // namespace vexlo::activity
