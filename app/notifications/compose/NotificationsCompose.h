#pragma once
// The notification manager's wiring to the step store: the goal and halfway notifications, the reset of a new
// day and the daily reminders, as the store announces what it found.

namespace vexlo {

class DataStore;
class NotificationManager;

/// Each goal or halfway notification goes out as the store decided it, with the application state of the moment
/// it checked; a new day forgets the goal identifiers of the days before; today's loaded steps cancel the
/// reminders once the goal is reached.
void composeGoalNotifications(DataStore& store, NotificationManager& manager);

} // namespace vexlo
