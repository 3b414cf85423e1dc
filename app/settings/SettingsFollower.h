#pragma once
// The change signals of the SettingsManager that an object was handed. A presenter that a view makes takes the
// manager as a required property, so it is handed in after construction and may be handed again.
#include "app/settings/SettingsManager.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace vexlo {

class SettingsFollower
{
public:
    using Signal = void (SettingsManager::*)();

    /// Calls `changed` on `receiver` whenever one of `watched` fires on the manager followed.
    SettingsFollower(QObject* receiver, std::vector<Signal> watched, std::function<void()> changed);
    ~SettingsFollower();
    SettingsFollower(const SettingsFollower&) = delete;
    SettingsFollower& operator=(const SettingsFollower&) = delete;

    SettingsManager* manager() const { return manager_; }
    /// Follows `settings` (none: nothing) from now on instead of the one before; false when it is the same.
    bool follow(SettingsManager* settings);

private:
    void disconnectAll();

    QObject* const receiver_;
    const std::vector<Signal> watched_;
    const std::function<void()> changed_;
    QPointer<SettingsManager> manager_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace vexlo
