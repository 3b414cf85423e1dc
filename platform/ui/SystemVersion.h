#pragma once
// The running system's major version, for the availability checks of workout features (treadmill symbols
// and effort from 18, zone groups and the language-model search from 27). Header-only so that any library can
// ask without linking this one.

#include <atomic>

namespace vexlo::SystemVersion {

/// The version this Linux build stands in for: every workout feature is there.
inline constexpr int defaultMajorVersion = 27;

inline std::atomic<int>& storage()
{
    static std::atomic<int> version{defaultMajorVersion};
    return version;
}

inline int majorVersion()
{
    return storage().load();
}

inline bool isAtLeast(int major)
{
    return majorVersion() >= major;
}

/// Tests run the older paths; 0 or less restores the default.
inline void setMajorVersionForTesting(int major)
{
    storage().store(major > 0 ? major : defaultMajorVersion);
}

} // namespace vexlo::SystemVersion
