#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace vexlo {

/// One case of an enumeration stored as text: its value, its raw text and, where the enumeration has
/// one, the English display name that is also its translation key (nullptr when it has none).
template <typename E> struct EnumCase
{
    E value;
    const char* raw;
    const char* displayName = nullptr;
};

/// Specialised for every enumeration with text raw values:
///   static constexpr const char* context;              // the enumeration's name, also the translation context
///                                                      // of its display names
///   static constexpr std::array<EnumCase<E>, N> cases;  // every case, in declaration order
template <typename E> struct EnumInfo;

template <typename E>
concept RawTextEnum = requires
{
    EnumInfo<E>::cases;
    EnumInfo<E>::context;
};

/// Every case in declaration order.
template <RawTextEnum E> QList<E> allCases()
{
    QList<E> result;
    result.reserve(static_cast<qsizetype>(EnumInfo<E>::cases.size()));
    for (const auto& c : EnumInfo<E>::cases)
        result.append(c.value);
    return result;
}

/// The enumeration's name, as texts about its values give it ("Unexpected value \"x\" for SearchSort").
template <RawTextEnum E> QString enumName()
{
    return QString::fromLatin1(EnumInfo<E>::context);
}

/// Every case's raw text, in declaration order.
template <RawTextEnum E> QStringList rawValues()
{
    QStringList result;
    result.reserve(static_cast<qsizetype>(EnumInfo<E>::cases.size()));
    for (const auto& c : EnumInfo<E>::cases)
        result.append(QString::fromLatin1(c.raw));
    return result;
}

/// The raw text under which the case is stored.
template <RawTextEnum E> QString rawValue(E value)
{
    for (const auto& c : EnumInfo<E>::cases) {
        if (c.value == value)
            return QString::fromLatin1(c.raw);
    }
    return {};
}

/// The case whose raw text is exactly `text` (case-sensitive), none for any other text.
template <RawTextEnum E> std::optional<E> fromRawValue(QStringView text)
{
    for (const auto& c : EnumInfo<E>::cases) {
        if (text == QLatin1StringView(c.raw))
            return c.value;
    }
    return std::nullopt;
}

/// The case's display name in the current locale; empty for an enumeration without display names.
template <RawTextEnum E> QString displayName(E value)
{
    for (const auto& c : EnumInfo<E>::cases) {
        if (c.value == value)
            return c.displayName ? QCoreApplication::translate(EnumInfo<E>::context, c.displayName) : QString();
    }
    return {};
}

} // namespace vexlo
