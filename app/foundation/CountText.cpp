/*
 * Picks the plural form of a text through Qt's translation catalogue, falls back to simple English
 * plurals, and then fills in the number.
 */
#include "app/foundation/CountText.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace vexlo {

QString countText(const char* context, const char* source, const char* comment, qint64 count, const QString& number)
{
    // The catalogue takes an int, so a larger count is clamped for choosing the form only; the
    // number shown below keeps its full value.
    const int n = int(std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    QString form = QCoreApplication::translate(context, source, comment, n);
    const QString untranslated = QString::fromUtf8(source);
    if (form == untranslated)
        form.replace(QLatin1String("(s)"), count == 1 ? QString() : QStringLiteral("s"));
    // Only a null `number` falls back to the plain digits; an empty one that is not null is
    // inserted as it is.
    return form.replace(QLatin1String("%1"), number.isNull() ? QString::number(count) : number);
}

} // namespace vexlo
