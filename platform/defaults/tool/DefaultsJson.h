#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace vexlo {

/// Reads one JSON value into a defaults value. Unlike QJsonDocument it keeps `2.0` a double and `2` an
/// integer, takes a scalar at the top level, and refuses null (a suite cannot store it).
/// Whole numbers beyond the 64-bit range are read as doubles.
std::optional<QVariant> readJsonValue(const QString& text, QString* error);

/// A defaults value as compact JSON with sorted keys: dates as ISO 8601 UTC strings with milliseconds,
/// data as base64 strings, doubles always with a fraction or exponent (2.0, never 2) so that the text reads
/// back as the same type; a NaN or infinity prints as null.
QString writeJsonValue(const QVariant& value);

} // namespace vexlo
