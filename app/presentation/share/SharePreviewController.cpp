/*
 * Keeps the state that share sheets have in common and passes changes on to the derived
 * controller. Setters store a choice and call its hooks, while stateChanged compares its current
 * image with the last one seen, signals real changes, republishes the card and lets a waiting save
 * go on. Photos from the picker join the same path through useUserPhoto. Cards are published
 * between start and stop; stop withdraws the card and forgets a waiting save.
 */
#include "app/presentation/share/SharePreviewController.h"

#include "app/presentation/share/SharePictureSave.h"

#include "platform/core/Log.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QUuid>

namespace vexlo::presentation {
namespace {

/// Entity identifiers on views and activities exist from this system version.
constexpr int entityIdentifierMajorVersion = 27;

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("SharePreview", source, comment);
}

} // namespace

SharePreviewController::SharePreviewController(const char16_t* logTag, QObject* parent)
    : QObject(parent), logTag_(logTag)
{
    // The picker keeps its photo when a pick is no image, so only a real photo reaches the sheet.
    connect(&picker_, &photos::PhotoPicker::photoChanged, this, [this] { useUserPhoto(picker_.photo()); });
    connect(&picker_, &photos::PhotoPicker::loadingChanged, this, &SharePreviewController::photoLoadingChanged);
    // A pick that gives no photo ends the wait of a save too.
    connect(&picker_, &photos::PhotoPicker::loadingChanged, this, &SharePreviewController::saveWhenReady);
}

void SharePreviewController::setUserActivities(intents::UserActivityCenter* center)
{
    if (center == activity_.center())
        return;
    activity_.setCenter(center);
    Q_EMIT userActivitiesChanged();
}

void SharePreviewController::setServices(ShareServices* services)
{
    if (services == services_)
        return;
    // Held as a QPointer, which turns null when the services are destroyed, so each use tests it
    // first.
    services_ = services;
    Q_EMIT servicesChanged();
}

void SharePreviewController::setAppearance(int appearance)
{
    // Numbers outside the cases, such as 2 or -1, leave the choice as it is.
    const auto value = caseAt(appearance, allAppearances);
    if (!value || *value == appearance_)
        return;
    appearance_ = *value;
    Q_EMIT appearanceChanged();
    // Before start the choice is only stored; the first drawing is left to renderFirstImages.
    if (started_)
        appearanceChosen();
}

void SharePreviewController::setShareMode(int mode)
{
    // The range check relies on `transparent` being the first case and `photo` the last.
    if (mode < int(ShareMode::transparent) || mode > int(ShareMode::photo) || mode == int(shareMode_))
        return;
    // Every mode's picture is kept ready, so a switch renders nothing.
    shareMode_ = ShareMode(mode);
    Q_EMIT shareModeChanged();
    // The preview can change even if both images are null: going from transparent to photo without
    // a user photo turns Progress into Placeholder.
    stateChanged();
}

void SharePreviewController::setMapAspectRatio(int ratio)
{
    const auto value = caseAt(ratio, allMapAspectRatios);
    if (!value || *value == ratio_)
        return;
    ratio_ = *value;
    Q_EMIT mapAspectRatioChanged();
    if (started_)
        aspectRatioChosen();
}

SharePreviewController::Preview SharePreviewController::preview() const
{
    // Tested before the image, so photo mode without a photo asks for one instead of showing
    // progress that would not end.
    if (shareMode_ == ShareMode::photo && !hasUserPhoto())
        return Preview::Placeholder;
    if (!currentImage().isNull())
        return Preview::Image;
    return Preview::Progress;
}

QString SharePreviewController::photoButtonText() const
{
    if (hasUserPhoto())
        //: Change photo button
        return translated("Change Photo", "Change photo button");
    //: Select photo button
    return translated("Select Photo", "Select photo button");
}

void SharePreviewController::start()
{
    if (started_)
        return;
    // Set before the calls below: a render that answers at once goes through stateChanged, which
    // publishes the card only when started.
    started_ = true;
    publishShareCard();
    renderFirstImages();
}

void SharePreviewController::stop()
{
    if (!started_)
        return;
    started_ = false;
    // A save still waiting for its image is dropped, so a later stateChanged can't save it after
    // the sheet has gone.
    pendingSave_.reset();
    activity_.resignCurrent();
    if (services_)
        services_->shareCards().clearCurrent(cardIdentifier());
    stopped();
}

