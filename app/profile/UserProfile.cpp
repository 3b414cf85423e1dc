/*
 * Converts a user profile between JSON and typed fields. Reading is strict only about the id:
 * without a usable one there is no profile, while any other field that is missing or malformed
 * just stays empty. Timestamps are read either as text or as numbers, because toJson writes
 * numbers where PostgreSQL sends text.
 */
#include "app/profile/UserProfile.h"

#include "app/foundation/JsonCoding.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace vexlo {

namespace {

// A missing key, a JSON null and a non-string value all give none; an empty string still counts as
// a value.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> optionalTimestamp(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return UserProfile::parseTimestamp(value.toString());
    if (value.isDouble())
        return Json::readDate(value);
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> UserProfile::parseTimestamp(const QString& text)
{
    // PostgreSQL writes "2027-01-01T08:00:00.123456+00:00"; a space may stand for the "T". Qt reads at most
    // milliseconds, so the fraction is cut to three digits first.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})[T ](\\d{2}:\\d{2}:\\d{2})(?:\\.(\\d+))?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // Padding before the cut always yields three digits: "5" becomes "500", "123456" becomes
    // "123", and no fraction becomes "000".
    QString fraction = match.captured(3);
    fraction = (fraction + QStringLiteral("000")).left(3);
    // Brings each accepted offset to the form "+hh:mm": "+02" becomes "+02:00" and "+0530" becomes
    // "+05:30". Text without a zone is taken as UTC, not local time.
    QString zone = match.captured(4);
    if (zone.isEmpty() || zone == u"Z")
        zone = QStringLiteral("+00:00");
    else if (zone.size() == 3)
        zone += QStringLiteral(":00");
    else if (!zone.contains(u':'))
        zone.insert(3, u':');
    const QDateTime moment =
        QDateTime::fromString(match.captured(1) + u'T' + match.captured(2) + u'.' + fraction + zone, Qt::ISODateWithMs);
    // The pattern checks only digit positions, so a month of 13 gets this far and is rejected
    // here.
    if (!moment.isValid())
        return std::nullopt;
    return moment.toUTC();
}

std::optional<UserProfile> UserProfile::fromJson(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isString())
        return std::nullopt;
    UserProfile profile;
    profile.id = QUuid::fromString(id.toString());
    // Malformed text parses to the null id, so it is refused along with an all-zero id.
    if (profile.id.isNull())
        return std::nullopt;
    profile.display_name = optionalText(object, QStringLiteral("display_name"));
    profile.avatar_url = optionalText(object, QStringLiteral("avatar_url"));
    profile.country_code = optionalText(object, QStringLiteral("country_code"));
    profile.created_at = optionalTimestamp(object, QStringLiteral("created_at"));
    profile.updated_at = optionalTimestamp(object, QStringLiteral("updated_at"));
    return profile;
}

QJsonObject UserProfile::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), idText()}};
    // Unset fields are left out, not written as null; fromJson reads them back as none.
    if (display_name)
        object.insert(QStringLiteral("display_name"), *display_name);
    if (avatar_url)
        object.insert(QStringLiteral("avatar_url"), *avatar_url);
    if (country_code)
        object.insert(QStringLiteral("country_code"), *country_code);
    if (created_at)
        object.insert(QStringLiteral("created_at"), Json::secondsSinceReferenceDate(*created_at));
    if (updated_at)
        object.insert(QStringLiteral("updated_at"), Json::secondsSinceReferenceDate(*updated_at));
    return object;
}

} // namespace vexlo
