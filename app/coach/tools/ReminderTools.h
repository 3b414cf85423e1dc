#pragma once
// The coach's two reminder tools: "requestReminder" records what the person asked to be reminded of, and
// "addWorkoutReminder" writes that reminder for the next workout and stages its receipt for the chat.

#include "app/coach/tools/ReminderReceiptInbox.h"
#include "app/coach/tools/RemindersAccess.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/lm/Tool.h"

#include <memory>

namespace vexlo {

/// Asking for reminders access may wait for the person: no answer within `lm::personAnswerTimeout` is answered as
/// a refusal, so the chat's turn ends.
class WorkoutReminderRequestTool : public lm::Tool
{
public:
    WorkoutReminderRequestTool(std::shared_ptr<ReminderReceiptInbox> inbox,
                               std::shared_ptr<const RemindersAccess> access)
        : inbox_(std::move(inbox)), access_(std::move(access))
    {
    }
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

private:
    std::shared_ptr<ReminderReceiptInbox> inbox_;
    std::shared_ptr<const RemindersAccess> access_;
};

class WorkoutReminderTool : public lm::Tool
{
public:
    WorkoutReminderTool(std::shared_ptr<ReminderReceiptInbox> inbox, WorkoutData workout,
                        std::shared_ptr<const RemindersAccess> access)
        : inbox_(std::move(inbox)), workout_(std::move(workout)), access_(std::move(access))
    {
    }
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

    /// The due time on `day` (a start of day): the given hour (0...23) and minute (0...59), or the workout's start
    /// hour at minute 0 when no hour is given. A time a daylight-saving change skips becomes the first that exists
    /// after it; a repeated one the first of the two.
    static QDateTime reminderDueDate(const QDateTime& day, std::optional<qint64> hour, std::optional<qint64> minute,
                                     const WorkoutData& workout);
    /// "From your Run on May 5: 5.02 km · 31:02 · 6:10/km", the line every coach-written reminder's notes end with.
    static QString workoutAttributionLine(const WorkoutData& workout);

private:
    std::shared_ptr<ReminderReceiptInbox> inbox_;
    WorkoutData workout_;
    std::shared_ptr<const RemindersAccess> access_;
};

} // namespace vexlo
