#pragma once
// Names of the history's months that the screen and its scrolling share.
#include <QDate>
#include <QString>

namespace vexlo::history {

/// The scroll identity of a month's card: the month without a leading zero, "/", and the year ("3/2025").
QString monthScrollId(const QDate& dayOfMonth);

} // namespace vexlo::history
