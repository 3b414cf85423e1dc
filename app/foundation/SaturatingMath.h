#pragma once

// Arithmetic on stored step counts and goals. They come from a settings suite, a cache file or the health store,
// so any qint64 may turn up, negative garbage too: results stop at the limits of qint64 instead of overflowing.

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace vexlo {

inline constexpr qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_add_overflow(a, b, &result))
        return result;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

inline constexpr qint64 saturatingSubtract(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_sub_overflow(a, b, &result))
        return result;
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

inline constexpr qint64 saturatingMultiply(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_mul_overflow(a, b, &result))
        return result;
    return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

/// `value` truncated to a whole number and held at the limits of qint64 (a cast out of range is undefined);
/// NaN is 0.
inline qint64 saturatingFromDouble(double value)
{
    // 2^63 is exact as a double; the greatest qint64 is not.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace vexlo
