#include "platform/ui/style/Geometry.h"

#include <algorithm>
#include <cmath>

namespace vexlo::ui {

namespace {

// An arc by centre, with angles in degrees from +x towards +y (clockwise on screen).
void addArc(QPainterPath& path, QPointF centre, qreal radius, qreal fromDegrees, qreal sweepDegrees)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // QPainterPath counts angles counter-clockwise on screen.
    path.arcTo(box, -fromDegrees, -sweepDegrees);
}

QString number(qreal value)
{
    // Three decimals are a thousandth of a point; trailing zeros only make the text longer.
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

QPainterPath continuousRoundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal w = rect.width();
    const qreal h = rect.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return path;
    const qreal half = std::min(w, h) / 2;
    const qreal r = std::isfinite(radius) ? std::clamp(radius, qreal(0), half) : 0;
    const qreal l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    const qreal midY = rect.center().y();

    path.moveTo(ri, midY);
    if (r <= 0) {
        path.lineTo(ri, b);
        path.lineTo(l, b);
        path.lineTo(l, t);
        path.lineTo(ri, t);
        path.closeSubpath();
        return path;
    }
    constexpr qreal k = continuousCornerReach;
    if (r * k > half) {
        path.lineTo(ri, b - r);
        addArc(path, {ri - r, b - r}, r, 0, 90);
        path.lineTo(l + r, b);
        addArc(path, {l + r, b - r}, r, 90, 90);
        path.lineTo(l, t + r);
        addArc(path, {l + r, t + r}, r, 180, 90);
        path.lineTo(ri - r, t);
        addArc(path, {ri - r, t + r}, r, 270, 90);
        path.closeSubpath();
        return path;
    }

    // One corner of the curvature-continuous outline in corner-local units of the radius (a along the edge
    // arriving, measured back from the corner; c along the edge leaving), mapped by `at` into each corner.
    auto corner = [&](auto at) {
        path.lineTo(at(k, 0));
        path.cubicTo(at(1.08849, 0), at(0.86840, 0), at(0.63149, 0.07911));
        path.cubicTo(at(0.37282, 0.16282), at(0.16282, 0.37282), at(0.07911, 0.63149));
        path.cubicTo(at(0, 0.86840), at(0, 1.08849), at(0, k));
    };
    // Arriving along the right edge downwards at the bottom-right corner, and so on clockwise.
    corner([&](qreal a, qreal c) { return QPointF(ri - c * r, b - a * r); });
    corner([&](qreal a, qreal c) { return QPointF(l + a * r, b - c * r); });
    corner([&](qreal a, qreal c) { return QPointF(l + c * r, t + a * r); });
    corner([&](qreal a, qreal c) { return QPointF(ri - a * r, t + c * r); });
    path.closeSubpath();
    return path;
}

QString svgPathData(const QPainterPath& path)
{
    QStringList parts;
    const int count = path.elementCount();
    QPointF subpathStart;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A closed subpath ends where it began; the next one starts with its own move.
            if (i > 0 && QPointF(path.elementAt(i - 1)) == subpathStart)
                parts << QStringLiteral("Z");
            subpathStart = e;
            parts << QStringLiteral("M %1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L %1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                parts << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                             .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (count > 1 && QPointF(path.elementAt(count - 1)) == subpathStart)
        parts << QStringLiteral("Z");
    return parts.join(u' ');
}

QString Geometry::continuousRectPath(qreal x, qreal y, qreal w, qreal h, qreal r) const
{
    const QString data = svgPathData(continuousRoundedRectPath(QRectF(x, y, w, h), r));
    // A shape without area still needs a path for PathSvg to parse.
    return data.isEmpty() ? QStringLiteral("M 0 0") : data;
}

} // namespace vexlo::ui
