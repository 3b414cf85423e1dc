#pragma once
// Kilocalories as every screen writes them.
#include <QLocale>
#include <QString>

namespace vexlo {

/// `kilocalories` as a whole number with the locale's grouping ("1,289"): the nearest whole number, an exact half
/// going to the even one as the locale's number formatters round. The list row, the month line, the detail, the
/// share card and the insights all write it so, so one workout never reads 88 in one place and 89 in another.
/// `notFinite` for a value that is not a finite number or is far beyond any real one.
QString kilocaloriesText(double kilocalories, const QLocale& locale = QLocale(),
                         const QString& notFinite = QStringLiteral("0"));

} // namespace vexlo
