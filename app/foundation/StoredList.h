#pragma once

// Small lists kept in one text setting as their JSON array text.

#include "app/foundation/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

namespace vexlo {
namespace StoredListCoding {

template <typename T> std::optional<QJsonValue> toJson(const T& element)
{
    if constexpr (Json::Record<T>) {
        return QJsonValue(element.toJson());
    } else {
        static_assert(std::is_same_v<T, QString> || std::is_same_v<T, qint64> || std::is_same_v<T, double> ||
                          std::is_same_v<T, bool>,
                      "elements are records, texts, whole numbers, numbers or Booleans");
        return QJsonValue(element);
    }
}

template <typename T> std::optional<T> fromJson(const QJsonValue& value)
{
    if constexpr (Json::Record<T>) {
        if (!value.isObject())
            return std::nullopt;
        return T::fromJson(value.toObject());
    } else if constexpr (std::is_same_v<T, QString>) {
        return Json::readString(value);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return Json::readInteger(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return Json::readDouble(value);
    } else {
        static_assert(std::is_same_v<T, bool>, "elements are records, texts, whole numbers, numbers or Booleans");
        if (!value.isBool())
            return std::nullopt;
        return value.toBool();
    }
}

} // namespace StoredListCoding

/// The list's JSON array text; "[]" when an element cannot be coded (a NaN or an infinity).
template <typename T> QString listToText(const QList<T>& list)
{
    QJsonArray array;
    for (const auto& element : list) {
        const auto value = StoredListCoding::toJson(element);
        if (!value || !Json::isFinite(*value))
            return QStringLiteral("[]");
        array.append(*value);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

/// The list that a JSON array text holds; none for malformed JSON, anything but an array, or an
/// element of another type (the setting then reads its default).
template <typename T> std::optional<QList<T>> textToList(QStringView text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<T> list;
    const QJsonArray array = document.array();
    list.reserve(array.size());
    for (const auto& value : array) {
        auto element = StoredListCoding::fromJson<T>(value);
        if (!element)
            return std::nullopt;
        list.append(std::move(*element));
    }
    return list;
}

} // namespace vexlo
