#include "platform/maps/MapStroke.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexlo::maps {
namespace {

struct Vec
{
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double k)
{
    return {a.x * k, a.y * k};
}
double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}
double cross(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}

/// Straight colours turned premultiplied per vertex, so that the fringe fades to nothing rather than to black.
class Painter
{
public:
    Painter(QList<StrokeVertex>& out, const StrokePaint& paint) : out_(out)
    {
        const auto channels = [&](const QColor& color) {
            const QColor c = color.isValid() ? color : paint.top;
            return std::array<double, 4>{c.redF(), c.greenF(), c.blueF(),
                                         c.alphaF() * std::clamp(paint.opacity, 0.0, 1.0)};
        };
        top_ = channels(paint.top);
        bottom_ = paint.bottom.isValid() ? channels(paint.bottom) : top_;
        gradient_ = top_ != bottom_ && paint.bottomY > paint.topY;
        topY_ = paint.topY;
        span_ = paint.bottomY - paint.topY;
    }

    void triangle(Vec a, double alphaA, Vec b, double alphaB, Vec c, double alphaC)
    {
        vertex(a, alphaA);
        vertex(b, alphaB);
        vertex(c, alphaC);
    }
    /// Two triangles: `a`-`b` at full alpha, `c`-`d` (opposite `b` and `a`) at `outerAlpha`.
    void quad(Vec a, Vec b, Vec c, Vec d, double outerAlpha)
    {
        triangle(a, 1, b, 1, c, outerAlpha);
        triangle(a, 1, c, outerAlpha, d, outerAlpha);
    }

private:
    void vertex(Vec p, double alpha)
    {
        const std::array<double, 4>* rgba = &top_;
        std::array<double, 4> mixed;
        if (gradient_) {
            const double t = std::clamp((p.y - topY_) / span_, 0.0, 1.0);
            for (size_t i = 0; i < 4; ++i)
                mixed[i] = top_[i] + (bottom_[i] - top_[i]) * t;
            rgba = &mixed;
        }
        const double a = (*rgba)[3] * alpha;
        const auto byte = [](double v) { return static_cast<uchar>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        StrokeVertex v;
        v.set(static_cast<float>(p.x), static_cast<float>(p.y), byte((*rgba)[0] * a), byte((*rgba)[1] * a),
              byte((*rgba)[2] * a), byte(a));
        out_.append(v);
    }

    QList<StrokeVertex>& out_;
    std::array<double, 4> top_{};
    std::array<double, 4> bottom_{};
    bool gradient_ = false;
    double topY_ = 0;
    double span_ = 1;
};

/// Points on an arc around `center` from direction `from` turning by `angle` radians (either sign).
void arcPoints(std::vector<Vec>& out, Vec from, double angle, double radius)
{
    // Chords within a tenth of a point of the circle.
    const double step = std::clamp(2 * std::acos(std::max(0.0, 1 - 0.1 / std::max(radius, 0.1))), M_PI / 16, M_PI / 4);
    const int count = std::max(1, static_cast<int>(std::ceil(std::abs(angle) / step)));
    out.clear();
    const double start = std::atan2(from.y, from.x);
    for (int k = 0; k <= count; ++k) {
        const double a = start + angle * k / count;
        out.push_back({std::cos(a), std::sin(a)});
    }
}

/// The points, less those the line passes within `tolerance` of anyway: a route of thousands of points seen
/// whole spans few pixels between most of them.
std::vector<Vec> simplified(std::span<const QPointF> input, double tolerance)
{
    std::vector<Vec> points;
    points.reserve(input.size());
    for (const QPointF& point : input) {
        const Vec v{point.x(), point.y()};
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            continue;
        if (!points.empty() && std::hypot(v.x - points.back().x, v.y - points.back().y) < 0.01)
            continue;
        points.push_back(v);
    }
    if (points.size() < 3 || !(tolerance > 0))
        return points;
    std::vector<Vec> kept{points.front()};
    size_t anchor = 0;
    for (size_t next = 2; next < points.size(); ++next) {
        // Can the chord from the last kept point to `next` stand for every point between them?
        const Vec chord = points[next] - points[anchor];
        const double chordLength = std::hypot(chord.x, chord.y);
        bool fits = chordLength > 0;
        for (size_t i = anchor + 1; fits && i < next; ++i) {
            const Vec offset = points[i] - points[anchor];
            const double along = dot(offset, chord) / chordLength;
            fits = along >= 0 && along <= chordLength && std::abs(cross(chord, offset)) / chordLength <= tolerance;
        }
        if (!fits) {
            anchor = next - 1;
            kept.push_back(points[anchor]);
        }
    }
    kept.push_back(points.back());
    return kept;
}

double pointSegmentDistance(Vec point, Vec a, Vec b)
{
    const Vec ab = b - a;
    const double squared = dot(ab, ab);
    const double t = squared > 0 ? std::clamp(dot(point - a, ab) / squared, 0.0, 1.0) : 0.0;
    const Vec nearest = a + ab * t;
    return std::hypot(point.x - nearest.x, point.y - nearest.y);
}

/// The distance between two segments: none where they cross, else the least from an end to the other.
double segmentDistance(Vec a, Vec b, Vec c, Vec d)
{
    const double d1 = cross(b - a, c - a);
    const double d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c);
    const double d4 = cross(d - c, b - c);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)))
        return 0;
    return std::min({pointSegmentDistance(a, c, d), pointSegmentDistance(b, c, d), pointSegmentDistance(c, a, b),
                     pointSegmentDistance(d, a, b)});
}

