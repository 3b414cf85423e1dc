/*
 * Builds the JSON rows for attribution and notification opt-in and hands them to the backend
 * client together with the caller's completion. The opt-in calls identify a device by its token,
 * so upsert and delete must name the same column.
 */
#include "app/notifications/BackendRows.h"

#include "app/foundation/BackendTimestamp.h"
#include "platform/core/Clock.h"

namespace vexlo::BackendRows {

namespace {
const QString kAttribution = QStringLiteral("attribution");
const QString kOptIn = QStringLiteral("notification_opt_in");
const QString kDeviceToken = QStringLiteral("device_token");
} // namespace

QJsonObject attributionRow(const QString& source, const std::optional<QString>& sourceOther, const QString& appVersion)
{
    QJsonObject row{{QStringLiteral("source"), source}, {QStringLiteral("app_version"), appVersion}};
    // Without a value the key is left out entirely rather than sent as null; an empty string is
    // still sent.
    if (sourceOther)
        row.insert(QStringLiteral("source_other"), *sourceOther);
    return row;
}

QJsonObject notificationOptInRow(const QString& deviceToken)
{
    return {{kDeviceToken, deviceToken}, {QStringLiteral("updated_at"), BackendTimestamp::format(Clock::now())}};
}

void submitAttribution(const QString& source, const std::optional<QString>& sourceOther, const QString& appVersion,
                       backend::Completion done, backend::BackendClient& client)
{
    client.insert(kAttribution, attributionRow(source, sourceOther, appVersion), std::move(done));
}

void upsertNotificationOptIn(const QString& deviceToken, backend::Completion done, backend::BackendClient& client)
{
    // The device token column is the conflict key, so opting in again with the same token renews
    // updated_at instead of adding a row.
    client.upsert(kOptIn, notificationOptInRow(deviceToken), kDeviceToken, std::move(done));
}

void deleteNotificationOptIn(const QString& deviceToken, backend::Completion done, backend::BackendClient& client)
{
    client.remove(kOptIn, {{kDeviceToken, deviceToken}}, std::move(done));
}

} // namespace vexlo::BackendRows
