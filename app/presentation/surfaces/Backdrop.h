#pragma once
// The onboarding glow's drift clock and the ripple's time window.
#include <QObject>
#include <QPointF>
#include <QRandomGenerator>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// One drift target: whole points, x in -200..200 and y in -500..500 (drawn x first, then y).
QPointF backdropDriftOffset(QRandomGenerator& random);
inline constexpr int backdropDriftIntervalMs = 5000;

/// The drift of one screen's glow (or two, on the welcome screen): every 5 seconds a new random offset,
/// which the view glides to linearly over the same 5 seconds, until `stop`.
class OnboardingBackdropDriver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF offset READ offset NOTIFY offsetChanged)
    /// The second glow's offset, drawn after the first's on each tick when `glowCount` is 2.
    Q_PROPERTY(QPointF secondOffset READ secondOffset NOTIFY offsetChanged)
    Q_PROPERTY(int glowCount READ glowCount WRITE setGlowCount NOTIFY glowCountChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int interval READ interval CONSTANT)

public:
    explicit OnboardingBackdropDriver(QObject* parent = nullptr);
    QPointF offset() const { return offset_; }
    QPointF secondOffset() const { return second_; }
    int glowCount() const { return glowCount_; }
    void setGlowCount(int count);
    bool running() const { return timer_.isActive(); }
    int interval() const { return backdropDriftIntervalMs; }

    /// The screen is shown: the first glide starts 5 seconds later. Does nothing once stopped.
    Q_INVOKABLE void start();
    /// The screen's finishing action: no further tick, ever; the glide in progress ends where it aims.
    Q_INVOKABLE void stop();
    /// One drift (the timer's tick; public for tests).
    Q_INVOKABLE void tick();
    void seedForTesting(quint32 seed) { random_.seed(seed); }

Q_SIGNALS:
    void offsetChanged();
    void glowCountChanged();
    void runningChanged();

private:
    QTimer timer_;
    QRandomGenerator random_;
    QPointF offset_;
    QPointF second_;
    int glowCount_ = 1;
    bool stopped_ = false;
};

/// The ripple distorts only strictly inside its time window; at 0 and from `duration` on the view is untouched.
bool rippleActive(double elapsed, double duration);

} // namespace vexlo::presentation
