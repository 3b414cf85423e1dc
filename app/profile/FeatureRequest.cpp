/*
 * Converts a feature request to and from the backend's JSON. Reading is strict: a row is returned
 * whole or not at all, so callers never see a half-filled request. Writing leaves absent optional
 * values out instead of sending null.
 */
#include "app/profile/FeatureRequest.h"

#include "app/foundation/BackendTimestamp.h"
#include "app/foundation/JsonCoding.h"

#include <QJsonArray>

namespace vexlo {

namespace {

/// The optional text under `key`: absent when missing or null; false when it holds something else.
bool readOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    // `out` is not touched here, so the caller must pass an empty optional for a missing key to
    // read as absent.
    if (Json::isAbsent(value))
        return true;
    // A value of the wrong type leaves `out` empty as well; only the returned false tells it from
    // a missing key.
    out = Json::readString(value);
    return out.has_value();
}

} // namespace

QJsonObject FeatureRequest::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},           {QStringLiteral("created_at"), BackendTimestamp::format(createdAt)},
        {QStringLiteral("content"), content}, {QStringLiteral("upvotes"), upvotes},
        {QStringLiteral("status"), status},
    };
    if (userEmail)
        object.insert(QStringLiteral("user_email"), *userEmail);
    if (response)
        object.insert(QStringLiteral("response"), *response);
    // An empty list is still written, as an empty array; only an absent one is left out.
    // `fromJson` keeps the same difference, so both survive a round trip.
    if (tags)
        object.insert(QStringLiteral("tags"), QJsonArray::fromStringList(*tags));
    if (appVersion)
        object.insert(QStringLiteral("app_version"), *appVersion);
    return object;
}

std::optional<FeatureRequest> FeatureRequest::fromJson(const QJsonObject& object)
{
    FeatureRequest request;
    const auto id = Json::readString(object.value(QStringLiteral("id")));
    const auto createdText = Json::readString(object.value(QStringLiteral("created_at")));
    const auto content = Json::readString(object.value(QStringLiteral("content")));
    const auto upvotes = Json::readInteger(object.value(QStringLiteral("upvotes")));
    const auto status = Json::readString(object.value(QStringLiteral("status")));
    if (!id || !createdText || !content || !upvotes || !status)
        return std::nullopt;
    // Text that is present but not a readable timestamp fails the row, just like a missing key.
    const auto createdAt = BackendTimestamp::parse(*createdText);
    if (!createdAt)
        return std::nullopt;
    request.id = *id;
    request.createdAt = *createdAt;
    request.content = *content;
    request.upvotes = *upvotes;
    request.status = *status;
    // The fields of the fresh `request` are still empty here, as `readOptionalText` needs.
    if (!readOptionalText(object, QStringLiteral("user_email"), request.userEmail) ||
        !readOptionalText(object, QStringLiteral("response"), request.response) ||
        !readOptionalText(object, QStringLiteral("app_version"), request.appVersion))
        return std::nullopt;
    const QJsonValue tags = object.value(QStringLiteral("tags"));
    if (!Json::isAbsent(tags)) {
        if (!tags.isArray())
            return std::nullopt;
        QStringList list;
        for (const QJsonValue tag : tags.toArray()) {
            // One element that is not text fails the whole row; it is not skipped, since the tags
            // would then differ from what the backend holds.
            if (!tag.isString())
                return std::nullopt;
            list.append(tag.toString());
        }
        request.tags = list;
    }
    return request;
}

} // namespace vexlo
