/*
 * Builds the prompts, schemas and answer filters for two model requests, plus a fixed set of
 * questions that needs no model. generateStarters and judgeNextSession take the same path:
 * canServe first, then a session carrying the instructions, then respond with prompt and schema,
 * and last a callback that filters the JSON. Starters pass through cleanStarters and labels
 * through acceptedLabel, so raw model text does not reach `done`. Nothing is kept between calls,
 * so the caller passes the messages and the questions already asked each time.
 */
#include "app/coach/chat/WorkoutChatSuggestions.h"

#include "app/foundation/GraphemeText.h"
#include "app/notifications/ReplyLanguage.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/lm/LanguageModelSession.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>

namespace vexlo::WorkoutChatSuggestions {
namespace {

// The schema, cleanStarters and fallbackStarters all apply this limit, so neither the model's
// questions nor the fixed ones go beyond four.
constexpr qsizetype maximumStarters = 4;
constexpr qsizetype recentMessageCount = 6;
// This length and the label limit are measured through GraphemeText, not QString::size(), which
// counts UTF-16 units and would charge an emoji two or more.
constexpr qsizetype replyExcerptLength = 600;
constexpr qsizetype maximumLabelLength = 40;

QString languageCode(const QLocale& locale)
{
    // The C locale and AnyLanguage name no human language, so the prompt falls back to English
    // instead of carrying a code the model could not follow.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(locale.language());
}

QString languageName(const QLocale& locale)
{
    return ReplyLanguage::languageDisplayName(ReplyLanguage::localeIdentifier(locale));
}

// Both request functions ask this before they create a session; if either condition fails they
// give their empty answer without running the model.
bool canServe(const lm::LanguageModel& model, const QLocale& locale)
{
    return model.availability().isAvailable() && model.supportsLocale(locale);
}

// Delivers an answer that is already known through the event loop, so `done` does not run before
// the requesting function has returned, just as with a real model answer. The queued call belongs
// to `context` and is dropped if that is destroyed first. Callers name T themselves, because
// std::nullopt alone would not match the std::function's argument type.
template <typename T> void answerLater(QObject* context, std::function<void(T)> done, T value)
{
    QMetaObject::invokeMethod(
        context, [done = std::move(done), value = std::move(value)] { done(value); }, Qt::QueuedConnection);
}

// QT_TRANSLATE_NOOP3 expands to a braced pair of text and comment, which is why these two fields
// must stay in this order. The macro also marks the text for translation without translating it,
// so `source` remains the English key.
struct FallbackQuestion
{
    const char* source;
    const char* comment;
};

// clang-format off
constexpr FallbackQuestion howDidIDo = QT_TRANSLATE_NOOP3("WorkoutChatSuggestions", "How did I do?", "Suggested question in the workout chat, asking how the workout went");
constexpr FallbackQuestion compare = QT_TRANSLATE_NOOP3("WorkoutChatSuggestions", "Compare this to last week", "Suggested question in the workout chat, comparing with last week");
constexpr FallbackQuestion pace = QT_TRANSLATE_NOOP3("WorkoutChatSuggestions", "How was my pace?", "Suggested question in the workout chat about pace");
constexpr FallbackQuestion zones = QT_TRANSLATE_NOOP3("WorkoutChatSuggestions", "How were my heart rate zones?", "Suggested question in the workout chat about heart rate zones");
constexpr FallbackQuestion improve = QT_TRANSLATE_NOOP3("WorkoutChatSuggestions", "What should I improve?", "Suggested question in the workout chat asking for advice");
// clang-format on
constexpr std::array<FallbackQuestion, 5> fallbackQuestions{howDidIDo, compare, pace, zones, improve};

bool hasPaceQuestion(const WorkoutData& workout)
{
    const WorkoutType type = workoutTypeOrOther(workout.workoutType);
    const bool paced = type == WorkoutType::walking || type == WorkoutType::running || type == WorkoutType::cycling ||
                       type == WorkoutType::swimming || type == WorkoutType::hiking || type == WorkoutType::soccer;
    // averagePace is optional, so its presence is tested before it is read, and a pace of zero
    // counts as no pace.
    return paced && workout.workoutType != QLatin1String("Hiking") && workout.averagePace && *workout.averagePace > 0;
}

lm::GenerationOptions starterOptions()
{
    lm::GenerationOptions options;
    // A fairly high temperature gives more varied wording from run to run, which suits questions;
    // the judgement request passes default options instead.
    options.temperature = 0.9;
    return options;
}

} // namespace

// The % operator keeps the sign of its left side, so one modulo is not enough for negative
// positions. With six angles, index -1 gives -1, then 5 after adding the size, which is
// nextSession; index 8 gives 2, then 8, then 2 again, which is effort.
Angle angleAt(qint64 index)
{
    const qint64 size = qint64(allAngles.size());
    return allAngles[size_t(((index % size) + size) % size)];
}

// Each text is a phrase without a capital or full stop, because starterPrompt puts it after "Focus
// this whole set on " and adds the stop itself.
QString angleFocus(Angle angle)
{
    switch (angle) {
    case Angle::performance:
        return QStringLiteral("how this session went overall and what stood out about it");
    case Angle::comparison:
        return QStringLiteral("how this session compares to their past workouts, recent trends, or personal bests");
    case Angle::effort:
        return QStringLiteral("effort and intensity, such as heart rate, zones, and how hard this felt");
    case Angle::technique:
        return QStringLiteral("technique, form, and pacing strategy for this kind of activity");
    case Angle::recovery:
        return QStringLiteral("recovering from this session, including rest, soreness, fueling, and sleep");
    case Angle::nextSession:
        return QStringLiteral("what to train next and how to build on this session");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new Angle has no text here.
    return {};
}

// The property name "starters" must stay the same as the one the callback in generateStarters
// looks up; a mismatch would read as an empty list and so as no answer.
lm::GenerationSchema startersSchema()
{
    using S = lm::GenerationSchema;
    return S::object(
        QStringLiteral("GeneratedChatStarters"),
        {{QStringLiteral("starters"),
          S::array(S::string(),
                   QStringLiteral("3 or 4 very short tappable questions (max ~6 words each), all different from each "
                                  "other, that the person might ask their coach after THIS workout"),
                   std::nullopt, int(maximumStarters))}});
}

// The workout facts are placed here, in the session's instructions, not in the prompt. The
// "workout summary below" in this text and the "workout summary above" in starterPrompt both mean
// this block, so moving it would break one of the two references.
QString starterInstructions(const StarterRequest& request)
{
    const QString language = languageName(request.locale);
    return ReplyLanguage::localeInstruction(request.locale) + QStringLiteral("The person's language is ") +
           languageCode(request.locale) + QStringLiteral(". You MUST write only in ") + language +
           QStringLiteral(". NEVER write in English unless the person's language is English. Be mindful of ") +
           language +
           QStringLiteral(
               " spelling, vocabulary, and cultural context. You generate short starter questions the person can tap "
               "to ask their fitness coach about a workout they just finished. Each question is phrased from the "
               "person's point of view, as if they are asking the coach (for example \"How was my pace?\"). Keep "
               "each question under about six words, natural and conversational, with no numbers, no abbreviations, "
               "and no markdown. Spell terms out fully (write \"heart rate zones\", never \"Z4\"). When a question "
               "refers to workout data, refer only to metrics that appear in the workout summary below, never to data "
               "that is not present. Questions about training advice, technique, recovery, or what to do next do not "
               "need to name a metric at all:\n") +
           WorkoutPromptFacts::facts(request.workout, request.stepCount, request.timeInZones, request.splits,
                                     request.units) +
           QStringLiteral("\nCoaching focus for this activity: ") +
           WorkoutPromptFacts::coachingFocus(request.workout.workoutType) +
           QStringLiteral(" Tailor the questions to this activity type and only ask about metrics that are meaningful "
                          "for it; never force-fit irrelevant numbers.");
}

QString recentConversation(const QList<ChatMessage>& messages)
{
    // The window is cut before blank messages are dropped, so a blank one still takes up one of
    // the six places. With eight messages the loop starts at index 2; with four the subtraction
    // gives -2 and max lifts it to 0.
    const qsizetype first = std::max<qsizetype>(0, messages.size() - recentMessageCount);
    QList<ChatMessage> kept;
    for (qsizetype i = first; i < messages.size(); ++i) {
        if (!messages.at(i).text.trimmed().isEmpty())
            kept.append(messages.at(i));
    }
    // Coach messages alone do not count as a conversation. The empty result makes starterPrompt
    // ask for opening questions instead of follow-ups.
    if (std::ranges::none_of(kept, [](const ChatMessage& m) { return m.role == ChatMessage::Role::user; }))
        return {};
    QStringList lines;
    for (const auto& message : kept)
        lines.append((message.role == ChatMessage::Role::user ? QStringLiteral("Me") : QStringLiteral("Coach")) +
                     QStringLiteral(": ") + message.text);
    return lines.join(u'\n');
}

// Whether recentConversation returns text decides the kind of set. The request's angle is used
// only for follow-ups; opening questions rest on the workout summary alone.
QString starterPrompt(const StarterRequest& request)
{
    const QString language = languageName(request.locale);
    const QString conversation = recentConversation(request.messages);
    QString prompt;
    if (!conversation.isEmpty())
        prompt = QStringLiteral("Recent conversation:\n") + conversation +
                 QStringLiteral("\nWrite 3 or 4 short "
                                "follow-up questions in ") +
                 language + QStringLiteral(" that the person might tap to ask next. Focus this whole set on ") +
                 angleFocus(request.angle) +
                 QStringLiteral(". Take the conversation somewhere new: do not re-ask what the coach has already "
                                "covered above, and make the questions clearly different from each other. Phrase every "
                                "question in the first person, from the person's own point of view (use \"my\" and "
                                "\"I\", for example \"How was my pace?\"). Never use the coach's point of view "
                                "(\"your\"/\"you\").");
    else
        prompt = QStringLiteral("Write 3 or 4 short starter questions in ") + language +
                 QStringLiteral(", grounded only in the workout summary above.");
    // Added to both kinds of prompt. It is only a request to the model, so cleanStarters compares
    // the result with the same list again.
    if (!request.alreadyAsked.isEmpty())
        prompt += QStringLiteral("\nThe person has already asked these; do not suggest them again: ") +
                  request.alreadyAsked.join(QStringLiteral("; ")) + u'.';
    return prompt;
}

// Everything that is not a letter or digit ends a word, so punctuation and runs of blanks make no
// difference: "What's next?" becomes "what s next". Text without any letter or digit gives an
// empty key, which cleanStarters treats as no question.
QString questionKey(const QString& text)
{
    QStringList words;
    QString word;
    // Going through UCS-4 keeps a character outside the basic plane whole; as two UTF-16 halves it
    // would not be recognised as a letter.
    for (const char32_t c : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c)) {
            word += QString::fromUcs4(&c, 1);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // A text that ends in a letter or digit has no separator after its last word, so that word is
    // still waiting here.
    if (!word.isEmpty())
        words.append(word);
    return words.join(u' ');
}

std::optional<QStringList> cleanStarters(const QStringList& generated, const QStringList& alreadyAsked,
                                         const QLocale& locale)
{
    // Starts with the questions already asked and then grows with each one kept, so a single
    // lookup catches both kinds of repeat. Of two starters with the same key the first one stays,
    // in its own spelling.
    QSet<QString> keys;
    for (const auto& asked : alreadyAsked)
        keys.insert(questionKey(asked));
    QStringList kept;
    for (const auto& starter : generated) {
        const QString trimmed = starter.trimmed();
        const QString key = questionKey(trimmed);
        if (key.isEmpty() || keys.contains(key))
            continue;
        keys.insert(key);
        kept.append(trimmed);
    }
    if (kept.isEmpty())
        return std::nullopt;
    // The whole set goes when it is not in the person's language: a mixed row reads worse than the fixed one.
    if (!ReplyLanguage::textMatchesLanguage(kept.join(u' '), locale))
        return std::nullopt;
    // The cut comes last, so repeats and empty texts do not use up places, and the language check
    // has seen the kept questions as a whole.
    return kept.mid(0, maximumStarters);
}

// Every path that gives no usable set ends in std::nullopt: a model that cannot serve, a failed
// response, or a list from which cleanStarters keeps nothing. fallbackStarters offers questions
// that need none of these steps.
void generateStarters(lm::ModelKeyStore& keys, const StarterRequest& request, QObject* context,
                      std::function<void(std::optional<QStringList>)> done)
{
    if (!canServe(request.model, request.locale))
        return answerLater<std::optional<QStringList>>(context, std::move(done), std::nullopt);
    auto* session = new lm::LanguageModelSession(keys, request.model, starterInstructions(request), {}, {}, context);
    // The callback takes copies of the asked questions and the locale, since `request` is a
    // reference that may be gone when the model answers.
    session->respond(starterPrompt(request), startersSchema(), starterOptions(),
                     [session, done = std::move(done), alreadyAsked = request.alreadyAsked,
                      locale = request.locale](lm::Result<QJsonObject> result) {
                         // Deletion waits for the event loop because this callback was handed to
                         // the session itself, which may still be running when it is called. It
                         // stands before the early return so that a failure frees the session too.
                         session->deleteLater();
                         // get_if gives null when the result holds something other than the JSON
                         // object, and that is treated as a failed generation.
                         const auto* content = std::get_if<QJsonObject>(&result);
                         if (!content)
                             return done(std::nullopt);
                         QStringList generated;
                         // A missing or non-array property turns into an empty array, and items
                         // that are not text are skipped, so a malformed answer shrinks the list
                         // instead of failing here.
                         for (const auto& value : content->value(QStringLiteral("starters")).toArray()) {
                             if (value.isString())
                                 generated.append(value.toString());
                         }
                         done(cleanStarters(generated, alreadyAsked, locale));
                     });
}

// Always returns three or four questions. With neither pace nor zones the advice question makes
// three; with one of them it makes four; with both there are already four and it is left out.
QStringList fallbackStarters(const WorkoutData& workout, const std::map<int, double>& timeInZones)
{
    QStringList questions{QLatin1String(howDidIDo.source), QLatin1String(compare.source)};
    if (hasPaceQuestion(workout))
        questions.append(QLatin1String(pace.source));
    if (!timeInZones.empty())
        questions.append(QLatin1String(zones.source));
    if (questions.size() <= 3)
        questions.append(QLatin1String(improve.source));
    return questions.mid(0, maximumStarters);
}

// Qt looks a translation up by its text together with this comment, so a caller translating a
// fallback key needs both. Null means the key is not one of the fixed questions. The pointer
// refers to a string literal and must not be freed.
const char* fallbackStarterComment(const QString& key)
{
    for (const auto& question : fallbackQuestions) {
        if (key == QLatin1String(question.source))
            return question.comment;
    }
    return nullptr;
}

// The two property names are read back by the callback in judgeNextSession and have to change
// together with it. The limit of five words is only wording for the model; acceptedLabel enforces
// the length.
lm::GenerationSchema judgementSchema()
{
    using S = lm::GenerationSchema;
    return S::object(
        QStringLiteral("NextSessionJudgement"),
        {{QStringLiteral("recommendsNextSession"),
          S::boolean(QStringLiteral("true if the person asked what to do next, what to train next, or how to improve, "
                                    "and the coach answered with something specific to do"))},
         {QStringLiteral("reminderLabel"),
          S::string(QStringLiteral(
              "A short label, under five words, for a button that adds the coach's advice to the person's reminders. "
              "Written from the person's point of view in their own language, as one grammatical sentence that reads "
              "naturally out loud, for example \"Remind me to walk 2.7 km\" or \"Remind me to take rest days\". Name "
              "the activity only if it is the same activity as the workout being discussed, never a different one; "
              "when the advice will not fit cleanly into a few words say \"Remind me to do this\""))}});
}

// Walks back to the person's newest message, then forward to the first coach reply after it. Only
// that newest message counts: when it has no reply yet, the result is nothing, even if an earlier
// question was answered.
std::optional<std::pair<QString, QString>> lastExchange(const QList<ChatMessage>& messages)
{
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages.at(i).role != ChatMessage::Role::user)
            continue;
        QString replied;
        for (qsizetype j = i + 1; j < messages.size(); ++j) {
            if (messages.at(j).role == ChatMessage::Role::assistant) {
                replied = messages.at(j).text;
                break;
            }
        }
        const QString& asked = messages.at(i).text;
        // Only truly empty text is refused here; a message made of blanks still passes, as nothing
        // is trimmed.
        if (asked.isEmpty() || replied.isEmpty())
            return std::nullopt;
        return std::pair{asked, replied};
    }
    return std::nullopt;
}

