#pragma once
// What a local notification is about. Header-only: the message catalogue of the services library reads it
// without linking the notification library, which in turn uses the catalogue.

#include "app/workouts/model/WorkoutData.h"

#include <QString>

#include <variant>

namespace vexlo {

/// The three daily reminders, in order.
enum class DailyReminderTimeSlot { morning, afternoon, evening };

/// The slot as prompts name it: "morning", "afternoon", "evening".
inline QString slotWord(DailyReminderTimeSlot slot)
{
    switch (slot) {
    case DailyReminderTimeSlot::morning:
        return QStringLiteral("morning");
    case DailyReminderTimeSlot::afternoon:
        return QStringLiteral("afternoon");
    case DailyReminderTimeSlot::evening:
        return QStringLiteral("evening");
    }
    return QStringLiteral("morning");
}

namespace NotificationContexts {

struct GoalAchievement
{
    qint64 steps = 0;
    qint64 goal = 0;
    qint64 streak = 0;
    bool operator==(const GoalAchievement&) const = default;
};

struct Milestone
{
    qint64 steps = 0;
    qint64 goal = 0;
    qint64 remaining = 0;
    qint64 percent = 0;
    bool operator==(const Milestone&) const = default;
};

struct WorkoutCompletion
{
    WorkoutData workout;
    bool operator==(const WorkoutCompletion&) const = default;
};

struct DailyReminder
{
    DailyReminderTimeSlot slot = DailyReminderTimeSlot::morning;
    qint64 goal = 0;
    qint64 streak = 0;
    bool operator==(const DailyReminder&) const = default;
};

struct AppUnlock
{
    qint64 steps = 0;
    qint64 goal = 0;
    bool operator==(const AppUnlock&) const = default;
};

} // namespace NotificationContexts

/// One event to notify about, with its numbers; the alternatives are in the order of the cases.
using NotificationContext = std::variant<NotificationContexts::GoalAchievement, NotificationContexts::Milestone,
                                         NotificationContexts::WorkoutCompletion, NotificationContexts::DailyReminder,
                                         NotificationContexts::AppUnlock>;

/// A notification's title and body.
struct GeneratedNotification
{
    QString title;
    QString body;
    bool operator==(const GeneratedNotification&) const = default;
};

} // namespace vexlo
