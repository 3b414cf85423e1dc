#pragma once
// Waiting on a notification centre's answers, shared by the logged-path and the desktop-delivery tests.
#include "platform/notifications/DesktopNotificationCenter.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace vexlo::testing {

/// Answers the centre's permission prompt with yes and asks for alerts; true once the centre has answered.
[[nodiscard]] inline bool authorizeAlerts(notifications::DesktopNotificationCenter& center)
{
    center.setPermissionPrompt(
        [](const QString&, notifications::AuthorizationOptions, std::function<void(bool)> answer) { answer(true); });
    bool done = false;
    center.requestAuthorization(notifications::AlertOption,
                                [&](bool, std::optional<notifications::NotificationError>) { done = true; });
    return QTest::qWaitFor([&] { return done; });
}

/// The identifiers of the delivered notifications, once the centre has answered.
inline QStringList deliveredIdentifiers(notifications::DesktopNotificationCenter& center)
{
    std::optional<QStringList> ids;
    center.getDeliveredNotifications([&](QList<notifications::DeliveredNotification> list) {
        QStringList out;
        for (const auto& d : list)
            out << d.request.identifier;
        ids = out;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ids.has_value(); }));
    return ids.value_or(QStringList{});
}

} // namespace vexlo::testing