/// Per joint: the side the line turns towards (+1 along the left normal, -1 the other, 0 straight on) and
/// whether the two segments meet there on that side at one shared mitre point, which keeps them from overlapping.
struct Joint
{
    int innerSide = 0;
    bool mitred = false;
    Vec bisector;
    double mitreScale = 1;
};

/// The joints of a line of `direction.size()` segments (unit directions and lengths) drawn out to `outer`; the
/// first and the last point join nothing.
std::vector<Joint> strokeJoints(const std::vector<Vec>& direction, const std::vector<double>& length, double outer)
{
    const auto normal = [&](size_t i) { return Vec{-direction[i].y, direction[i].x}; };
    std::vector<Joint> joints(direction.size() + 1);
    for (size_t j = 1; j < direction.size(); ++j) {
        const Vec a = direction[j - 1];
        const Vec b = direction[j];
        const double turn = cross(a, b);
        Joint& joint = joints[j];
        if (std::abs(turn) < 1e-9 && dot(a, b) > 0)
            continue;
        joint.innerSide = turn >= 0 ? 1 : -1;
        const Vec sum = normal(j - 1) + normal(j);
        const double sumLength = std::hypot(sum.x, sum.y);
        if (sumLength < 1e-6)
            continue;
        joint.bisector = sum * (1 / sumLength);
        const double cosine = dot(joint.bisector, normal(j - 1));
        joint.mitreScale = 1 / cosine;
        // How far the mitre reaches back along each segment; each end may take half of a segment.
        const double reach = outer * std::sqrt(std::max(0.0, joint.mitreScale * joint.mitreScale - 1));
        joint.mitred = dot(a, b) > -0.5 && reach <= std::min(length[j - 1], length[j]) / 2;
    }
    return joints;
}

} // namespace

