#pragma once
// The share cards the intents hand out: the card on screen, or any stored workout's card drawn on demand, as an
// entity with fixed photo properties whose transfer is the card as PNG.
#include "app/intents/AppIntentServices.h"
#include "app/presentation/share/ShareCardContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace vexlo {
class WorkoutRepository;
}

namespace vexlo::intents {

enum class ShareCardError { cardUnavailable, workoutUnavailable, renderFailed };
/// The error's text in the user's language.
QString shareCardErrorText(ShareCardError error);

struct ShareCardEntity
{
    QString id;
    QString name;
    QString date;
    std::optional<QDateTime> creationDate;
    QString assetType = QStringLiteral("photo");
    bool isFavorite = false;
    bool isHidden = false;
    bool hasSuggestedEdits = false;

    static ShareCardEntity fromCard(const presentation::ShareCardContext::Card& card);
    static ShareCardEntity fromWorkout(const WorkoutData& workout, const class WorkoutCardTexts& texts);

    /// The name, a space and the date, split at "/", "\" and ":" and joined with "-", with ".png"; control
    /// characters are dropped and the length is bounded, so that the name is safe to save under.
    QString suggestedFileName() const;
    QJsonObject toJson() const;

    bool operator==(const ShareCardEntity&) const = default;
};

/// "workout-" and the UUID in upper case.
QString workoutCardId(const QUuid& workoutId);
/// The workout of a workout card's identifier; none for any other text.
std::optional<QUuid> workoutIdFromCardId(const QString& cardId);

/// The card title and date of a workout, as its share screen shows them.
class WorkoutCardTexts
{
public:
    virtual ~WorkoutCardTexts() = default;
    /// The title ("Outdoor Walk") and the date line ("Sunday, March 2, 2025 at 7:05 AM").
    virtual std::pair<QString, QString> titleAndDate(const WorkoutData& workout) const = 0;
};

class ShareCards
{
public:
    using Export = std::variant<QByteArray, ShareCardError>;

    ShareCards(presentation::ShareCardContext& context, WorkoutRepository& workouts, const WorkoutCardTexts& texts,
               WorkoutCardRendering& renderer);

    /// The entities of `ids` in order: the card on screen by its identifier, else a stored workout's card.
    QList<ShareCardEntity> entities(const QStringList& ids) const;
    /// The card on screen, or none.
    QList<ShareCardEntity> suggestedEntities() const;
    /// The entity's card as PNG: the one on screen when it is that card, else the workout's drawn afresh.
    void exportPNG(const ShareCardEntity& entity, std::function<void(Export)> done) const;
    /// A stored workout's card drawn afresh, as PNG (a workout entity's picture).
    void exportWorkoutPNG(const QUuid& workoutId, std::function<void(Export)> done) const;

    const presentation::ShareCardContext& context() const { return context_; }

private:
    presentation::ShareCardContext& context_;
    WorkoutRepository& workouts_;
    const WorkoutCardTexts& texts_;
    WorkoutCardRendering& renderer_;
};

/// The image as PNG bytes; empty when it does not encode.
QByteArray pngData(const QImage& image);

} // namespace vexlo::intents
