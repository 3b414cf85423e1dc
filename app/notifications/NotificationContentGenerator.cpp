/*
 * Produces a notification's title and body from an event, either through the language model or
 * from the fixed catalogue. The instructions carry language, tone and length limits, the prompt
 * describes the event with its numbers, and the schema names the two properties expected back. An
 * answer is used only if both properties are text and the language check passes; otherwise the
 * catalogue text takes its place. The caller's completion is dispatched to the GUI thread on
 * either path.
 */
#include "app/notifications/NotificationContentGenerator.h"

#include "app/notifications/NotificationMessageCatalogue.h"
#include "app/notifications/ReplyLanguage.h"
#include "app/settings/Settings.h"
#include "platform/core/MainThread.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace vexlo {
namespace {

/// A number the prompt can show as an integer: truncated, and 0 when it is not finite or out of range.
qint64 wholeNumber(double value)
{
    // Casting a double outside the range of qint64 is undefined behaviour. The bound lies just
    // under the largest qint64, about 9.22e18, so what passes can be cast. The cast drops the
    // fraction: 30.8 gives 30.
    if (!std::isfinite(value) || std::abs(value) >= 9.0e18)
        return 0;
    return static_cast<qint64>(value);
}

// Describes a workout in one line of the prompt. With metric units, 1850 seconds, 5230 metres and
// 312.6 kcal become "30 minutes", "5.2 km" and "313 kcal": minutes are cut off, while distance and
// calories are rounded. A distance or calorie value that isn't finite is shown as 0.
QString workoutLine(const WorkoutData& workout, UnitSystem unitSystem)
{
    const double kilometres = std::isfinite(workout.distance) ? workout.distance / 1000.0 : 0.0;
    QString line = QStringLiteral("Type: ") + workout.workoutType + QStringLiteral(". Duration: ") +
                   QString::number(wholeNumber(workout.duration / 60.0)) + QStringLiteral(" minutes. Distance: ") +
                   QString::asprintf("%.1f", distanceFromKilometers(unitSystem, kilometres)) + u' ' +
                   (unitSystem == UnitSystem::imperial ? QStringLiteral("mi") : QStringLiteral("km")) +
                   QStringLiteral(". Calories: ") +
                   QString::asprintf("%.0f", std::isfinite(workout.activeEngery) ? workout.activeEngery : 0.0) +
                   QStringLiteral(" kcal.");
    // Left out altogether when unknown, so that the model isn't told of a heart rate of 0.
    if (workout.averageHeartRate && std::isfinite(*workout.averageHeartRate))
        line += QStringLiteral(" Heart rate avg: ") + QString::number(wholeNumber(*workout.averageHeartRate)) +
                QStringLiteral(" bpm.");
    return line;
}

} // namespace

QJsonObject generatedNotificationSchema()
{
    // The property names must stay the same as those generatedNotificationFromContent() looks up,
    // or each answer would be dropped for the fallback. The length limits are part of the
    // descriptions the model reads, and notificationInstructions() repeats them.
    return QJsonObject{
        {QStringLiteral("name"), QStringLiteral("GeneratedNotification")},
        {QStringLiteral("properties"),
         QJsonArray{
             QJsonObject{{QStringLiteral("name"), QStringLiteral("title")},
                         {QStringLiteral("type"), QStringLiteral("string")},
                         {QStringLiteral("description"),
                          QStringLiteral("Short notification title with one emoji, max 25 characters")}},
             QJsonObject{
                 {QStringLiteral("name"), QStringLiteral("body")},
                 {QStringLiteral("type"), QStringLiteral("string")},
                 {QStringLiteral("description"),
                  QStringLiteral("Motivational notification body, exactly 1 short sentence, max 70 characters")}},
         }},
    };
}

std::optional<GeneratedNotification> generatedNotificationFromContent(const QJsonObject& content)
{
    // A missing key yields an undefined value, which isn't a string, so one test covers both a
    // missing and a wrongly typed property. An empty string is accepted here.
    const auto title = content.value(QStringLiteral("title"));
    if (!title.isString())
        return std::nullopt;
    const auto body = content.value(QStringLiteral("body"));
    if (!body.isString())
        return std::nullopt;
    return GeneratedNotification{title.toString(), body.toString()};
}

QList<std::pair<QString, QString>> generatedContentProperties(const GeneratedNotification& notification)
{
    return {{QStringLiteral("title"), notification.title}, {QStringLiteral("body"), notification.body}};
}

QString notificationContextPrompt(const NotificationContext& context)
{
    return notificationContextPrompt(context, Settings::unitSystem().read());
}