// The activity name comes in its stand-alone form, such as "Running", while a label may need it in
// the middle of a sentence, hence the request to adapt its capitals to the language.
QString judgementInstructions(const JudgementRequest& request)
{
    const QString language = languageName(request.locale);
    return ReplyLanguage::localeInstruction(request.locale) +
           QStringLiteral("You judge one exchange between a person and their fitness coach. The workout they are "
                          "discussing is a ") +
           request.activityName +
           QStringLiteral(". If your label names an activity it must be that one, and you must never name a different "
                          "activity. It is written here as it appears on its own, so capitalise it however ") +
           language +
           QStringLiteral(" capitalises a word in that position in a sentence, rather than copying it exactly. Write "
                          "the label in ") +
           language + QStringLiteral(" and nothing else. Do not explain your judgement.");
}

// Only the coach's reply is shortened, to its first 600 characters, so advice that comes later in
// a long reply is not seen by the judgement. The person's message goes in whole.
QString judgementPrompt(const QString& activityName, const QString& asked, const QString& replied)
{
    return QStringLiteral("The workout is a ") + activityName + QStringLiteral(".\nThe person asked: \"") + asked +
           QStringLiteral("\"\nThe coach replied: \"") + GraphemeText::prefix(replied, replyExcerptLength) +
           QStringLiteral(
               "\"\n\nFirst: did the person ask what to do next, what to train next, or how to improve, AND did the "
               "coach answer with something specific to do?\n\nSecond, and independently of the first: read the "
               "person's message again, on its own. Did they ask you to remind them, in those words? Only the words "
               "they actually wrote count. Answering yes to the first question is not a reason to answer yes to this "
               "one.\n\nThen write the button label, naming the ") +
           activityName + QStringLiteral(" rather than any other activity.");
}

