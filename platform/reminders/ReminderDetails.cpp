#include "platform/reminders/ReminderDetails.h"

#include "platform/core/LocaleFormat.h"
#include "platform/core/Log.h"
#include "platform/reminders/ReminderStore.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace vexlo::reminders {
namespace {

QPointer<ReminderDetails> installedDetails;

} // namespace

ReminderDetails::ReminderDetails(ReminderStore& store, QObject* parent) : QObject(parent), store_(store) {}

void ReminderDetails::show(const QString& identifier)
{
    const int generation = ++generation_;
    identifier_ = identifier;
    loaded_ = false;
    deleting_ = false;
    found_.reset();
    message_.clear();
    Q_EMIT contentChanged();
    if (!shown_) {
        shown_ = true;
        Q_EMIT isShownChanged();
    }
    QPointer<ReminderDetails> self(this);
    store_.reminder(identifier,
                    [self, generation](std::optional<StoredReminder> found, std::optional<ReminderError> error) {
                        if (!self || self->generation_ != generation)
                            return;
                        if (error)
                            Log::line(u"Reminders", QStringLiteral("Cannot show the reminder: %1").arg(error->message));
                        self->found_ = std::move(found);
                        self->loaded_ = true;
                        if (!self->found_) {
                            //: Shown on the reminder sheet when the reminder it was opened for no longer exists
                            self->message_ = tr("This reminder is no longer in your reminders.");
                        }
                        Q_EMIT self->contentChanged();
                    });
}

void ReminderDetails::close()
{
    ++generation_;
    if (!shown_)
        return;
    shown_ = false;
    Q_EMIT isShownChanged();
}

void ReminderDetails::deleteReminder()
{
    if (!found_ || deleting_)
        return;
    deleting_ = true;
    message_.clear();
    Q_EMIT contentChanged();
    const int generation = generation_;
    const QString identifier = identifier_;
    QPointer<ReminderDetails> self(this);
    store_.remove(identifier, [self, generation, identifier](std::optional<ReminderError> error) {
        if (!self || self->generation_ != generation)
            return;
        self->deleting_ = false;
        if (error) {
            Log::line(u"Reminders", QStringLiteral("Cannot delete the reminder: %1").arg(error->message));
            //: Shown on the reminder sheet when deleting the reminder failed
            self->message_ = tr("The reminder couldn't be deleted. Try again later.");
            Q_EMIT self->contentChanged();
            return;
        }
        Q_EMIT self->contentChanged();
        Q_EMIT self->reminderDeleted(identifier);
        self->close();
    });
}

QString ReminderDetails::title() const
{
    return found_ ? found_->reminder.title : QString();
}

QString ReminderDetails::notes() const
{
    return found_ ? found_->reminder.notes.value_or(QString()).trimmed() : QString();
}

QString ReminderDetails::dueText() const
{
    if (!found_ || !found_->reminder.dueDateComponents)
        return {};
    return dueDateText(*found_->reminder.dueDateComponents);
}

QString ReminderDetails::listTitle() const
{
    return found_ ? found_->list.title : QString();
}

QString ReminderDetails::headerText() const
{
    if (found_)
        return found_->list.title;
    //: Header of the reminder sheet when the reminder is not there
    return tr("Reminder");
}

bool ReminderDetails::completed() const
{
    return found_ && found_->reminder.completed;
}

QString ReminderDetails::dateLabel() const
{
    //: Label of the due date row of the reminder sheet
    return tr("Date");
}

QString ReminderDetails::listLabel() const
{
    //: Label of the row of the reminder sheet naming the list the reminder is in
    return tr("List");
}

QString ReminderDetails::doneText() const
{
    //: Button that closes the reminder sheet
    return tr("Done");
}

QString ReminderDetails::deleteText() const
{
    //: Button of the reminder sheet that deletes the reminder
    return tr("Delete Reminder");
}

QString ReminderDetails::accessibleTitle() const
{
    if (!found_)
        //: Accessibility name of the reminder sheet before its reminder is shown
        return tr("Reminder");
    //: Accessibility name of the reminder sheet; %1 is the reminder's title
    return tr("Reminder, %1").arg(found_->reminder.title);
}

QString ReminderDetails::dateAccessibleText() const
{
    //: Accessibility text of the due date row of the reminder sheet; %1 is the label, %2 the date
    return tr("%1, %2").arg(dateLabel(), dueText());
}

QString ReminderDetails::listAccessibleText() const
{
    //: Accessibility text of the list row of the reminder sheet; %1 is the label, %2 the list's name
    return tr("%1, %2").arg(listLabel(), listTitle());
}

QString ReminderDetails::dueDateText(const DueDateComponents& due)
{
    const CalendarSettings calendar = Calendar::current();
    const QDate day(due.year, due.month, due.day);
    if (!due.hour)
        return LocaleFormat::dateSkeleton(day.startOfDay(calendar.timeZone), u"yMMMMEEEEd", calendar);
    const QDateTime moment(day, QTime(*due.hour, due.minute.value_or(0)), calendar.timeZone);
    return LocaleFormat::dateSkeleton(moment, u"yMMMMEEEEdjmm", calendar);
}

void ReminderDetails::install()
{
    installedDetails = this;
}

ReminderDetails* ReminderDetailsSingleton::create(QQmlEngine*, QJSEngine*)
{
    if (!installedDetails)
        qFatal("The reminder sheet is read by QML before the composition root installed it");
    QJSEngine::setObjectOwnership(installedDetails.data(), QJSEngine::CppOwnership);
    return installedDetails.data();
}

} // namespace vexlo::reminders
