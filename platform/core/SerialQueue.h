#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vexlo {

/// A named queue that runs its work one item at a time, in order, on a thread of its own.
class SerialQueue
{
public:
    explicit SerialQueue(QString name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    /// The process-wide queue of this name, created on first use and never released.
    static SerialQueue& named(const QString& name);

    /// Stops every queue of the process, those made later too: each runs what is queued on it, then its thread
    /// ends. From then on a queue runs the work handed to it at once, on the caller's thread, still one item at a
    /// time. Call it on the GUI thread once the event loop has returned, before static objects are destroyed:
    /// work still running while exit destroys them would read freed memory.
    static void stopAll();

    const QString& name() const { return name_; }

    /// Queues `work` and returns at once.
    void async(std::function<void()> work);
    /// Queues `work` and returns true while the queue's thread runs; once the queue is stopped, returns false and
    /// leaves `work` undone (where `async` would run it on the caller's thread).
    bool tryAsync(std::function<void()> work);

    /// Queues `work` and waits for it. Never call it from the queue itself or on the GUI thread for I/O.
    void sync(const std::function<void()>& work);

    /// True when called from work running on this queue.
    bool isCurrent() const;

private:
    struct State;

    QString name_;
    std::shared_ptr<State> state_;
};

} // namespace vexlo
