#pragma once
// The few things the coach does with the reminders store: ask for access, write one reminder with its due time and
// alarm, remove one again, and show one in the reminders sheet. GUI thread; every answer comes later, on it.

#include "app/coach/tools/ReminderViewer.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

namespace reminders {
class ReminderStore;
}

class RemindersAccess
{
public:
    RemindersAccess(reminders::ReminderStore& store, std::shared_ptr<ReminderViewer> viewer)
        : store_(store), viewer_(std::move(viewer))
    {
    }

    /// May reminders be written? Refused and restricted answer false without asking; otherwise full access is
    /// asked for (also when only writing is allowed). An error while asking answers false.
    void ensureRemindersAccess(std::function<void(bool granted)> done) const;
    /// Writes a reminder into the default list, due at `due` to the minute with an alarm at `due` itself; answers
    /// its identifier, or none when there is no default list or the save fails. Empty notes leave none.
    void createReminder(const QString& title, const std::optional<QString>& notes, const QDateTime& due,
                        std::function<void(std::optional<QString> identifier)> done) const;
    /// Removes the reminder; true also when there is no such reminder any more, false when the store refuses.
    void removeReminder(const QString& identifier, std::function<void(bool removed)> done) const;
    /// Shows the reminder through the viewer; nothing for an empty identifier.
    void openReminder(const QString& identifier) const;

private:
    reminders::ReminderStore& store_;
    std::shared_ptr<ReminderViewer> viewer_;
};

} // namespace vexlo
