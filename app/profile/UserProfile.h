#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo {

/// One row of the backend table `profiles`: the public face of a user. Field names are the column names.
struct UserProfile
{
    QUuid id;
    std::optional<QString> display_name;
    std::optional<QString> avatar_url;
    std::optional<QString> country_code;
    std::optional<QDateTime> created_at;
    std::optional<QDateTime> updated_at;

    /// None when `id` is missing or no UUID text. Absent and null optional keys both read as absent; timestamps
    /// are read as the backend sends them (ISO 8601 text, with or without a fraction and an offset).
    static std::optional<UserProfile> fromJson(const QJsonObject& object);
    /// `id` always; optional fields only when present; timestamps as seconds since 2001-01-01 UTC.
    QJsonObject toJson() const;

    /// The backend's timestamp text, or none.
    static std::optional<QDateTime> parseTimestamp(const QString& text);
    /// The id as the backend compares it: hyphenated, upper case.
    QString idText() const { return id.toString(QUuid::WithoutBraces).toUpper(); }
};

} // namespace vexlo
