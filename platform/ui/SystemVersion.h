#pragma once
// The running system's major version, the one value every availability check reads: glass from 26, the
// treadmill symbols and effort from 18, zone groups, the search and the private-cloud model from 27.
// Header-only and free of Qt, so libraries that do not link Qt Quick (workouts, notifications) ask it
// directly; the views read it through `Platform`, which also tells QML when it changes.

#include <atomic>

namespace vexlo::SystemVersion {

/// The version this Linux build stands in for: the newest that any check asks for, so every feature is there.
inline constexpr int defaultMajorVersion = 27;
/// Glass surfaces and the glass button styles exist from this version; before it, their drawn fallbacks.
inline constexpr int glassMajorVersion = 26;

namespace detail {

inline std::atomic<int>& storage()
{
    static std::atomic<int> version{defaultMajorVersion};
    return version;
}

using Observer = void (*)();
inline std::atomic<Observer>& observer()
{
    static std::atomic<Observer> callback{nullptr};
    return callback;
}

} // namespace detail

inline int majorVersion()
{
    return detail::storage().load();
}

inline bool isAtLeast(int major)
{
    return majorVersion() >= major;
}

inline bool hasGlass()
{
    return isAtLeast(glassMajorVersion);
}

/// Sets the running version (the self-test and the tests run the older paths); 0 or less restores the
/// default. Call it on the main thread: the observer hears each real change there. True when it changed.
inline bool setMajorVersion(int major)
{
    const int version = major > 0 ? major : defaultMajorVersion;
    if (detail::storage().exchange(version) == version)
        return false;
    if (const detail::Observer notify = detail::observer().load())
        notify();
    return true;
}

/// The one listener of changes (the views' `Platform`); null removes it.
inline void setChangeObserver(detail::Observer observer)
{
    detail::observer().store(observer);
}

} // namespace vexlo::SystemVersion
