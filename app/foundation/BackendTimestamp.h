#pragma once

// Points in time as the leaderboard backend writes them in JSON: ISO 8601 text with a UTC offset and fractional
// seconds ("2026-12-31T18:04:05.123456+00:00"). Nothing here throws; text that is not such a time gives none.

#include <QDateTime>
#include <QString>

#include <optional>

namespace vexlo::BackendTimestamp {

/// The moment the text names. Accepts "T" or a space between day and time, up to nine fractional digits (kept to
/// the millisecond), and "Z", "+HH", "+HHMM" or "+HH:MM"; a text without an offset is read as UTC, as the
/// backend's columns without a zone are.
std::optional<QDateTime> parse(const QString& text);
/// "2026-12-31T18:04:05.123Z": UTC, milliseconds, which `parse` reads back to the same moment.
QString format(const QDateTime& moment);

} // namespace vexlo::BackendTimestamp
