// One schedule holds every waiting timer, ordered by due time on one timeline. Under the system clock the
// timeline is the monotonic clock and a thread of its own hands each due timer to its thread or queue; under a
// FixedClock the timeline stands still and FixedClock::advance walks it, running each due timer before the
// next. Switching clocks keeps the timeline continuous, so a timer keeps the time it has left.

#include "platform/core/Timer.h"

#include "platform/core/SerialQueue.h"
#include "platform/core/TimerSchedule.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <compare>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace vexlo {
namespace {

/// A timer's place in the schedule (in microseconds): those due at the same moment run in the order they were
/// started.
struct Key
{
    qint64 due = 0;
    quint64 sequence = 0;
    // clang-tidy 14 takes the defaulted comparison for a literal 0 compared with a pointer.
    auto operator<=>(const Key&) const = default; // NOLINT(modernize-use-nullptr)
};

constexpr qint64 usPerMs = 1000;

/// `us` rounded up to a whole millisecond.
qint64 wholeMs(qint64 us)
{
    return (us + usPerMs - 1) / usPerMs * usPerMs;
}

qint64 monotonicUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

struct Timer::State
{
    // Set once at construction.
    const QObject* context = nullptr; // dereferenced only under the schedule's lock while `contextGone` is false
    SerialQueue* queue = nullptr;
    std::function<void()> work;
    QMetaObject::Connection contextWatch;

    // Guarded by the schedule's lock.
    bool contextGone = false;
    bool active = false;
    bool repeating = false;
    qint64 interval = 0; // microseconds
    /// Bumped by every start and stop: a run handed over for an older generation is dropped.
    quint64 generation = 0;
    /// A real-time run of this generation waits on the timer's thread or queue and has not begun.
    quint64 handedOver = 0;
    std::optional<Key> key;

    ~State() { QObject::disconnect(contextWatch); }
};

namespace {

using StatePtr = std::shared_ptr<Timer::State>;

class Schedule
{
public:
    static Schedule& instance()
    {
        static auto* schedule = new Schedule; // never released: the real-time thread waits on it until exit
        return *schedule;
    }

    std::mutex mutex;

    /// Lock held.
    void insert(const StatePtr& state, bool repeating, qint64 ms)
    {
        remove(*state);
        ++state->generation;
        state->active = true;
        state->repeating = repeating;
        state->interval = ms * usPerMs;
        if (!repeating && ms <= 0 && walks_ == 0) {
            // Due at once: its thread's next turn, whatever the clock (within a walk it takes its turn there).
            handOver(state, state->generation);
            return;
        }
        const Key key{now() + std::max<qint64>(ms, 0) * usPerMs, ++sequence_};
        state->key = key;
        waiting_.emplace(key, state);
        if (!threadStarted_) {
            threadStarted_ = true;
            std::thread([this] { runInRealTime(); }).detach();
        }
        if (!manual_)
            wake_.notify_one();
    }

    /// Lock held.
    void remove(Timer::State& state)
    {
        if (state.key) {
            waiting_.erase(*state.key);
            state.key.reset();
        }
    }

    void follow(const FixedClock* clock)
    {
        std::lock_guard lock(mutex);
        if (clock == manual_)
            return;
        const qint64 current = now();
        manual_ = clock;
        if (clock) {
            // A fixed clock moves in whole milliseconds: so do the timers carried over to it.
            manualNow_ = wholeMs(current);
            std::map<Key, StatePtr> carried;
            for (auto& [key, state] : waiting_) {
                state->key = Key{wholeMs(key.due), key.sequence};
                carried.emplace(*state->key, std::move(state));
            }
            waiting_.swap(carried);
        } else {
            realOffset_ = monotonicUs() - current;
        }
        wake_.notify_one();
    }

    void advance(const FixedClock* clock, qint64 ms, const std::function<void(qint64)>& move)
    {
        // One walk at a time; a timer's work that moves the clock itself walks on from where it is.
        std::lock_guard walking(walking_);
        std::unique_lock lock(mutex);
        if (clock != manual_ || ms < 0) {
            lock.unlock();
            move(ms);
            return;
        }
        const qint64 target = manualNow_ + ms * usPerMs;
        qint64 moved = 0; // milliseconds the time of day has moved
        ++walks_;
        while (clock == manual_ && !waiting_.empty() && waiting_.begin()->first.due <= target) {
            const qint64 due = waiting_.begin()->first.due;
            const qint64 step = std::max<qint64>(due - manualNow_, 0);
            manualNow_ += step;
            auto [state, generation] = takeFirst(manualNow_);
            lock.unlock();
            if (step > 0)
                move(step / usPerMs);
            moved += step / usPerMs;
            runNow(state, generation);
            lock.lock();
        }
        if (clock == manual_)
            manualNow_ = std::max(manualNow_, target);
        --walks_;
        lock.unlock();
        if (ms - moved > 0)
            move(ms - moved);
    }

private:
    Schedule() = default;

    /// Lock held.
    qint64 now() const { return manual_ ? manualNow_ : monotonicUs() - realOffset_; }

    /// Takes the first waiting timer off the schedule at `now`; a repeating one goes back for its next run.
    /// Lock held.
    std::pair<StatePtr, quint64> takeFirst(qint64 now)
    {
        auto first = waiting_.begin();
        StatePtr state = first->second;
        const qint64 due = first->first.due;
        waiting_.erase(first);
        state->key.reset();
        if (state->repeating) {
            // A late tick is not made up for: the next one counts from now, as a QTimer's does.
            qint64 next = due + state->interval;
            if (next <= now)
                next = now + state->interval;
            const Key key{next, ++sequence_};
            state->key = key;
            waiting_.emplace(key, state);
        }
        const quint64 generation = state->generation;
        return {std::move(state), generation};
    }

