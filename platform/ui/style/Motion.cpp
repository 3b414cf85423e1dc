#include "platform/ui/style/Motion.h"

#include "platform/ui/QmlInstance.h"
#include "platform/ui/ViewRenderer.h"

#include <QJSEngine>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::ui {
namespace {

// Qt 6.4's Bézier-spline easing writes past its buffers beyond ten segments, so ten it is; the knots crowd
// towards the start, where a spring moves fastest.
constexpr int segments = 10;
constexpr double knotExponent = 1.6;
constexpr double settleTolerance = 0.001;

/// Guards against nonsense input: a response of 0 would never move, damping 0 would never settle.
double saneResponse(double response)
{
    return std::clamp(std::isfinite(response) ? response : Motion::defaultResponse, 0.01, 10.0);
}

double saneDamping(double damping)
{
    return std::clamp(std::isfinite(damping) ? damping : Motion::defaultDamping, 0.05, 4.0);
}

} // namespace

bool Motion::animatesIn(const QQuickItem* item)
{
    return item && !ViewRenderer::isRenderWindow(item->window());
}

Motion* Motion::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Motion>::create();
}

double Motion::springValue(double response, double damping, double t)
{
    const double w0 = 2 * std::numbers::pi / saneResponse(response);
    const double zeta = saneDamping(damping);
    if (t <= 0)
        return 0;
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double s = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + s;
    const double r2 = -zeta * w0 - s;
    // x(0) = 0 and x'(0) = 0 for the two decaying modes.
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

int Motion::springDuration(double response, double damping)
{
    // Walk back from a long horizon to the last moment the spring was outside the tolerance.
    const double step = 0.001;
    double horizon = 0.1;
    while (horizon < 60 && std::abs(1 - springValue(response, damping, horizon)) > settleTolerance / 10)
        horizon *= 1.5;
    double t = horizon;
    while (t > 0 && std::abs(1 - springValue(response, damping, t)) <= settleTolerance)
        t -= step;
    return std::max(1, int(std::lround((t + step) * 1000)));
}

QEasingCurve Motion::springEasing(double response, double damping)
{
    const double duration = springDuration(response, damping) / 1000.0;
    auto value = [&](double u) { return u >= 1 ? 1.0 : springValue(response, damping, u * duration); };
    auto slope = [&](double u) {
        const double h = 1e-4;
        return (value(std::min(1.0, u + h)) - value(std::max(0.0, u - h))) /
               (std::min(1.0, u + h) - std::max(0.0, u - h));
    };
    QEasingCurve curve(QEasingCurve::BezierSpline);
    for (int i = 0; i < segments; ++i) {
        const double u0 = std::pow(double(i) / segments, knotExponent);
        const double u1 = std::pow(double(i + 1) / segments, knotExponent);
        const double h = u1 - u0;
        // Hermite to Bézier: tangents at both ends of each segment.
        curve.addCubicBezierSegment(QPointF(u0 + h / 3, value(u0) + slope(u0) * h / 3),
                                    QPointF(u1 - h / 3, value(u1) - slope(u1) * h / 3), QPointF(u1, value(u1)));
    }
    return curve;
}

QVariantList Motion::springCurve(double response, double damping)
{
    QVariantList list;
    const auto points = springEasing(response, damping).toCubicSpline();
    for (const QPointF& p : points)
        list << p.x() << p.y();
    return list;
}

double Motion::dampingForBounce(double bounce)
{
    // The newer spring forms: bounce 0 is critically damped, positive bounces are underdamped.
    return bounce >= 0 ? 1 - std::clamp(bounce, 0.0, 0.95) : 1 / (1 + std::clamp(bounce, -0.95, 0.0));
}

} // namespace vexlo::ui