// A label that is too long is refused, not shortened, since a cut sentence would no longer read
// naturally. Exactly 40 characters still pass, and blanks at either end are not counted.
std::optional<QString> acceptedLabel(const QString& label, const QLocale& locale)
{
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty() || GraphemeText::count(trimmed) > maximumLabelLength ||
        !ReplyLanguage::textMatchesLanguage(trimmed, locale))
        return std::nullopt;
    return trimmed;
}

// A default NextSessionOffer, with no recommendation and no label, stands for every failure, so
// the caller cannot tell a failed request from a judgement that came out negative without a label.
void judgeNextSession(lm::ModelKeyStore& keys, const JudgementRequest& request, QObject* context,
                      std::function<void(NextSessionOffer)> done)
{
    const auto exchange = lastExchange(request.messages);
    // The exchange is dereferenced further down without another test, so this return has to come
    // before the session is made.
    if (!canServe(request.model, request.locale) || !exchange)
        return answerLater<NextSessionOffer>(context, std::move(done), NextSessionOffer{});
    auto* session = new lm::LanguageModelSession(keys, request.model, judgementInstructions(request), {}, {}, context);
    session->respond(judgementPrompt(request.activityName, exchange->first, exchange->second), judgementSchema(), {},
                     [session, done = std::move(done), locale = request.locale](lm::Result<QJsonObject> result) {
                         session->deleteLater();
                         const auto* content = std::get_if<QJsonObject>(&result);
                         if (!content)
                             return done(NextSessionOffer{});
                         NextSessionOffer offer;
                         // A missing or wrongly typed property reads as false here and as empty
                         // text for the label, which acceptedLabel refuses. The two fields are
                         // independent: a recommendation can arrive without a usable label, and a
                         // label without a recommendation.
                         offer.recommendsNextSession = content->value(QStringLiteral("recommendsNextSession")).toBool();
                         offer.label =
                             acceptedLabel(content->value(QStringLiteral("reminderLabel")).toString(), locale);
                         done(offer);
                     });
}

} // namespace vexlo::WorkoutChatSuggestions
