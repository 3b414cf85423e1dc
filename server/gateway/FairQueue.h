#pragma once
// Requests waiting for a worker, taken in turn by client address: however many one address sends, another's
// request is next as soon as a worker is free. One address runs only a few requests at once and keeps only a
// few more waiting; past that it is told to come back, so its flood costs everyone else one turn at most.
#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace vexlo::server {

class FairQueue
{
public:
    using Job = std::function<void()>;

    /// `runningPerKey` jobs of one key run at once at most; `waitingPerKey` more may wait.
    FairQueue(int runningPerKey, int waitingPerKey) : runningPerKey_(runningPerKey), waitingPerKey_(waitingPerKey) {}

    /// Queues `job` for `key`; false, and nothing queued, when the key already has its share waiting.
    bool push(const QString& key, Job job);
    /// The next job to run, of the key longest in turn: its key counts it as running until `finish`. Nothing
    /// when no key may run one now.
    std::optional<std::pair<QString, Job>> take();
    /// A job of `key` taken earlier has ended.
    void finish(const QString& key);
    /// Whether `take` has a job to give now.
    [[nodiscard]] bool runnable() const { return !turn_.empty(); }

    [[nodiscard]] int waiting() const { return waiting_; }
    [[nodiscard]] int runningOf(const QString& key) const;
    [[nodiscard]] int waitingOf(const QString& key) const;

private:
    struct Key
    {
        std::deque<Job> jobs;
        int running = 0;
        bool inTurn = false;
    };
    /// With a job waiting and room to run it, the key is in the turn, once.
    void enterTurn(const QString& key, Key& state);

    int runningPerKey_;
    int waitingPerKey_;
    QHash<QString, Key> keys_; ///< keys with a job waiting or running
    std::deque<QString> turn_; ///< keys that may run their next job, the one to serve first in front
    int waiting_ = 0;
};

} // namespace vexlo::server
