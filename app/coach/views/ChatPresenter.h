#pragma once
// What the coach chat screen decides from the conversation's state: which message streams, which can be copied,
// where the disclaimer goes, when the suggestion row shows, which key sends, and the header's subtitle.

#include "app/coach/chat/ChatMessage.h"
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"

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
QString workoutDateLabel(const QDateTime& date, const QDateTime& now);
QString chatSubtitle(const WorkoutData& workout, UnitSystem units, const QDateTime& now);

} // namespace vexlo::coach
