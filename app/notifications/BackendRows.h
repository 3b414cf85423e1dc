#pragma once

// The two rows this device writes to the backend and never reads back: where the user heard of the app, and
// the device's push registration. The server fills in the user from the verified token; no call here names a
// user, so no row can be written for someone else.

#include "platform/backend/BackendClient.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vexlo::BackendRows {

/// The `attribution` row: `source`, `source_other` only when given, `app_version`.
QJsonObject attributionRow(const QString& source, const std::optional<QString>& sourceOther, const QString& appVersion);
/// The `notification_opt_in` row for `deviceToken`, stamped now (the clock in force).
QJsonObject notificationOptInRow(const QString& deviceToken);

/// Inserts the attribution row. `done` gets the client's error unchanged, or none.
void submitAttribution(const QString& source, const std::optional<QString>& sourceOther, const QString& appVersion,
                       backend::Completion done, backend::BackendClient& client);
/// Inserts or updates the device's row, keyed by its token: one row a device.
void upsertNotificationOptIn(const QString& deviceToken, backend::Completion done, backend::BackendClient& client);
/// Deletes the device's row; a token that was never written is no error.
void deleteNotificationOptIn(const QString& deviceToken, backend::Completion done, backend::BackendClient& client);

} // namespace vexlo::BackendRows
