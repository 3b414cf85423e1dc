/*
 * Builds the four disc tints from hex digits and scales the disc's geometry from its diameter, so
 * the proportions hold at any size.
 */
#include "app/presentation/controls/CandyTint.h"

#include <QPointF>

namespace vexlo::presentation {

namespace {
// Both strings are bare hex digits, since the `#` is added here; the rim is the same translucent
// white for every tint.
CandyTint make(const char* center, const char* edge)
{
    QColor rim(Qt::white);
    rim.setAlphaF(0.55f);
    return {QColor(QLatin1String("#") + QLatin1String(center)), QColor(QLatin1String("#") + QLatin1String(edge)), rim};
}
} // namespace

const CandyTint& CandyTint::red()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CandyTint tint = make("FF7E78", "E8443D");
    return tint;
}

const CandyTint& CandyTint::yellow()
{
    static const CandyTint tint = make("FFD960", "E8A317");
    return tint;
}

const CandyTint& CandyTint::green()
{
    static const CandyTint tint = make("5FE07A", "1FA53C");
    return tint;
}

const CandyTint& CandyTint::blue()
{
    static const CandyTint tint = make("7FB8FF", "2D7FF9");
    return tint;
}

namespace Candy {

QPointF highlightPoint(qreal size)
{
    // A disc of size 40 has its highlight at (14, 12), up and left of the centre at (20, 20).
    return {0.35 * size, 0.30 * size};
}

qreal gradientEndRadius(qreal size)
{
    return 0.65 * size;
}

qreal symbolPointSize(qreal size)
{
    return 0.45 * size;
}

qreal shadowOpacity(bool dark)
{
    return dark ? 0.45 : 0.18;
}

qreal shadowRadius(bool dark)
{
    return dark ? 2.0 : 3.0;
}

} // namespace Candy
} // namespace vexlo::presentation
