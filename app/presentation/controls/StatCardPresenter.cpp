/*
 * Builds one spoken phrase from a statistic's parts; an empty unit or title takes its separator
 * with it.
 */
#include "app/presentation/controls/StatCardPresenter.h"

#include <QCoreApplication>

namespace vexlo::presentation {

QString statCardAccessibleName(const QString& title, const QString& value, const QString& unit)
{
    QString reading = unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
    if (title.isEmpty())
        return reading;
    // A single arg call fills both places, so a "%2" within the title stays text.
    return QCoreApplication::translate("StatCard", "%1, %2", "Spoken stat card: the statistic's name, its value")
        .arg(title, reading);
}

} // namespace vexlo::presentation
