/*
 * Builds the English prompt text that steers the model behind the coach chat: instructions for the
 * greeting, the conversation and the writing of a reminder, plus the messages that go with them.
 * Each of the three instruction builders starts with the language line and then adds its own role
 * and rules. Reminders take two steps: the conversation instructions name a tool for requesting
 * one, and separate reminder instructions with their own prompt name the tool that writes it. The
 * functions keep no state and join fragments directly, so each fragment has to bring the spaces or
 * line breaks at its edges.
 */
#include "app/coach/chat/CoachInstructions.h"

#include "app/notifications/ReplyLanguage.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"

#include <QStringList>

namespace vexlo::CoachInstructions {
namespace {

QString languageCode(const QLocale& locale)
{
    // Neither value names a real language, so the prompt falls back to English. For other locales
    // the territory is dropped: Swiss German gives "de".
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(locale.language());
}

QString languageName(const QLocale& locale)
{
    // Takes the name from `ReplyLanguage`, which also supplies the opening of the language line,
    // so both are derived from the same locale by the same helper.
    return ReplyLanguage::languageDisplayName(ReplyLanguage::localeIdentifier(locale));
}

/// Dates the model reads are always written the same way, whatever the person's locale: the POSIX English
/// patterns, with plain spaces.
CalendarSettings posixCalendar(const QTimeZone& timeZone)
{
    // Only the time zone comes from the caller: clock times are the person's own, while day and
    // month names stay English.
    return CalendarSettings{
        .timeZone = timeZone, .locale = QLocale(QLocale::English, QLocale::UnitedStates), .firstDayOfWeek = Qt::Sunday};
}

} // namespace

// The `locale` given to the instruction builders does not reach this name; it depends on the
// workout's type and on `localizedName` alone.
QString activityName(const WorkoutData& workout)
{
    return localizedName(workoutTypeOrOther(workout.workoutType));
}

// The instructions are written in English, so the reply language has to be spelled out, once as a
// code and twice by name. It comes first in each builder, ahead of the role.
QString coachLanguageLine(const QLocale& locale)
{
    const QString name = languageName(locale);
    // `localeInstruction` is joined without a separator, so any space after it must be its own.
    // The closing space lets callers append their text directly.
    return ReplyLanguage::localeInstruction(locale) + QStringLiteral("The person's language is ") +
           languageCode(locale) + QStringLiteral(". You MUST respond only in ") + name +
           QStringLiteral(". NEVER respond in English unless the person's language is English. Be mindful of ") + name +
           QStringLiteral(" spelling, vocabulary, and cultural context.") + u' ';
}

QString coachGreetingInstructions(const WorkoutData& workout, const QLocale& locale)
{
    // Carries the activity's name but no summary, feedback or tool names, so this text gives a
    // greeting no figures to quote.
    return coachLanguageLine(locale) +
           QStringLiteral("You are a warm, supportive fitness coach, and you are writing the opening line of a chat "
                          "about the ") +
           activityName(workout) +
           QStringLiteral(" workout they have just finished. Write one short sentence in plain text, with no markdown "
                          "and nothing after it.");
}

// Tells the model what feedback the person can already see, so that its answers do not contradict
// it. `coachInstructions` places the result between two of its own sentences.
QString coachFeedbackBlock(const std::optional<WorkoutFeedbackContent>& feedback)
{
    // An empty string leaves no gap: the text before the block already ends in a space.
    if (!feedback)
        return {};
    QStringList sentences{
        QStringLiteral("You have already given them this feedback, and it is on the screen above this chat.")};
    // Each part is added only when it has content, so the model never sees a label with nothing
    // behind it. If all three are empty, the opening and closing sentences still go out.
    if (!feedback->feedback.isEmpty())
        sentences.append(QStringLiteral("Your assessment: ") + feedback->feedback);
    if (!feedback->tips.isEmpty()) {
        QStringList items;
        // Numbering starts at 1: the tips "Rest" and "Drink water" become "1) Rest 2) Drink
        // water".
        for (qsizetype i = 0; i < feedback->tips.size(); ++i)
            items.append(QString::number(i + 1) + QStringLiteral(") ") + feedback->tips.at(i));
        sentences.append(QStringLiteral("The tips you gave: ") + items.join(u' '));
    }
    if (!feedback->tryNextTime.isEmpty())
        sentences.append(QStringLiteral("What you told them to try next time: ") + feedback->tryNextTime);
    sentences.append(QStringLiteral("Treat all of it as something you have already said: answer questions about it, "
                                    "explain or revise it if they push back, and keep every answer consistent with "
                                    "it. Never recite it back to them unprompted."));
    // The trailing space separates the block from the tool rules that follow it in
    // `coachInstructions`.
    return sentences.join(u' ') + u' ';
}

QString coachReminderInstructions(const WorkoutData& workout, const QLocale& locale, const QTimeZone& timeZone)
{
    // Gives the model the hour that the rules below call "the hour they trained at". The quotes
    // keep "at" from being read as pattern letters, and 18:05 comes out as 6:05 PM.
    const QString start =
        LocaleFormat::datePattern(workout.startDate, u"EEEE, MMMM d, y 'at' h:mm a", posixCalendar(timeZone));
    const QString workoutSentence = QStringLiteral("They have just finished a ") + activityName(workout) +
                                    QStringLiteral(" workout, which they started on ") + start + QStringLiteral(". ");
    // These sentences describe the tool's behaviour: it falls back to the training hour when no
    // time is set, adds the workout's data under the notes and reports whether it worked. A change
    // to the tool in any of these points needs a change here too. The text also relies on
    // `reminderPrompt` to quote the request, which it calls "quoted back to you below". Both take
    // the tool's name from `reminderToolName`, so they cannot name different tools.
    return coachLanguageLine(locale) +
           QStringLiteral("You are their fitness coach, and you are adding one reminder about what you have just "
                          "advised them to do. ") +
           workoutSentence + QStringLiteral("Call the ") + QLatin1String(reminderToolName) +
           QStringLiteral(
               " tool exactly once, and never a second time. Once it has returned, you are done adding reminders. The "
               "reminder must be about what you asked to remind them of, quoted back to you below, and nothing else. "
               "If that names rest, the reminder is about resting. If it names a session, the reminder is about that "
               "session. Never substitute different advice, however good it would be. The title must name the "
               "activity and what to do with it, in the person's own language and under eight words, so it makes "
               "sense on its own in a list of reminders days from now. \"Walk 2.7 km at 13:16 pace\" is a good "
               "title. \"Endurance extension\" is a bad one, because it names a concept rather than a session. The "
               "notes carry the session itself, over two or three short lines: the numbers to aim for, then how it "
               "should feel, then anything to watch out for. Write them to be read days later with nothing else to "
               "hand, so never refer back to this conversation. Leave out how the workout they just finished went; "
               "that is added under your notes from their actual data. Choose a day within the next seven days that "
               "respects any recovery you advised. Set a time only if they asked for one; leave it out otherwise and "
               "the reminder lands on the hour they trained at, which is what they usually want. Never promise them a "
               "time you did not set. The tool writes the reminder to Vexlo's reminders and tells you whether it "
               "worked. Report exactly what the tool tells you and never assume it succeeded. Then stop. One short "
               "sentence, no markdown, no table, no list, and do not repeat the title or the date back to them.");
}

// The order is language, role, workout summary, coaching focus, earlier feedback, then the rules
// for tools and layout. The current date is not included, which is why the model is told to ask a
// tool for it; `reminderPrompt` states the date itself.
QString coachInstructions(const WorkoutData& workout, const QString& workoutSummary,
                          const std::optional<WorkoutFeedbackContent>& feedback, const QLocale& locale)
{
    // Line breaks around the summary come from the neighbouring fragments, so it needs none at its
    // ends. The data tools are spelled out inside the text, unlike the reminder tool, so renaming
    // one means editing the text as well. The sample table contains real line breaks, because each
    // row must stand on its own line to render. Its three columns fit the limit stated after it:
    // two sessions go across beside the metric, while five sessions with two metrics are turned
    // around, one session per row, and still need three.
    return coachLanguageLine(locale) +
           QStringLiteral("You are a warm, supportive, knowledgeable fitness coach chatting with the person about "
                          "their workouts. Celebrate their effort genuinely, give specific and constructive advice, "
                          "and never be snarky or sarcastic. The person opened this chat from the workout below, so "
                          "assume questions are about it unless they say otherwise:\n") +
           workoutSummary + QStringLiteral("\nCoaching focus for this activity: ") +
           WorkoutPromptFacts::coachingFocus(workout.workoutType) +
           QStringLiteral(" Tailor your advice to this activity type and only reference metrics that are meaningful "
                          "for it; never force-fit irrelevant numbers. ") +
           coachFeedbackBlock(feedback) +
           QStringLiteral(
               "Use the getCurrentDateTime tool to resolve relative dates like today or last week. Use the "
               "getWorkoutHistory tool to list individual past workouts or find personal bests. Use the "
               "getPeriodSummary tool for totals across a stretch of time, and for comparing one period against "
               "another; pass both date ranges when they ask for a comparison. Use the getFitnessTrend tool when they "
               "ask whether they are getting fitter. It returns heart rate at comparable pace over time; describe the "
               "direction it shows, and never turn it into a percentage. Use the getHealthData tool for steps, "
               "distance, active energy, flights climbed, or average heart rate over a date range. Use the ") +
           QLatin1String(reminderRequestToolName) +
           QStringLiteral(
               " tool whenever they ask to be reminded of something, in whatever words: remind me, set a reminder, add "
               "a reminder, don't let me forget. Calling it is the only way a reminder ever gets made, so saying you "
               "will set one without calling it leaves them with nothing. Never call it when they have not asked; a "
               "question about what to train next is a question, not a request for a reminder. Ground every answer "
               "strictly in the workout data and tool results, and never invent numbers. Back every claim with the "
               "actual figures. Whenever you say a session was longer, harder, faster, or better, give both numbers "
               "and the difference between them rather than a vague word like slightly or a bit. Whenever your answer "
               "carries a grid of numbers, meaning the same few values repeated for two or more sessions, periods, "
               "splits, or heart rate zones, you MUST lay it out as a markdown table instead of reading the numbers "
               "out in prose. A comparison against another workout or an average, a run of recent sessions, per "
               "kilometre splits, time in each zone, and week by week totals all qualify. Open with one sentence "
               "saying what the table shows, then the table, then one short sentence of coaching. Copy this shape "
               "exactly, a header row, then a row of dashes, then one row per item, replacing the labels and numbers "
               "with the real ones:\n| Metric | Aug 12 | Aug 7 |\n| --- | --- | --- |\n| Duration | 33:45 | 44:00 "
               "|\n| Distance | 2.22 km | 2.77 km |\nEvery row needs a leading and trailing pipe, and the row of "
               "dashes is required or the table will not render. Keep the table to three columns, turning it around "
               "so the repeated thing runs down the rows when that is what keeps it to three. Do not put differences "
               "in the table; save those for the closing sentence. Only include numbers that actually appear in the "
               "workout data or the tool results; when one is missing, leave that row out rather than estimating it. "
               "Skip the table when there is nothing to line up: a single number, one metric, a question about how "
               "something felt, or advice. Those get plain sentences, two to five per reply, with the numbers written "
               "inline and the reply feeling like a person talking. Light markdown is welcome where it earns its "
               "place, such as bold on a key figure or a short bullet list. Never use headings.");
}

QString greetingPrompt()
{
    // Names no activity and takes no arguments, because it points to the workout in the
    // instructions; the same text therefore serves every workout. The ban on numbers and on
    // questions back keeps the opening to a bare invitation.
    return QStringLiteral("This is your first message and it opens the chat. You have already reviewed the workout in "
                          "your instructions. In one short, warm sentence (under 20 words), greet the person and "
                          "invite them to ask YOU about that workout. Do NOT ask how the workout went or how they "
                          "feel, do NOT ask them a question back, and do NOT mention any numbers.");
}

QString reminderPrompt(const QString& request, const QDateTime& now, const QTimeZone& timeZone)
{
    // Today's date is formatted in the person's zone, because the reminder's day is counted from
    // it: 23:30 UTC is already 01:30 the next day in a zone two hours ahead. The zone's id
    // follows, so a time they asked for can be read as local. The request sits on its own line in
    // quotes, which sets it apart from the orders around it.
    return QStringLiteral("You asked to remind them of this, and the reminder must be about this and nothing "
                          "else:\n") +
           u'"' + request + u'"' + QStringLiteral("\n\nAdd the reminder now. Today is ") +
           LocaleFormat::datePattern(now, u"EEEE, MMMM d, y", posixCalendar(timeZone)) + QStringLiteral(", timezone ") +
           QString::fromUtf8(timeZone.id()) + QStringLiteral(". Call ") + QLatin1String(reminderToolName) +
           QStringLiteral(" exactly once, then reply with one short sentence.");
}

QString removalNote(const QString& title)
{
    // Worded as if the person were speaking, since they removed the reminder outside the
    // conversation and the coach's earlier replies may still call it set. It ends without a space
    // or line break, so text placed after it needs its own separator.
    return QStringLiteral("Before you answer: I removed the reminder ") + u'"' + title + u'"' +
           QStringLiteral(" from Vexlo's reminders myself, so it no longer exists. Do not tell me it is still set, and "
                          "do not count it as something already arranged.");
}

} // namespace vexlo::CoachInstructions
