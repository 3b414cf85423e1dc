#pragma once

#include <QDateTime>
#include <QString>

namespace vexlo::activity {

/// The title of the month holding `monthDate`: its full month name and year in the current locale
/// ("March 2025" in English). The list's month headers and the split month sections share it.
QString monthTitle(const QDateTime& monthDate);

} // namespace vexlo::activity
