/*
 * Reduces the callbacks of the reminders store to plain answers: yes or no for access and removal,
 * an identifier or nothing for writing. Writing takes two store calls in a row, the default list
 * and then the save, and a failure in either ends it without an identifier. Callers learn that
 * something failed but not why. Showing a reminder goes to the viewer and does not touch the
 * store.
 */
#include "app/coach/tools/RemindersAccess.h"

#include "platform/reminders/ReminderStore.h"

namespace vexlo {

using reminders::ReminderError;

void RemindersAccess::ensureRemindersAccess(std::function<void(bool)> done) const
{
    // The store answers refused and restricted without asking, and asks for full access otherwise.
    store_.requestFullAccessToReminders(
        [done = std::move(done)](bool granted, const std::optional<ReminderError>& error) {
            if (done)
                done(granted && !error);
        });
}

void RemindersAccess::createReminder(const QString& title, const std::optional<QString>& notes, const QDateTime& due,
                                     std::function<void(std::optional<QString>)> done) const
{
    // The callbacks hold the store's address and not this object, so they can still run after it
    // is gone; the store itself must outlive them.
    reminders::ReminderStore* store = &store_;
    store_.defaultListForNewReminders(
        [store, title, notes, due, done = std::move(done)](std::optional<reminders::ReminderList> list,
                                                           const std::optional<ReminderError>& error) mutable {
            if (!list || error) {
                done(std::nullopt);
                return;
            }
            reminders::Reminder reminder;
            reminder.listIdentifier = list->identifier;
            reminder.title = title;
            reminder.notes = notes && !notes->isEmpty() ? notes : std::nullopt;
            reminder.dueDateComponents = reminders::DueDateComponents::of(due);
            reminder.alarms = {due};
            store->save(reminder,
                        [done = std::move(done)](QString identifier, const std::optional<ReminderError>& saveError) {
                            // A save that reports no error but gives an empty identifier counts as
                            // failed, since openReminder could do nothing with it.
                            if (saveError || identifier.isEmpty())
                                done(std::nullopt);
                            else
                                done(identifier);
                        });
        });
}

void RemindersAccess::removeReminder(const QString& identifier, std::function<void(bool)> done) const
{
    // The store treats an identifier that names nothing as removed already.
    store_.remove(identifier, [done = std::move(done)](const std::optional<ReminderError>& error) {
        if (done)
            done(!error);
    });
}

void RemindersAccess::openReminder(const QString& identifier) const
{
    if (identifier.isEmpty())
        return;
    viewer_->showReminder(identifier);
}

} // namespace vexlo
