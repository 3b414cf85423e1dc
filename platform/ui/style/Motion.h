#pragma once
// The platform's standard animations: springs by response and damping, eases, and their durations.
#include <QEasingCurve>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace vexlo::ui {

/// Durations (milliseconds) and easing curves for QML animations. A spring is given as the platform gives it,
/// by response (seconds) and damping fraction, and becomes a Bézier easing curve over its settling time:
///     NumberAnimation { duration: Motion.springDuration(0.5, 0.85); easing.type: Easing.BezierSpline
///                       easing.bezierCurve: Motion.springCurve(0.5, 0.85) }
/// QML reads it as the singleton `Motion`.
class Motion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The default ease (in-out), 0.35 s; `linear` and the eases share it.
    Q_PROPERTY(int easeDuration READ easeDuration CONSTANT)
    /// A navigation push or pop, 0.35 s.
    Q_PROPERTY(int pushDuration READ pushDuration CONSTANT)
    /// A quick change such as a symbol replace or a press highlight, 0.2 s.
    Q_PROPERTY(int quickDuration READ quickDuration CONSTANT)
    /// The default spring (response 0.55, damping 1: smooth, no bounce) and its curve.
    Q_PROPERTY(int defaultSpringDuration READ defaultSpringDuration CONSTANT)
    // A QVariantList: the easing curve's bezierCurve in QML takes one.
    Q_PROPERTY(QVariantList defaultSpringCurve READ defaultSpringCurve CONSTANT)

public:
    static constexpr double defaultResponse = 0.55;
    static constexpr double defaultDamping = 1.0;

    explicit Motion(QObject* parent) : QObject(parent) {}
    static Motion* create(QQmlEngine*, QJSEngine*);

    int easeDuration() const { return 350; }
    int pushDuration() const { return 350; }
    int quickDuration() const { return 200; }
    int defaultSpringDuration() const { return springDuration(defaultResponse, defaultDamping); }
    QVariantList defaultSpringCurve() const { return springCurve(defaultResponse, defaultDamping); }

    /// Where a spring released at 0 towards 1 stands after `seconds` (overshoots above 1 when damping < 1).
    static double springValue(double response, double damping, double seconds);
    /// The time until the spring stays within 0.1 % of its target, in milliseconds.
    Q_INVOKABLE static int springDuration(double response, double damping);
    /// The spring as an Easing.BezierSpline list over its duration.
    Q_INVOKABLE static QVariantList springCurve(double response, double damping);
    /// The same curve for C++ animations.
    static QEasingCurve springEasing(double response, double damping);
    /// The platform's bounce (0 none ... 1) of the newer spring forms as a damping fraction.
    Q_INVOKABLE static double dampingForBounce(double bounce);
    /// False for an item drawn into a picture (a widget's, a share card's): it shows its settled state at once.
    /// A view that animates changes binds its animations' `enabled` to this.
    Q_INVOKABLE static bool animatesIn(const QQuickItem* item);
};

} // namespace vexlo::ui
