/*
 * Moves the glows by drawing random offsets on a repeating timer and announcing both with one
 * signal. A driver runs once: start() arms the timer, and after stop() neither start() nor tick()
 * has an effect.
 */
#include "app/presentation/surfaces/Backdrop.h"

namespace vexlo::presentation {

QPointF backdropDriftOffset(QRandomGenerator& random)
{
    // bounded() leaves out its upper limit, so 201 and 501 let 200 and 500 be drawn.
    const int x = random.bounded(-200, 201);
    const int y = random.bounded(-500, 501);
    return {double(x), double(y)};
}

OnboardingBackdropDriver::OnboardingBackdropDriver(QObject* parent)
    : QObject(parent), random_(QRandomGenerator::global()->generate())
{
    timer_.setInterval(backdropDriftIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &OnboardingBackdropDriver::tick);
}

void OnboardingBackdropDriver::setGlowCount(int count)
{
    count = std::clamp(count, 1, 2);
    if (count == glowCount_)
        return;
    glowCount_ = count;
    Q_EMIT glowCountChanged();
}

void OnboardingBackdropDriver::start()
{
    if (stopped_ || timer_.isActive())
        return;
    timer_.start();
    Q_EMIT runningChanged();
}

void OnboardingBackdropDriver::stop()
{
    // Set before the early return, so that a stop() ahead of start() also keeps the timer from
    // starting later.
    stopped_ = true;
    if (!timer_.isActive())
        return;
    timer_.stop();
    Q_EMIT runningChanged();
}

void OnboardingBackdropDriver::tick()
{
    if (stopped_)
        return;
    offset_ = backdropDriftOffset(random_);
    if (glowCount_ == 2)
        second_ = backdropDriftOffset(random_);
    Q_EMIT offsetChanged();
}

bool rippleActive(double elapsed, double duration)
{
    return elapsed > 0 && elapsed < duration;
}

} // namespace vexlo::presentation
