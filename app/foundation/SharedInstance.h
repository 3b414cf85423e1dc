#pragma once
// The instance that a manager's `shared()` returns. The composition root builds each manager once, and the
// manager registers itself for as long as it lives (a `SharedInstance<T>` member), so nothing is ever built by
// asking for it. Tests build their own instances the same way; while several live, the newest is the shared one.
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace vexlo {

template <typename T> class SharedInstance
{
public:
    /// Registers `instance` until this registration is destroyed.
    explicit SharedInstance(T& instance) : instance_(&instance)
    {
        Registry& registry = Registry::get();
        std::lock_guard lock(registry.mutex);
        registry.live.push_back(instance_);
        registry.newest.store(instance_);
    }

    ~SharedInstance()
    {
        Registry& registry = Registry::get();
        std::lock_guard lock(registry.mutex);
        auto& live = registry.live;
        live.erase(std::find(live.begin(), live.end(), instance_));
        registry.newest.store(live.empty() ? nullptr : live.back());
    }

    SharedInstance(const SharedInstance&) = delete;
    SharedInstance& operator=(const SharedInstance&) = delete;

    /// The newest registered instance; none while no instance lives. Callable from any thread.
    static T* find() { return Registry::get().newest.load(); }

    /// The newest registered instance. Asking before one is built is a programming error: `name` says whose.
    static T& get(const char* name)
    {
        T* instance = find();
        if (!instance)
            qFatal("%s::shared() is called while no %s exists: the composition root builds it first", name, name);
        return *instance;
    }

private:
    struct Registry
    {
        std::mutex mutex;
        std::vector<T*> live;
        std::atomic<T*> newest = nullptr;

        // Never destroyed: an instance held by a static object may go after the function statics.
        static Registry& get()
        {
            static auto* const registry = new Registry;
            return *registry;
        }
    };

    T* const instance_;
};

} // namespace vexlo
