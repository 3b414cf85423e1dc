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
    : QObject(parent), m_logTag(logTag)
{
    // The picker keeps its photo when a pick is no image, so only a real photo reaches the sheet.
    connect(&m_picker, &photos::PhotoPicker::photoChanged, this, [this] { useUserPhoto(m_picker.photo()); });
    connect(&m_picker, &photos::PhotoPicker::loadingChanged, this, &SharePreviewController::photoLoadingChanged);
}

void SharePreviewController::setUserActivities(intents::UserActivityCenter* center)
{
    if (center == m_activity.center())
        return;
    m_activity.setCenter(center);
    Q_EMIT userActivitiesChanged();
}

void SharePreviewController::setServices(ShareServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void SharePreviewController::setAppearance(int appearance)
{
    const auto value = caseAt(appearance, allAppearances);
    if (!value || *value == m_appearance)
        return;
    m_appearance = *value;
    Q_EMIT appearanceChanged();
    if (m_started)
        appearanceChosen();
}

void SharePreviewController::setShareMode(int mode)
{
    if (mode < int(ShareMode::transparent) || mode > int(ShareMode::photo) || mode == int(m_shareMode))
        return;
    // Every mode's picture is kept ready, so a switch renders nothing.
    m_shareMode = ShareMode(mode);
    Q_EMIT shareModeChanged();
    stateChanged();
}

void SharePreviewController::setMapAspectRatio(int ratio)
{
    const auto value = caseAt(ratio, allMapAspectRatios);
    if (!value || *value == m_ratio)
        return;
    m_ratio = *value;
    Q_EMIT mapAspectRatioChanged();
    if (m_started)
        aspectRatioChosen();
}

SharePreviewController::Preview SharePreviewController::preview() const
{
    if (m_shareMode == ShareMode::photo && !hasUserPhoto())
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
    if (m_started)
        return;
    m_started = true;
    publishShareCard();
    renderFirstImages();
}

void SharePreviewController::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_activity.resignCurrent();
    if (m_services)
        m_services->shareCards().clearCurrent(cardIdentifier());
    stopped();
}

ShareImageRenderer* SharePreviewController::renderer()
{
    if (!m_renderer) {
        QQmlEngine* engine = qmlEngine(this);
        if (!engine) {
            Log::line(m_logTag, QStringLiteral("The share preview has no view engine to draw its images with"));
            return nullptr;
        }
        m_renderer = std::make_shared<ViewShareImageRenderer>(*engine);
    }
    return m_renderer.get();
}

void SharePreviewController::stateChanged()
{
    const QImage image = currentImage();
    if (image.cacheKey() != m_shownImageKey) {
        m_shownImageKey = image.cacheKey();
        Q_EMIT currentImageChanged();
        if (m_started)
            publishShareCard();
    }
    if (preview() != m_shownPreview) {
        m_shownPreview = preview();
        Q_EMIT previewChanged();
    }
}

void SharePreviewController::publishShareCard()
{
    const QImage image = currentImage();
    const std::optional<ShareCardContext::Card> card = image.isNull() ? std::nullopt : shareCard(image);
    if (!card) {
        if (m_services)
            m_services->shareCards().clearCurrent(cardIdentifier());
        m_activity.resignCurrent();
        return;
    }
    if (m_services)
        m_services->shareCards().setCurrent(*card);
    else
        Log::line(m_logTag, QStringLiteral("The share preview has no share services to publish its card to"));
    m_activity.setTitle(card->name);
    m_activity.setEntityIdentifier(
        SystemVersion::isAtLeast(entityIdentifierMajorVersion) ? std::optional<QString>(card->id) : std::nullopt);
    m_activity.becomeCurrent();
}

void SharePreviewController::loadSelectedPhoto(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return;
    m_picker.loadData(*data);
}

void SharePreviewController::useUserPhoto(const QImage& photo)
{
    if (photo.isNull())
        return;
    const bool had = hasUserPhoto();
    m_userPhoto = photo;
    if (!had)
        Q_EMIT hasUserPhotoChanged();
    stateChanged();
    userPhotoChosen();
}

void SharePreviewController::saveCurrentImage(QString savedMessage)
{
    saveSharePicture(m_services ? m_services->photoLibrary() : nullptr, currentImage(), this, std::move(savedMessage),
                     [this](const SharePictureAlert& alert) { showAlert(alert.title, alert.message); });
}

void SharePreviewController::dismissAlert()
{
    if (!m_alert)
        return;
    m_alert.reset();
    Q_EMIT alertChanged();
}

void SharePreviewController::showAlert(QString title, QString message)
{
    m_alert =
        ShareAlert{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), std::move(title), std::move(message)};
    Q_EMIT alertChanged();
}

} // namespace vexlo::presentation
