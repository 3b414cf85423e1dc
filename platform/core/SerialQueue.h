#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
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

    const QString& name() const { return name_; }

    /// Queues `work` and returns at once.
    void async(std::function<void()> work);

    /// Queues `work` and waits for it. Never call it from the queue itself or on the GUI thread for I/O.
    void sync(const std::function<void()>& work);

    /// True when called from work running on this queue.
    bool isCurrent() const;

private:
    void run();

    QString name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vexlo
