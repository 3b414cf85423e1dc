#include "platform/core/SerialQueue.h"

#include <QHash>

#include <future>

namespace vexlo {

SerialQueue::SerialQueue(QString name) : name_(std::move(name)), thread_([this] { run(); }) {}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

SerialQueue& SerialQueue::named(const QString& name)
{
    static std::mutex mutex;
    static auto* queues = new QHash<QString, SerialQueue*>;
    std::lock_guard lock(mutex);
    auto*& queue = (*queues)[name];
    if (!queue)
        queue = new SerialQueue(name);
    return *queue;
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work)
{
    if (isCurrent()) {
        work(); // waiting on ourselves would never return
        return;
    }
    std::promise<void> done;
    async([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty())
            return; // stopping, and everything queued has run
        auto work = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

} // namespace vexlo