    void runInRealTime()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            if (manual_ || waiting_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const qint64 current = now();
            const qint64 due = waiting_.begin()->first.due;
            if (due > current) {
                wake_.wait_for(lock, std::chrono::microseconds(due - current));
                continue;
            }
            auto [state, generation] = takeFirst(current);
            handOver(state, generation);
        }
    }

    /// Queues the run on the timer's thread or queue. Lock held, which keeps the context alive meanwhile.
    static void handOver(const StatePtr& state, quint64 generation)
    {
        // A tick still waiting to run stands for the ones after it, as a QTimer's missed ticks do.
        if (state->handedOver == generation)
            return;
        if (!state->queue && state->contextGone)
            return;
        state->handedOver = generation;
        auto run = [state, generation] { Schedule::run(state, generation); };
        if (state->queue) {
            // A stopped queue would run the work at once on this thread, which holds the lock the run takes: past
            // the stop (at quit) a due timer is dropped instead.
            if (!state->queue->tryAsync(std::move(run)))
                state->handedOver = 0;
        } else
            QMetaObject::invokeMethod(const_cast<QObject*>(state->context), std::move(run), Qt::QueuedConnection);
    }

    /// Runs the timer on its thread or queue and waits until it has run (or was dropped).
    static void runNow(const StatePtr& state, quint64 generation)
    {
        if (state->queue) {
            state->queue->sync([&] { run(state, generation); });
            return;
        }
        std::unique_lock lock(instance().mutex);
        if (state->contextGone)
            return;
        if (state->context->thread() == QThread::currentThread()) {
            lock.unlock();
            run(state, generation);
            return;
        }
        // The wait ends when the queued call is destroyed: after it ran, or when Qt drops it with its object.
        struct Finished
        {
            std::promise<void> promise;
            ~Finished() { promise.set_value(); }
        };
        auto finished = std::make_shared<Finished>();
        auto done = finished->promise.get_future();
        QMetaObject::invokeMethod(
            const_cast<QObject*>(state->context), [state, generation, finished] { run(state, generation); },
            Qt::QueuedConnection);
        finished.reset();
        lock.unlock();
        done.wait();
    }

    /// On the timer's thread or queue: the work, unless the timer was stopped or started again meanwhile.
    static void run(const StatePtr& state, quint64 generation)
    {
        {
            std::lock_guard lock(instance().mutex);
            if (state->handedOver == generation)
                state->handedOver = 0;
            if (state->generation != generation || !state->active || state->contextGone)
                return;
            if (!state->repeating)
                state->active = false;
        }
        state->work();
    }

    std::map<Key, StatePtr> waiting_;
    quint64 sequence_ = 0;
    const FixedClock* manual_ = nullptr; // the clock the timeline follows; nullptr: the monotonic clock
    qint64 manualNow_ = 0;               // microseconds, like the rest of the timeline
    qint64 realOffset_ = 0;
    std::condition_variable wake_;
    bool threadStarted_ = false;
    int walks_ = 0; // advances under way
    std::recursive_mutex walking_;
};

StatePtr makeState(const QObject* context, SerialQueue* queue, std::function<void()> work)
{
    auto state = std::make_shared<Timer::State>();
    state->context = context;
    state->queue = queue;
    state->work = std::move(work);
    if (context) {
        // Emitted on the destroying thread before the object goes: from then on nothing is handed to it.
        std::weak_ptr<Timer::State> weak = state;
        state->contextWatch = QObject::connect(context, &QObject::destroyed, [weak] {
            if (auto alive = weak.lock()) {
                std::lock_guard lock(Schedule::instance().mutex);
                alive->contextGone = true;
            }
        });
    } else if (!queue) {
        state->contextGone = true; // nowhere to run
    }
    return state;
}

} // namespace

Timer::Timer(const QObject* context, std::function<void()> work) : state_(makeState(context, nullptr, std::move(work)))
{
}

Timer::Timer(SerialQueue& queue, std::function<void()> work) : state_(makeState(nullptr, &queue, std::move(work))) {}

Timer::~Timer()
{
    stop();
}

void Timer::start(std::chrono::milliseconds delay)
{
    auto& schedule = Schedule::instance();
    std::lock_guard lock(schedule.mutex);
    schedule.insert(state_, false, delay.count());
}

void Timer::startRepeating(std::chrono::milliseconds interval)
{
    auto& schedule = Schedule::instance();
    std::lock_guard lock(schedule.mutex);
    schedule.insert(state_, true, std::max<qint64>(interval.count(), 1));
}

void Timer::stop()
{
    auto& schedule = Schedule::instance();
    std::lock_guard lock(schedule.mutex);
    schedule.remove(*state_);
    ++state_->generation;
    state_->active = false;
}

bool Timer::isActive() const
{
    std::lock_guard lock(Schedule::instance().mutex);
    return state_->active;
}

void Timer::singleShot(std::chrono::milliseconds delay, const QObject* context, std::function<void()> work)
{
    // The schedule, then the queued run, own the state: nothing to stop, and it goes once it ran.
    auto state = makeState(context, nullptr, std::move(work));
    auto& schedule = Schedule::instance();
    std::lock_guard lock(schedule.mutex);
    schedule.insert(state, false, delay.count());
}

namespace detail {

void timersFollow(const FixedClock* clock)
{
    Schedule::instance().follow(clock);
}

void advanceTimers(const FixedClock* clock, qint64 ms, const std::function<void(qint64)>& move)
{
    Schedule::instance().advance(clock, ms, move);
}

} // namespace detail
} // namespace vexlo