QString notificationContextPrompt(const NotificationContext& context, UnitSystem unitSystem)
{
    using namespace NotificationContexts;
    // QString::number writes plain digits without group separators, whatever the locale: 12000
    // stays "12000".
    const auto n = [](qint64 v) { return QString::number(v); };
    // The surplus is worked out here: 10500 steps with a goal of 10000 give "Extra steps: 500".
    // The milestone below brings its remaining steps and percentage ready-made.
    if (const auto* g = std::get_if<GoalAchievement>(&context))
        return QStringLiteral("The user just reached their daily step goal.\nSteps today: ") + n(g->steps) +
               QStringLiteral(". Goal: ") + n(g->goal) + QStringLiteral(". Extra steps: ") + n(g->steps - g->goal) +
               QStringLiteral(". Current streak: ") + n(g->streak) + QStringLiteral(" days.");
    if (const auto* m = std::get_if<Milestone>(&context))
        return QStringLiteral("The user is making progress toward their step goal.\nSteps so far: ") + n(m->steps) +
               QStringLiteral(". Goal: ") + n(m->goal) + QStringLiteral(". Remaining: ") + n(m->remaining) +
               QStringLiteral(". Progress: ") + n(m->percent) + QStringLiteral("%.");
    if (const auto* w = std::get_if<WorkoutCompletion>(&context))
        return QStringLiteral("The user just finished a workout.\n") + workoutLine(w->workout, unitSystem);
    if (const auto* r = std::get_if<DailyReminder>(&context))
        return QStringLiteral("Send a ") + slotWord(r->slot) +
               QStringLiteral(" nudge to get moving.\nDaily step goal: ") + n(r->goal) +
               QStringLiteral(". Current streak: ") + n(r->streak) + QStringLiteral(" days.");
    // The one alternative left. std::get throws on any other, so a new kind of context needs its
    // own branch above this line.
    const auto& u = std::get<AppUnlock>(context);
    return QStringLiteral("The user reached their step goal and their locked apps are now unlocked.\nSteps: ") +
           n(u.steps) + QStringLiteral(". Goal: ") + n(u.goal) + u'.';
}

QString notificationInstructions(const QLocale& locale, NotificationHumorLevel level)
{
    const QString identifier = ReplyLanguage::localeIdentifier(locale);
    // The C locale and "any language" name no real language, so the code falls back to "en" for
    // them.
    const bool hasLanguage = locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
    const QString code = hasLanguage ? QLocale::languageToCode(locale.language()) : QStringLiteral("en");
    const QString name = ReplyLanguage::languageDisplayName(identifier);
    // The language rules come first, then the tone for the humour level, then the format. The
    // limits of 25 and 70 characters also stand in the schema and should be changed in both
    // places.
    return ReplyLanguage::localeInstruction(locale) + QStringLiteral("The person's language is ") + code +
           QStringLiteral(". You MUST respond only in ") + name +
           QStringLiteral(". NEVER respond in English unless the person's language is English. Be mindful of ") + name +
           QStringLiteral(" spelling, vocabulary, and cultural context. ") + promptInstructions(level) +
           QStringLiteral(" Include one relevant emoji in the title. Title: max 25 characters. Body: max 70 "
                          "characters, exactly 1 short sentence. Do not use markdown.");
}

GenerationOptions notificationGenerationOptions()
{
    return {};
}

bool isGeneratedNotificationAcceptable(const QString& title, const QString& body, const QLocale& locale)
{
    // Empty parts are skipped so that the joined text has no stray blank: " Go! " with an empty
    // body is checked as "Go!".
    QStringList kept;
    for (const QString& part : {title.trimmed(), body.trimmed()})
        if (!part.isEmpty())
            kept.append(part);
    return ReplyLanguage::textMatchesLanguage(kept.join(u' '), locale);
}

GeneratedNotification NotificationContentGenerator::fallback(const NotificationContext& context)
{
    return defaultContent(context);
}

void NotificationContentGenerator::generate(const NotificationContext& context, const Completion& completion) const
{
    // Read once and captured below, so the answer is checked against the language it was asked
    // for, even if the app's language changes in the meantime.
    const QLocale locale = ReplyLanguage::appLocale();
    // A copy of the shared pointer, also captured by the callback: the model stays alive until it
    // has answered, even if setLanguageModel() replaces it. The callback doesn't capture `this`,
    // so the generator itself may be gone by then.
    auto model = model_;
    if (!model || !model->supportsLocale(locale)) {
        auto texts = fallback(context);
        // Dispatched although the texts are ready, so the completion runs after generate() has
        // returned, as it does with a model.
        MainThread::dispatch([completion, texts] { completion(texts); });
        return;
    }
    const QString name = ReplyLanguage::languageDisplayName(ReplyLanguage::localeIdentifier(locale));
    const QString instructions = notificationInstructions(locale, Settings::notificationHumorLevel().read());
    // The language is named in the prompt as well as in the instructions, ahead of the event
    // description.
    const QString prompt = QStringLiteral("Write the notification in ") + name + QStringLiteral(".\n") +
                           notificationContextPrompt(context);
    model->respond(instructions, prompt, generatedNotificationSchema(), notificationGenerationOptions(),
                   [completion, context, locale, model](std::optional<QJsonObject> content, const QString&) {
                       // Any failure of the model ends in the fixed texts; nothing is reported.
                       const auto generated = content ? generatedNotificationFromContent(*content) : std::nullopt;
                       // The fallback covers three cases: no content, content without two text
                       // properties, and texts that fail the language check. It is built from the
                       // captured context, so the event's numbers are kept.
                       GeneratedNotification texts =
                           generated && isGeneratedNotificationAcceptable(generated->title, generated->body, locale)
                               ? *generated
                               : fallback(context);
                       MainThread::dispatch([completion, texts] { completion(texts); });
                   });
}

} // namespace vexlo
