#pragma once
// When the workout clock redraws: 30 times a second while the screen is fully on, once a second in the dimmed
// low-frequency mode, and never while the workout is paused. The entries fall on a grid anchored at the
// workout's start, so in the low-frequency mode the clock turns over on whole seconds of the workout.
#include <QDateTime>

#include <optional>

namespace vexlo {

struct MetricsTimelineSchedule
{
    enum class Mode { normal, lowFrequency };

    QDateTime startDate;
    bool isPaused = false;

    /// 1 s in the low-frequency mode, 1/30 s otherwise.
    static double interval(Mode mode);

    /// The entries from a moment on: the grid point at or just before it first (so the clock redraws at once),
    /// then every interval. A paused schedule yields none.
    class Entries
    {
    public:
        Entries(const MetricsTimelineSchedule& schedule, const QDateTime& from, Mode mode);
        /// The next entry; none once the sequence has ended.
        std::optional<QDateTime> next();

    private:
        bool paused_;
        QDateTime start_;
        double interval_;
        qint64 index_;
    };

    Entries entries(const QDateTime& from, Mode mode) const { return Entries(*this, from, mode); }
};

} // namespace vexlo
