#include "app/presentation/surfaces/Backdrop.h"

namespace vexlo::presentation {

QPointF backdropDriftOffset(QRandomGenerator& random)
{
    const int x = random.bounded(-200, 201);
    const int y = random.bounded(-500, 501);
    return {double(x), double(y)};
}

OnboardingBackdropDriver::OnboardingBackdropDriver(QObject* parent)
    : QObject(parent), m_random(QRandomGenerator::global()->generate())
{
    m_timer.setInterval(backdropDriftIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OnboardingBackdropDriver::tick);
}

void OnboardingBackdropDriver::setGlowCount(int count)
{
    count = std::clamp(count, 1, 2);
    if (count == m_glowCount)
        return;
    m_glowCount = count;
    Q_EMIT glowCountChanged();
}

void OnboardingBackdropDriver::start()
{
    if (m_stopped || m_timer.isActive())
        return;
    m_timer.start();
    Q_EMIT runningChanged();
}

void OnboardingBackdropDriver::stop()
{
    m_stopped = true;
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Q_EMIT runningChanged();
}

void OnboardingBackdropDriver::tick()
{
    if (m_stopped)
        return;
    m_offset = backdropDriftOffset(m_random);
    if (m_glowCount == 2)
        m_second = backdropDriftOffset(m_random);
    Q_EMIT offsetChanged();
}

bool rippleActive(double elapsed, double duration)
{
    return elapsed > 0 && elapsed < duration;
}

} // namespace vexlo::presentation
