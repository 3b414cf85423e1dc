#pragma once
// The short questions under the coach chat and the judgement whether to offer the coach's advice as a reminder.
// Both ask the on-device model in a session of their own, with no tools, and give nothing usable on any failure.

#include "app/coach/chat/ChatMessage.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "platform/lm/GenerationSchema.h"
#include "platform/lm/LanguageModel.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace vexlo::lm {
class ModelKeyStore;
}

namespace vexlo::WorkoutChatSuggestions {

enum class Angle { performance, comparison, effort, technique, recovery, nextSession };
inline constexpr std::array<Angle, 6> allAngles{Angle::performance, Angle::comparison, Angle::effort,
                                                Angle::technique,   Angle::recovery,   Angle::nextSession};
/// The angle at a position of the rotation (any integer, negative ones too).
Angle angleAt(qint64 index);
/// The theme sentence a follow-up set is focused on.
QString angleFocus(Angle angle);

struct StarterRequest
{
    lm::LanguageModel model; ///< the on-device model
    QLocale locale;
    WorkoutData workout;
    std::optional<qint64> stepCount;
    std::map<int, double> timeInZones;
    QList<WorkoutSplitStat> splits;
    WorkoutPromptFacts::UnitSettings units;
    QList<ChatMessage> messages;
    QStringList alreadyAsked;
    Angle angle = Angle::performance;
};

/// What the model must generate: {"starters": [texts]}, at most four.
lm::GenerationSchema startersSchema();
QString starterInstructions(const StarterRequest& request);
QString starterPrompt(const StarterRequest& request);
/// The last six messages with text, "Me: ..." and "Coach: ..." lines; empty when none of them is the person's.
QString recentConversation(const QList<ChatMessage>& messages);
/// Lower-cased words joined by one blank: "How was MY pace?" and "how was my pace" share one key.
QString questionKey(const QString& text);
/// Trimmed, without empty or repeated (also already asked) questions; nothing when none is left or the set is not
/// in the locale's language; at most four.
std::optional<QStringList> cleanStarters(const QStringList& generated, const QStringList& alreadyAsked,
                                         const QLocale& locale);
/// Three or four starter questions, or nothing. `done` runs once, later, on the GUI thread, unless `context`
/// is destroyed first.
void generateStarters(lm::ModelKeyStore& keys, const StarterRequest& request, QObject* context,
                      std::function<void(std::optional<QStringList>)> done);
/// Fixed starter questions (translation keys in the "WorkoutChatSuggestions" context), at most four.
QStringList fallbackStarters(const WorkoutData& workout, const std::map<int, double>& timeInZones);
/// The translator comment of a fallback question.
const char* fallbackStarterComment(const QString& key);

struct JudgementRequest
{
    lm::LanguageModel model; ///< the on-device model
    QLocale locale;
    QList<ChatMessage> messages;
    QString activityName;
};

struct NextSessionOffer
{
    bool recommendsNextSession = false;
    std::optional<QString> label;

    bool operator==(const NextSessionOffer&) const = default;
};

lm::GenerationSchema judgementSchema();
/// The person's last message and the coach's reply after it; nothing when either is missing or empty.
std::optional<std::pair<QString, QString>> lastExchange(const QList<ChatMessage>& messages);
QString judgementInstructions(const JudgementRequest& request);
QString judgementPrompt(const QString& activityName, const QString& asked, const QString& replied);
/// The label as the pill may show it: trimmed, 1 to 40 characters, in the locale's language.
std::optional<QString> acceptedLabel(const QString& label, const QLocale& locale);
/// Whether to offer the last reply as a reminder, and the pill's words. `done` as for `generateStarters`.
void judgeNextSession(lm::ModelKeyStore& keys, const JudgementRequest& request, QObject* context,
                      std::function<void(NextSessionOffer)> done);

} // namespace vexlo::WorkoutChatSuggestions
