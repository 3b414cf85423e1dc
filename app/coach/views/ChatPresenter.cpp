/*
 * Turns the conversation's state, the input field and a workout's values into the yes-or-no
 * answers and display texts of the chat screen. The functions keep no state of their own, and the
 * current time is passed in. The rules on messages find the newest one through isLast, canSend
 * rests on trimmedInput, and chatSubtitle joins what workoutDateLabel and formattedDuration
 * return.
 */
#include "app/coach/views/ChatPresenter.h"

#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vexlo::coach {

namespace {

// Messages are matched by id, so a copy of the last message counts too; an empty conversation has
// no last message.
bool isLast(const ChatState& state, const ChatMessage& message)
{
    return !state.messages.isEmpty() && state.messages.last().id == message.id;
}

bool isWhitespaceOrNewline(QChar c)
{
    return c.isSpace() || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

bool isStreamingMessage(const ChatState& state, const ChatMessage& message)
{
    return state.isStreamingReply && isLast(state, message);
}

bool canCopy(const ChatState& state, const ChatMessage& message)
{
    // The conversation's first message is never copyable. The last one becomes so once its reply
    // has stopped streaming, as its text may still grow until then.
    if (!state.messages.isEmpty() && state.messages.first().id == message.id)
        return false;
    if (message.text.isEmpty())
        return false;
    return !(state.isStreamingReply && isLast(state, message));
}

bool showsDisclaimer(const ChatState& state, const ChatMessage& message)
{
    // Only the newest message can carry the disclaimer, and only as a finished assistant text. The
    // search below also asks for a user message, so an assistant's opening line alone gets none.
    if (message.role != ChatMessage::Role::assistant || message.text.isEmpty() || state.isStreamingReply ||
        !isLast(state, message))
        return false;
    return std::any_of(state.messages.cbegin(), state.messages.cend(),
                       [](const ChatMessage& m) { return m.role == ChatMessage::Role::user; });
}

QString reminderPillSelection()
{
    return QString(QChar(0)) + QStringLiteral("reminderPill");
}

bool showsSuggestionRow(const std::optional<QString>& selectedSuggestion, bool isResponding,
                        bool isGeneratingSuggestions, const QStringList& suggestions)
{
    // The order of the checks decides: a selection keeps the row up even during a response, and a
    // response hides it even when suggestions are ready.
    if (selectedSuggestion)
        return true;
    if (isResponding)
        return false;
    if (isGeneratingSuggestions)
        return true;
    return !suggestions.isEmpty();
}

QString trimmedInput(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Neither bound passes the other, so whitespace alone ends with start == end and gives an
    // empty string. Two spaces, "hi" and a line break end at start 2, end 4.
    while (start < end && isWhitespaceOrNewline(text.at(start)))
        ++start;
    while (end > start && isWhitespaceOrNewline(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool canSend(const QString& inputText, bool isResponding)
{
    return !isResponding && !trimmedInput(inputText).isEmpty();
}

bool keySends(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift is the one modifier tested, so the keypad flag that Qt sets for the numeric Enter does
    // not stop it.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !modifiers.testFlag(Qt::ShiftModifier);
}

QStringList suggestionLoadingMessages()
{
    const char* const comment = "Workout chat suggestion loading message";
    const auto tr = [comment](const char* text) { return QCoreApplication::translate("WorkoutChat", text, comment); };
    return {tr("Thinking\u2026"),      tr("Intelligencing\u2026"), tr("Crunching numbers\u2026"),
            tr("Coaching\u2026"),      tr("Pondering\u2026"),      tr("Noodling\u2026"),
            tr("Sweatculating\u2026"), tr("Flexalyzing\u2026"),    tr("Brainstorming\u2026"),
            tr("Cooking\u2026"),       tr("Coachifying\u2026"),    tr("Repping\u2026"),
            tr("Ideating\u2026"),      tr("Geniusing\u2026")};
}

QString formattedDuration(double seconds)
{
    // NaN, infinities and negatives read "0:00"; the cap below keeps the cast within the range of
    // qint64.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const qint64 s = qint64(std::round(std::min(seconds, 1e15)));
    // Rounding comes before the split, so 59.6 reads "1:00" and not "0:60". For 3725 the parts are
    // 1, 125 / 60 = 2 and 3725 % 60 = 5: "1:02:05".
    const qint64 minutes = (s % 3600) / 60;
    const qint64 rest = s % 60;
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", minutes, rest);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, minutes, rest);
}

QString workoutDateLabel(const QDateTime& date, const QDateTime& now, const CalendarSettings& calendar)
{
    // Both moments move to the calendar's zone before their days are compared, as one instant can
    // fall on different days in two zones.
    const QDate day = date.toTimeZone(calendar.timeZone).date();
    const QDate today = now.toTimeZone(calendar.timeZone).date();
    if (day == today)
        return QCoreApplication::translate("WorkoutChat", "Today", "Workout date label for today");
    return LocaleFormat::dateSkeleton(date, day.year() != today.year() ? u"yMMMd" : u"MMMd", calendar);
}

QString reminderDueText(const QDateTime& due, const CalendarSettings& calendar)
{
    // "j" takes the locale's own hour cycle: "Fri, Jan 1, 8:00 AM" in English, "Fr., 1. Jan., 08:00" in German.
    return due.isValid() ? LocaleFormat::dateSkeleton(due, u"EEEdMMMjm", calendar) : QString();
}

QString chatSubtitle(const WorkoutData& workout, UnitSystem units, const QDateTime& now,
                     const CalendarSettings& calendar)
{
    QStringList parts;
    bool hasDistance = false;
    if (const auto type = workoutTypeFromRawValue(workout.workoutType)) {
        static const WorkoutType withDistance[] = {WorkoutType::walking,  WorkoutType::running, WorkoutType::cycling,
                                                   WorkoutType::swimming, WorkoutType::hiking,  WorkoutType::soccer};
        if (std::find(std::begin(withDistance), std::end(withDistance), *type) != std::end(withDistance) &&
            workout.distance > 0) {
            const double shown = distanceFromKilometers(units, workout.distance / 1000.0);
            parts.append(QString::asprintf("%.2f ", shown) + distanceUnitAbbreviation(units));
            hasDistance = true;
        }
    }
    parts.append(formattedDuration(workout.duration));
    // Energy takes the place of a distance that was not added, be it for the type or for a value
    // not above 0. It is cut, not rounded: 312.9 shows as 312.
    if (!hasDistance) {
        const double energy = std::isfinite(workout.activeEngery) ? std::trunc(workout.activeEngery) : 0;
        parts.append(QString::number(qint64(energy)) + QLatin1Char(' ') +
                     QCoreApplication::translate("WorkoutChat", "kcal", "Kilocalories unit"));
    }
    parts.prepend(workoutDateLabel(workout.startDate, now, calendar));
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace vexlo::coach
