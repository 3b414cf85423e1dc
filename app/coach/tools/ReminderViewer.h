#pragma once
// Where the coach shows one of the reminders it wrote: the reminders sheet in the app, nothing where there is none.

#include <QPointer>
#include <QString>

namespace vexlo {

namespace reminders {
class ReminderDetails;
}

class ReminderViewer
{
public:
    virtual ~ReminderViewer() = default;
    /// `identifier` is never empty.
    virtual void showReminder(const QString& identifier) = 0;
};

/// Shows no reminder, on purpose.
class NoReminderViewer final : public ReminderViewer
{
public:
    void showReminder(const QString&) override {}
};

/// Shows the reminder in the reminders sheet while the sheet lives.
class SheetReminderViewer final : public ReminderViewer
{
public:
    explicit SheetReminderViewer(reminders::ReminderDetails& sheet);
    void showReminder(const QString& identifier) override;

private:
    QPointer<reminders::ReminderDetails> sheet_;
};

} // namespace vexlo
