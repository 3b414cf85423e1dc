#pragma once
// The calendar functions that depend on the user's week start, with the `weekStartsOn` setting read at each call.

#include <QDateTime>
#include <QString>

namespace vexlo {

/// The start of the date's week, with the `weekStartsOn` setting.
QDateTime startOfWeek(const QDateTime& date);
/// The label of the date's week, with the `weekStartsOn` setting.
QString weekRangeLabel(const QDateTime& date);

} // namespace vexlo
