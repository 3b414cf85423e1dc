#pragma once
// The values a watch dictionary may hold, and their form on the link between the phone and `vexlo-watch`: a JSON
// object whose every value is tagged with its type, so that a whole number, a double, a text and Data stay apart
// ({"bool": true}, {"int": "42"}, {"double": 1.5}, {"string": "x"}, {"data": "<base64>"}).

#include "platform/watch/WatchSession.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace vexlo::watch::PropertyList {

enum class Kind { boolean, integer, real, text, data };

/// The kind of a property-list value; none for anything else (lists, maps, dates, null).
std::optional<Kind> kindOf(const QVariant& value);
/// The first key whose value is no property-list value; none when every one is.
std::optional<QString> unsupportedKey(const Dictionary& dictionary);

/// The tagged JSON form; none when a value is no property-list value or a double is not finite.
std::optional<QJsonObject> toJson(const Dictionary& dictionary);
/// None for anything that is not the tagged form.
std::optional<Dictionary> fromJson(const QJsonObject& object);

/// One line for a person: keys sorted, Data shown as the JSON it holds where it holds JSON, else its length.
QString readable(const Dictionary& dictionary);

} // namespace vexlo::watch::PropertyList