ShareImageRenderer* SharePreviewController::renderer()
{
    if (!renderer_) {
        QQmlEngine* engine = qmlEngine(this);
        // An object that QML did not create may have no engine. Nothing is stored in that case, so
        // the next call tries again.
        if (!engine) {
            Log::line(logTag_, QStringLiteral("The share preview has no view engine to draw its images with"));
            return nullptr;
        }
        renderer_ = std::make_shared<ViewShareImageRenderer>(*engine);
    }
    return renderer_.get();
}

void SharePreviewController::stateChanged()
{
    const QImage image = currentImage();
    // The cache key identifies the image's data, not its look: copies of one image share it, while
    // a fresh render with equal pixels counts as a change.
    if (image.cacheKey() != shownImageKey_) {
        shownImageKey_ = image.cacheKey();
        Q_EMIT currentImageChanged();
        if (started_)
            publishShareCard();
    }
    if (preview() != shownPreview_) {
        shownPreview_ = preview();
        Q_EMIT previewChanged();
    }
    // Runs even when nothing changed, because a render that ended without an image must also
    // release a waiting save.
    saveWhenReady();
}

void SharePreviewController::publishShareCard()
{
    const QImage image = currentImage();
    // A null image makes no card, which withdraws the previous one below.
    const std::optional<ShareCardContext::Card> card = image.isNull() ? std::nullopt : shareCard(image);
    if (!card) {
        if (services_)
            services_->shareCards().clearCurrent(cardIdentifier());
        activity_.resignCurrent();
        return;
    }
    if (services_)
        services_->shareCards().setCurrent(*card);
    else
        Log::line(logTag_, QStringLiteral("The share preview has no share services to publish its card to"));
    activity_.setTitle(card->name);
    // On system 26 the identifier is cleared and the activity carries only its title.
    activity_.setEntityIdentifier(
        SystemVersion::isAtLeast(entityIdentifierMajorVersion) ? std::optional<QString>(card->id) : std::nullopt);
    // Comes last, so the activity already has this card's title and identifier when it becomes
    // current.
    activity_.becomeCurrent();
}

void SharePreviewController::loadSelectedPhoto(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return;
    // The decoded photo comes back through the picker's photoChanged signal, not from this call.
    picker_.loadData(*data);
}

void SharePreviewController::useUserPhoto(const QImage& photo)
{
    if (photo.isNull())
        return;
    // Read before the assignment, since hasUserPhoto looks at userPhoto_. Replacing one photo with
    // another does not signal again.
    const bool had = hasUserPhoto();
    userPhoto_ = photo;
    if (!had)
        Q_EMIT hasUserPhotoChanged();
    // Comes before userPhotoChosen, so in photo mode the placeholder goes away before the new
    // pictures are asked for.
    stateChanged();
    userPhotoChosen();
}

void SharePreviewController::saveCurrentImage(QString savedMessage)
{
    // A second tap while one waits still saves once.
    pendingSave_ = std::move(savedMessage);
    saveWhenReady();
}

void SharePreviewController::saveWhenReady()
{
    if (!pendingSave_ || imageInProgress())
        return;
    // The request is taken out before saving, so a stateChanged or picker signal that arrives
    // meanwhile finds nothing pending and the picture is saved once.
    QString savedMessage = std::move(*pendingSave_);
    pendingSave_.reset();
    // The image can still be null here if none is being drawn; the save then ends in the alert
    // that it couldn't be prepared.
    saveSharePicture(services_ ? services_->photoLibrary() : nullptr, currentImage(), this, std::move(savedMessage),
                     [this](const SharePictureAlert& alert) { showAlert(alert.title, alert.message); });
}

void SharePreviewController::dismissAlert()
{
    if (!alert_)
        return;
    alert_.reset();
    Q_EMIT alertChanged();
}

void SharePreviewController::showAlert(QString title, QString message)
{
    // Replaces an alert still on screen; alerts are not queued.
    alert_ =
        ShareAlert{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), std::move(title), std::move(message)};
    Q_EMIT alertChanged();
}

} // namespace vexlo::presentation
