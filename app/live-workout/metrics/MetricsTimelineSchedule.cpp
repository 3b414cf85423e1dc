#include "app/live-workout/metrics/MetricsTimelineSchedule.h"

#include <cmath>

namespace vexlo {

double MetricsTimelineSchedule::interval(Mode mode)
{
    return mode == Mode::lowFrequency ? 1.0 : 1.0 / 30.0;
}

MetricsTimelineSchedule::Entries::Entries(const MetricsTimelineSchedule& schedule, const QDateTime& from, Mode mode)
    : paused_(schedule.isPaused), start_(schedule.startDate), interval_(interval(mode)), index_(0)
{
    if (start_.isValid() && from.isValid() && from > start_) {
        const double elapsed = double(start_.msecsTo(from)) / 1000.0;
        // The small allowance keeps a moment that sits on a grid point from landing one step short of it.
        index_ = static_cast<qint64>(std::floor(elapsed / interval_ + 1e-9));
    }
}

std::optional<QDateTime> MetricsTimelineSchedule::Entries::next()
{
    if (paused_ || !start_.isValid())
        return std::nullopt;
    const auto offset = static_cast<qint64>(std::llround(double(index_) * interval_ * 1000.0));
    ++index_;
    return start_.addMSecs(offset);
}

} // namespace vexlo
