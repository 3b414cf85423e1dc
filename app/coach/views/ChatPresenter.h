#pragma once
// What the coach chat screen decides from the conversation's state: which message streams, which can be copied,
// where the disclaimer goes, when the suggestion row shows, which key sends, and the header's subtitle.

#include "app/coach/chat/ChatMessage.h"
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo::coach {

/// What the rules read of a conversation.
struct ChatState
{
    const QList<ChatMessage>& messages;
    bool isStreamingReply = false;
};

bool isStreamingMessage(const ChatState& state, const ChatMessage& message);
bool canCopy(const ChatState& state, const ChatMessage& message);
bool showsDisclaimer(const ChatState& state, const ChatMessage& message);

/// The selection of the reminder pill: a NUL and "reminderPill", which no suggestion text can equal.
QString reminderPillSelection();

bool showsSuggestionRow(const std::optional<QString>& selectedSuggestion, bool isResponding,
                        bool isGeneratingSuggestions, const QStringList& suggestions);
/// True when the session is idle and the text holds more than whitespace.
bool canSend(const QString& inputText, bool isResponding);
/// `text` without whitespace and line breaks at both ends.
QString trimmedInput(const QString& text);
/// Whether a key press in the input field sends the text: Return and the keypad's Enter do; with Shift they break
/// the line instead, as in other chat programs.
bool keySends(int key, Qt::KeyboardModifiers modifiers);

/// The loading pill's texts, in order.
QStringList suggestionLoadingMessages();

QString formattedDuration(double seconds);
/// "Today", else the abbreviated month and day ("Mar 3"; "3. März" in German), with the year when it is not
/// the current one, in the calendar's time zone and locale.
QString workoutDateLabel(const QDateTime& date, const QDateTime& now,
                         const CalendarSettings& calendar = Calendar::current());
QString chatSubtitle(const WorkoutData& workout, UnitSystem units, const QDateTime& now,
                     const CalendarSettings& calendar = Calendar::current());
/// A reminder's due moment on its receipt: abbreviated weekday, day, abbreviated month, hour and minutes, in the
/// locale's order and hour cycle; "" for none.
QString reminderDueText(const QDateTime& due, const CalendarSettings& calendar = Calendar::current());

} // namespace vexlo::coach
