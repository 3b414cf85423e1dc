/*
 * Keeps one callback connected to a chosen set of change signals on whichever manager is current,
 * and drops the old connections before making new ones.
 */
#include "app/settings/SettingsFollower.h"

#include <utility>

namespace vexlo {

SettingsFollower::SettingsFollower(QObject* receiver, std::vector<Signal> watched, std::function<void()> changed)
    : receiver_(receiver), watched_(std::move(watched)), changed_(std::move(changed))
{
}

SettingsFollower::~SettingsFollower()
{
    disconnectAll();
}

bool SettingsFollower::follow(SettingsManager* settings)
{
    // The QPointer turns null once its manager is destroyed, so a null passed after that counts as
    // the same.
    if (settings == manager_)
        return false;
    disconnectAll();
    manager_ = settings;
    if (settings) {
        for (const Signal signal : watched_)
            connections_.push_back(QObject::connect(settings, signal, receiver_, changed_));
    }
    return true;
}

void SettingsFollower::disconnectAll()
{
    for (const auto& connection : connections_)
        QObject::disconnect(connection);
    connections_.clear();
}

} // namespace vexlo
