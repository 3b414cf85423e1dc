/*
 * Keeps an endless row's offset within one copy of its items and works out how far and how long a
 * fling runs. Dragging and `scrollBy` both end in `setContentOffset`, which wraps the offset by
 * the current period.
 */
#include "app/presentation/controls/InfiniteScroll.h"

#include <cmath>

namespace vexlo::presentation {

int infiniteScrollExtraCount(double visibleWidth, double copyWidth, int itemCount)
{
    // The negated comparison also catches a NaN width, which `copyWidth <= 0` would let through.
    if (!(copyWidth > 0) || itemCount < 1 || !std::isfinite(visibleWidth))
        return 1;
    const double average = copyWidth / itemCount;
    // A copy of 5 items 300 wide averages 60, so a visible width of 400 gives round(6.67) + 1 = 8.
    return static_cast<int>(std::round(visibleWidth / average)) + 1;
}

// Shifts by one period at most: with a period of 300, 320 becomes 20 and -10 becomes 290, but 650
// becomes 350. Exactly 300 stays.
double wrappedScrollOffset(double x, double period)
{
    if (x > period)
        return x - period;
    if (x < 0)
        return x + period;
    return x;
}

InfiniteScrollCoordinator::InfiniteScrollCoordinator(QObject* parent) : QObject(parent) {}

void InfiniteScrollCoordinator::setPeriod(double period)
{
    if (period == period_)
        return;
    // The held offset isn't wrapped again here; the new period applies from the next scroll event.
    period_ = period;
    Q_EMIT periodChanged();
}

void InfiniteScrollCoordinator::setContentOffset(double offset)
{
    const double wrapped = wrappedScrollOffset(offset, period_);
    if (wrapped != offset_) {
        offset_ = wrapped;
        Q_EMIT contentOffsetChanged();
    }
    // Sent even when the wrapped offset is unchanged, so listeners hear of each event.
    Q_EMIT scrolled();
}

void InfiniteScrollCoordinator::setDecelerationRate(double rate)
{
    if (rate == rate_)
        return;
    rate_ = rate;
    Q_EMIT decelerationRateChanged();
}

double InfiniteScrollCoordinator::flingDistance(double velocity) const
{
    // Velocity decays by `rate` each millisecond: the distance is v * tau with tau = -1 / ln(rate) ms.
    if (!(rate_ > 0 && rate_ < 1))
        return 0;
    // The guard keeps the logarithm finite and below zero. At a rate of 0.99 tau is about 0.0995
    // s, so 1000 points per second travel about 99.5 points.
    const double tauSeconds = -1.0 / std::log(rate_) / 1000.0;
    return velocity * tauSeconds;
}

int InfiniteScrollCoordinator::flingDuration() const
{
    if (!(rate_ > 0 && rate_ < 1))
        return 0;
    // An exponential ease of this length starts at the release velocity and settles within a pixel.
    const double tauMs = -1.0 / std::log(rate_);
    // An ease of 1 - 2^(-10t) starts at distance * 10 * ln 2 / duration; this duration makes that
    // equal the release velocity. A rate of 0.99 gives 690 ms.
    return static_cast<int>(std::lround(tauMs * 10 * std::log(2.0)));
}

} // namespace vexlo::presentation
