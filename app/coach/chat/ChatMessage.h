#pragma once
// The records a coach chat carries between its session and its screens. Nothing here is stored.

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo {

/// A reminder the coach wrote during one turn, shown as a card under that turn's reply.
struct ChatReminderReceipt
{
    enum class State { added, removed, failed };

    QUuid id;
    QString title;
    QDateTime dueDate;
    QString identifier; ///< the reminders store's identifier: the only handle to remove it again
    State state = State::added;

    bool operator==(const ChatReminderReceipt&) const = default;
};

struct ChatMessage
{
    enum class Role { user, assistant };

    QUuid id;
    Role role = Role::assistant;
    QString text;
    std::optional<ChatReminderReceipt> reminderReceipt;
    bool isAddingReminder = false;
    bool showsRemindersSettings = false;

    bool operator==(const ChatMessage&) const = default;

    /// A message with a fresh id.
    static ChatMessage make(Role role, QString text = {})
    {
        ChatMessage message;
        message.id = QUuid::createUuid();
        message.role = role;
        message.text = std::move(text);
        return message;
    }
};

} // namespace vexlo
