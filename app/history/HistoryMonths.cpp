#include "app/history/HistoryMonths.h"

namespace vexlo::history {

QString monthScrollId(const QDate& dayOfMonth)
{
    return QStringLiteral("%1/%2").arg(dayOfMonth.month()).arg(dayOfMonth.year());
}

} // namespace vexlo::history
