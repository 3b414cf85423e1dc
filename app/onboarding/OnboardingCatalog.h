#pragma once
// The fixed answers of the onboarding: the steps in order, the primary goals, the pain points with their
// answers, the welcome headlines, the attribution sources, the reviews, and the goal suggested per activity level.
#include "app/workouts/model/ActivityLevel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QRandomGenerator;

#include <optional>

namespace vexlo::onboarding {

/// The flow's steps, in the order they are shown; QML compares them as `OnboardingSteps.SocialProof`.
namespace OnboardingSteps {
Q_NAMESPACE
QML_ELEMENT

enum class Step : quint8 {
    Welcome,
    PrimaryGoal,
    ActivityLevel,
    PainPoints,
    PersonalisedSolution,
    SocialProof,
    HealthKitPrimer,
    ActivitySnapshot,
    Goal,
    Trodboard,
    AppLock,
    NotificationPrimer,
};
Q_ENUM_NS(Step)

} // namespace OnboardingSteps

using Step = OnboardingSteps::Step;
inline constexpr int stepCount = 12;
QString stepName(Step step);
/// The share of the flow done on a step: its position over the last position.
double progress(Step step);

/// One answer of a list: its stored code, emoji, title and second line (localised when read).
struct Answer
{
    QString code;
    QString emoji;
    QString title;
    QString detail;
    QVariantMap toVariant() const;
};

const QList<QString>& primaryGoalCodes();
std::optional<Answer> primaryGoal(const QString& code);

const QList<QString>& painPointCodes();
/// The pain point with its answer (`detail`) and the answer's emoji in `detailEmoji`.
struct PainPoint
{
    Answer answer;
    QString solutionEmoji;
};
std::optional<PainPoint> painPoint(const QString& code);
/// A selection as it is stored: distinct known codes, sorted by plain text comparison.
QStringList storedPainPoints(const QStringList& codes);
/// What the solution screen lists for stored codes: the known ones in stored order, or the three standard ones.
QList<PainPoint> solutionsFor(const QStringList& storedCodes);

/// The goal offered first for a level, and the goals the wheel offers (1000 to 20000 by 500).
qint64 suggestedGoal(ActivityLevel level);
const QList<qint64>& goalRange();

struct Headline
{
    QString title;
    QString title2;
    QString subtitle;
};
QList<Headline> headlineVariants();

struct AttributionSource
{
    QString id;
    QString label;
    QString assetName;
};
QList<AttributionSource> attributionSources();
/// The free text stored for a pick: trimmed, only for "other", none when nothing is left.
std::optional<QString> attributionOtherText(const QString& sourceId, const QString& otherText);

/// The 53 distinct sport and movement emoji the welcome screen's rows draw from.
const QStringList& welcomeEmojis();
/// One row of the welcome screen: `welcomeEmojis` shuffled uniformly with `random`, cut to its first ten.
QStringList welcomeEmojiRow(QRandomGenerator& random);

struct Review
{
    QString title;
    QString body;
    QString author;
    QString countryCode;
};
const QList<Review>& reviews();
/// The flag emoji of a two-letter region code.
QString flagEmoji(const QString& countryCode);

/// The page indicator's window: its width and the row's offset that keeps the current mark centred.
struct IndicatorWindow
{
    double width = 0;
    double offset = 0;
};
IndicatorWindow indicatorWindow(int count, int currentIndex, double dotSize, double capsuleWidth, double spacing,
                                int maxVisible);
/// The scale of a mark `distance` pages from the current one.
double indicatorScale(int distance);

} // namespace vexlo::onboarding
