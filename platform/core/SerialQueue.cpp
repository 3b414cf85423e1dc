#include "platform/core/SerialQueue.h"

#include <QHash>

#include <future>
#include <vector>

namespace vexlo {

struct SerialQueue::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> pending;
    bool stopping = false;
    /// The thread has ended (or never started, once every queue is stopped): work runs on the caller's thread.
    bool finished = false;
    std::thread thread;
    std::thread::id threadId;
    /// Keeps the work run on callers' threads one item at a time; recursive for a sync from such work.
    std::recursive_mutex callerMutex;
    /// The queue's destructor and stopAll may both wait for the thread.
    std::mutex joinMutex;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !pending.empty(); });
            if (pending.empty()) {
                finished = true; // stopping, and everything queued has run
                return;
            }
            {
                auto work = std::move(pending.front());
                pending.pop_front();
                lock.unlock();
                work();
            }
            lock.lock();
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        std::lock_guard join(joinMutex);
        if (thread.joinable())
            thread.join();
    }
};

namespace {

/// Every queue with a thread, for stopAll. Never released: queues may come and go while static objects are
/// destroyed.
struct Registry
{
    std::mutex mutex;
    std::vector<std::weak_ptr<void>> states;
    bool stopped = false;
};

Registry& registry()
{
    static auto* instance = new Registry;
    return *instance;
}

} // namespace

SerialQueue::SerialQueue(QString name) : name_(std::move(name)), state_(std::make_shared<State>())
{
    Registry& queues = registry();
    std::lock_guard lock(queues.mutex);
    if (queues.stopped) {
        state_->finished = true;
        return;
    }
    std::erase_if(queues.states, [](const std::weak_ptr<void>& state) { return state.expired(); });
    queues.states.push_back(state_);
    State* state = state_.get(); // outlives the thread: stop() joins it before the state goes
    state_->thread = std::thread([state] { state->run(); });
    state_->threadId = state_->thread.get_id();
}

SerialQueue::~SerialQueue()
{
    state_->stop();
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

void SerialQueue::stopAll()
{
    std::vector<std::shared_ptr<State>> states;
    {
        Registry& queues = registry();
        std::lock_guard lock(queues.mutex);
        queues.stopped = true;
        for (const auto& weak : queues.states) {
            if (auto state = weak.lock())
                states.push_back(std::static_pointer_cast<State>(std::move(state)));
        }
        queues.states.clear();
    }
    // Work that hands more work to a queue stopped before it has that work run at once, on its own thread.
    for (const auto& state : states)
        state->stop();
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->finished) {
            state_->pending.push_back(std::move(work));
            state_->wake.notify_one();
            return;
        }
    }
    std::lock_guard once(state_->callerMutex);
    work();
}

bool SerialQueue::tryAsync(std::function<void()> work)
{
    std::lock_guard lock(state_->mutex);
    if (state_->finished)
        return false;
    state_->pending.push_back(std::move(work));
    state_->wake.notify_one();
    return true;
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
    std::lock_guard lock(state_->mutex);
    // An ended thread's id may be given to a new thread.
    return !state_->finished && std::this_thread::get_id() == state_->threadId;
}

} // namespace vexlo
