/*
 * Turns the card on screen or a stored workout into a share entity, and that entity into PNG
 * bytes. An identifier is what links the two steps: it is compared with the current card first,
 * and only then read as a workout UUID and looked up in the repository. Exports answer through a
 * callback holding either bytes or an error, and a stored workout's picture passes through the
 * renderer before it is encoded. Nothing is cached here, so an entity handed out earlier may no
 * longer resolve when it is exported.
 */
#include "app/intents/ShareCards.h"

#include "app/workouts/store/WorkoutRepository.h"
#include "platform/intents/IntentRegistry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>

namespace vexlo::intents {

namespace {
// Shared by the building and the parsing of identifiers, so that the two cannot drift apart.
const QString workoutCardPrefix = QStringLiteral("workout-");
}

QString shareCardErrorText(ShareCardError error)
{
    switch (error) {
    case ShareCardError::cardUnavailable:
        //: Siri error when no share card is on screen
        return QCoreApplication::translate("ShareCardError", "Open a workout's share screen first.");
    case ShareCardError::workoutUnavailable:
        //: Siri error when the workout behind a share request has since been deleted
        return QCoreApplication::translate("ShareCardError", "That workout is no longer in Vexlo.");
    case ShareCardError::renderFailed:
        //: Siri error when rendering the share card image failed
        return QCoreApplication::translate("ShareCardError", "The workout card could not be created.");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

QString workoutCardId(const QUuid& workoutId)
{
    return workoutCardPrefix + workoutId.toString(QUuid::WithoutBraces).toUpper();
}

// Reverses workoutCardId, but takes hex digits of either case although that function writes upper
// case.
std::optional<QUuid> workoutIdFromCardId(const QString& cardId)
{
    if (!cardId.startsWith(workoutCardPrefix))
        return std::nullopt;
    // QUuid::fromString also reads other spellings, such as one in braces, so the pattern admits
    // only the 8-4-4-4-12 form. Being static, it is compiled once.
    static const QRegularExpression canonical(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QString rest = cardId.mid(workoutCardPrefix.size());
    if (!canonical.match(rest).hasMatch())
        return std::nullopt;
    return QUuid::fromString(rest);
}

ShareCardEntity ShareCardEntity::fromCard(const presentation::ShareCardContext::Card& card)
{
    ShareCardEntity entity;
    entity.id = card.id;
    entity.name = card.name;
    entity.date = card.date;
    entity.creationDate = card.creationDate;
    return entity;
}

// The identifier is built from the workout's UUID, so exportPNG can find the workout again from
// the entity alone.
ShareCardEntity ShareCardEntity::fromWorkout(const WorkoutData& workout, const WorkoutCardTexts& texts)
{
    ShareCardEntity entity;
    entity.id = workoutCardId(workout.id);
    // One call fills both fields, in the pair's order: title first, then date.
    std::tie(entity.name, entity.date) = texts.titleAndDate(workout);
    entity.creationDate = workout.startDate;
    return entity;
}

QString ShareCardEntity::suggestedFileName() const
{
    // A time such as "7:05 AM" in the date brings a colon, so the joined text cannot serve as a
    // file name unfiltered.
    return safeFileName(name + u' ' + date, QStringLiteral(".png"));
}

QJsonObject ShareCardEntity::toJson() const
{
    // A missing creation date is written as null, so the set of keys stays the same. A present one
    // is converted to UTC: 07:05 at UTC+1 becomes 06:05 with a trailing "Z".
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("date"), date},
        {QStringLiteral("creationDate"),
         creationDate ? QJsonValue(creationDate->toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("assetType"), assetType},
        {QStringLiteral("isFavorite"), isFavorite},
        {QStringLiteral("isHidden"), isHidden},
        {QStringLiteral("hasSuggestedEdits"), hasSuggestedEdits},
    };
}

QByteArray pngData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may already have written part of the data, so an empty array is returned in
    // place of `bytes`.
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

ShareCards::ShareCards(presentation::ShareCardContext& context, WorkoutRepository& workouts,
                       const WorkoutCardTexts& texts, WorkoutCardRendering& renderer)
    : context_(context), workouts_(workouts), texts_(texts), renderer_(renderer)
{
}

// Identifiers that resolve to nothing are skipped, so the result can be shorter than `ids`; a
// repeated identifier gives a repeated entity.
QList<ShareCardEntity> ShareCards::entities(const QStringList& ids) const
{
    QList<ShareCardEntity> found;
    for (const QString& id : ids) {
        if (context_.current() && context_.current()->id == id) {
            found << ShareCardEntity::fromCard(*context_.current());
            // Without this, a card on screen that belongs to a stored workout would be added
            // twice.
            continue;
        }
        if (const std::optional<QUuid> workoutId = workoutIdFromCardId(id)) {
            if (const std::optional<WorkoutData> workout = workouts_.get(*workoutId))
                found << ShareCardEntity::fromWorkout(*workout, texts_);
        }
    }
    return found;
}

QList<ShareCardEntity> ShareCards::suggestedEntities() const
{
    if (!context_.current())
        return {};
    return {ShareCardEntity::fromCard(*context_.current())};
}

// Only the entity's identifier is used; its other fields do not affect the picture.
void ShareCards::exportPNG(const ShareCardEntity& entity, std::function<void(Export)> done) const
{
    if (context_.current() && context_.current()->id == entity.id) {
        // A card on screen that does not encode falls through to the stored workout's.
        if (QByteArray bytes = pngData(context_.current()->image); !bytes.isEmpty())
            return done(std::move(bytes));
    }
    // Reached when another card or none is on screen, or when the current one gave no bytes. An
    // identifier without a workout UUID then has no other source for a picture.
    const std::optional<QUuid> workoutId = workoutIdFromCardId(entity.id);
    if (!workoutId)
        return done(ShareCardError::cardUnavailable);
    exportWorkoutPNG(*workoutId, std::move(done));
}

void ShareCards::exportWorkoutPNG(const QUuid& workoutId, std::function<void(Export)> done) const
{
    const std::optional<WorkoutData> workout = workouts_.get(workoutId);
    if (!workout)
        return done(ShareCardError::workoutUnavailable);
    // The callback captures `done` but not `this`, so it does not depend on this object still
    // existing when the image arrives.
    renderer_.render(*workout, [done = std::move(done)](const QImage& image) {
        QByteArray bytes = pngData(image);
        // Empty bytes stand for both a null image and a failed encoding, so both are answered as
        // renderFailed.
        if (bytes.isEmpty())
            return done(ShareCardError::renderFailed);
        done(std::move(bytes));
    });
}

} // namespace vexlo::intents
