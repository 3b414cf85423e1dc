#pragma once

#include <type_traits>

namespace vexlo {

/// Stores `value` in `field` and reports whether it differed, so that a setter signals only a real change:
///     if (assign(goal_, goal))
///         Q_EMIT goalChanged();
/// The value converts to the field's type (a date into an optional date) before the two are compared.
template <typename T> bool assign(T& field, const std::type_identity_t<T>& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace vexlo