bool appendStroke(QList<StrokeVertex>& vertices, std::span<const QPointF> input, const StrokeStyle& style,
                  const StrokePaint& paint)
{
    std::vector<Vec> p = simplified(input, style.tolerance);
    if (p.size() < 2 || !(style.width > 0))
        return false;
    const double half = style.width / 2;
    const double feather = std::max(0.0, style.feather);
    // Alpha is whole up to `inner` and none at `outer`: the stroke covers its width on average.
    const double inner = std::max(0.0, half - feather / 2);
    const double outer = half + feather / 2;
    const size_t segments = p.size() - 1;
    std::vector<Vec> direction(segments);
    std::vector<double> length(segments);
    for (size_t i = 0; i < segments; ++i) {
        const Vec d = p[i + 1] - p[i];
        length[i] = std::hypot(d.x, d.y);
        direction[i] = d * (1 / length[i]);
    }
    const auto normal = [&](size_t i) { return Vec{-direction[i].y, direction[i].x}; };

    const std::vector<Joint> joints = strokeJoints(direction, length, outer);

    // Where segment `i` ends at point `j` on `side` at `radius`.
    const auto corner = [&](size_t i, size_t j, int side, double radius) {
        const Joint& joint = joints[j];
        if (joint.mitred && side == joint.innerSide)
            return p[j] + joint.bisector * (side * radius * joint.mitreScale);
        return p[j] + normal(i) * (side * radius);
    };

    Painter out(vertices, paint);
    vertices.reserve(vertices.size() + static_cast<qsizetype>(segments * 18 + p.size() * 12));
    // Parts wholly outside `visible` are left out; what is drawn keeps the joints it would have had.
    const QRectF area = style.visible.isValid() ? style.visible.adjusted(-outer, -outer, outer, outer) : QRectF();
    const auto shows = [&](Vec a, Vec b) {
        return !area.isValid() || (std::max(a.x, b.x) >= area.left() && std::min(a.x, b.x) <= area.right() &&
                                   std::max(a.y, b.y) >= area.top() && std::min(a.y, b.y) <= area.bottom());
    };
    for (size_t i = 0; i < segments; ++i) {
        if (!shows(p[i], p[i + 1]))
            continue;
        const Vec leftStart = corner(i, i, 1, inner);
        const Vec leftEnd = corner(i, i + 1, 1, inner);
        const Vec rightStart = corner(i, i, -1, inner);
        const Vec rightEnd = corner(i, i + 1, -1, inner);
        if (inner > 0)
            out.quad(leftStart, leftEnd, rightEnd, rightStart, 1);
        if (feather > 0) {
            out.quad(leftStart, leftEnd, corner(i, i + 1, 1, outer), corner(i, i, 1, outer), 0);
            out.quad(rightStart, rightEnd, corner(i, i + 1, -1, outer), corner(i, i, -1, outer), 0);
        }
    }

    std::vector<Vec> arc;
    // A fan from `hub` over the arc at `inner`, and the fringe ring around it.
    const auto roundPart = [&](Vec center, Vec hub, Vec from, double angle) {
        arcPoints(arc, from, angle, outer);
        for (size_t k = 0; k + 1 < arc.size(); ++k) {
            const Vec a = center + arc[k] * inner;
            const Vec b = center + arc[k + 1] * inner;
            if (inner > 0)
                out.triangle(hub, 1, a, 1, b, 1);
            if (feather > 0)
                out.quad(a, b, center + arc[k + 1] * outer, center + arc[k] * outer, 0);
        }
    };
    for (size_t j = 1; j + 1 < p.size(); ++j) {
        const Joint& joint = joints[j];
        if (joint.innerSide == 0 || !shows(p[j], p[j]))
            continue;
        const int outerSide = -joint.innerSide;
        const Vec from = normal(j - 1) * outerSide;
        const Vec to = normal(j) * outerSide;
        const double angle = std::atan2(cross(from, to), dot(from, to));
        const Vec hub = joint.mitred ? corner(j - 1, j, joint.innerSide, inner) : p[j];
        roundPart(p[j], hub, from, angle);
    }
    bool overlaps = false;
    for (size_t j = 1; j + 1 < p.size() && !overlaps; ++j)
        overlaps = joints[j].innerSide != 0 && !joints[j].mitred && shows(p[j], p[j]);
    // Parts of the line more than twice its width apart along it overlap only where it comes back within its
    // width; nearer parts meet at mitred joints.
    std::vector<double> along(p.size(), 0);
    for (size_t i = 0; i < segments; ++i)
        along[i + 1] = along[i] + length[i];
    std::vector<size_t> shown;
    for (size_t i = 0; i < segments; ++i) {
        if (shows(p[i], p[i + 1]))
            shown.push_back(i);
    }
    const double reach = 2 * outer;
    for (size_t a = 0; a < shown.size() && !overlaps; ++a) {
        const size_t i = shown[a];
        const double left = std::min(p[i].x, p[i + 1].x) - reach;
        const double right = std::max(p[i].x, p[i + 1].x) + reach;
        const double top = std::min(p[i].y, p[i + 1].y) - reach;
        const double bottom = std::max(p[i].y, p[i + 1].y) + reach;
        for (size_t b = a + 1; b < shown.size() && !overlaps; ++b) {
            const size_t k = shown[b];
            if (along[k] - along[i + 1] < 2 * style.width)
                continue;
            if (std::max(p[k].x, p[k + 1].x) < left || std::min(p[k].x, p[k + 1].x) > right ||
                std::max(p[k].y, p[k + 1].y) < top || std::min(p[k].y, p[k + 1].y) > bottom)
                continue;
            overlaps = segmentDistance(p[i], p[i + 1], p[k], p[k + 1]) < reach;
        }
    }
    if (style.roundCaps) {
        if (shows(p.front(), p.front()))
            roundPart(p.front(), p.front(), normal(0), M_PI);
        if (shows(p.back(), p.back()))
            roundPart(p.back(), p.back(), normal(segments - 1) * -1, M_PI);
    }
    return overlaps;
}

} // namespace vexlo::maps
