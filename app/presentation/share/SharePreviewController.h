#pragma once
// What every share preview sheet does the same way: the user's choices of look, mode and ratio, the user's photo
// picked and decoded, the preview area's state, the share card and the user activity published while the image is
// on screen, saving that image to the photo library and the one alert that reports every outcome. A sheet's own
// controller adds its inputs and draws its export views.
#include "app/presentation/share/ShareCardContext.h"
#include "app/presentation/share/ShareImageRendering.h"
#include "app/presentation/share/ShareOptions.h"
#include "app/presentation/share/ShareServices.h"
#include "platform/intents/UserActivity.h"
#include "platform/photos/PhotoPicker.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vexlo::presentation {

class SharePreviewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A share sheet makes a controller of its own kind")
    /// Where the screen advertises what it shows: the Vexlo.UI singleton `UserActivities`.
    Q_PROPERTY(vexlo::intents::UserActivityCenter* userActivities READ userActivities WRITE setUserActivities NOTIFY
                   userActivitiesChanged REQUIRED)
    /// The photo library, the share card on screen and the toasts: the Vexlo.Presentation singleton `ShareServices`.
    Q_PROPERTY(
        vexlo::presentation::ShareServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

    // The user's choices (ShareOptions' cases).
    Q_PROPERTY(int appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(int shareMode READ shareMode WRITE setShareMode NOTIFY shareModeChanged)
    Q_PROPERTY(int mapAspectRatio READ mapAspectRatio WRITE setMapAspectRatio NOTIFY mapAspectRatioChanged)

    /// The image of the chosen mode (a QImage); null while it renders or while what it needs is missing.
    // QVariant: QML has no image type; it passes the QImage on as it is.
    Q_PROPERTY(QVariant currentImage READ currentImageValue NOTIFY currentImageChanged)
    Q_PROPERTY(Preview preview READ preview NOTIFY previewChanged)
    Q_PROPERTY(bool hasUserPhoto READ hasUserPhoto NOTIFY hasUserPhotoChanged)
    /// A picked photo is being decoded.
    Q_PROPERTY(bool photoLoading READ photoLoading NOTIFY photoLoadingChanged)
    /// The platform's photo picker: its dialog hands the chosen file to it, and the sheet takes the photo it decodes.
    Q_PROPERTY(vexlo::photos::PhotoPicker* picker READ picker CONSTANT)
    /// "Change Photo" once a photo is chosen, else "Select Photo".
    Q_PROPERTY(QString photoButtonText READ photoButtonText NOTIFY hasUserPhotoChanged)

    Q_PROPERTY(bool alertShown READ alertShown NOTIFY alertChanged)
    Q_PROPERTY(QString alertId READ alertId NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)

public:
    /// What the preview area shows.
    enum class Preview { Progress, Image, Placeholder };
    Q_ENUM(Preview)

    struct ShareAlert
    {
        QString id; ///< fresh for every alert, so an alert equal in text to the one before is a new one
        QString title;
        QString message;
    };

    static constexpr auto activityType = "com.korvanel.Vexlo.shareCard";

    // A derived controller calls `stop` in its own destructor: withdrawing the card needs its identifier.
    ~SharePreviewController() override = default;

    intents::UserActivityCenter* userActivities() const { return activity_.center(); }
    void setUserActivities(intents::UserActivityCenter* center);
    ShareServices* services() const { return services_; }
    void setServices(ShareServices* services);
    /// Without one, the sheet's QML engine draws the export views.
    void setRenderer(std::shared_ptr<ShareImageRenderer> renderer) { renderer_ = std::move(renderer); }

    int appearance() const { return int(appearance_); }
    void setAppearance(int appearance);
    int shareMode() const { return int(shareMode_); }
    void setShareMode(int mode);
    int mapAspectRatio() const { return int(ratio_); }
    void setMapAspectRatio(int ratio);

    virtual QImage currentImage() const = 0;
    /// The chosen mode's image is being drawn: a save waits for it.
    virtual bool currentImageRendering() const = 0;
    QVariant currentImageValue() const { return QVariant::fromValue(currentImage()); }
    Preview preview() const;
    bool hasUserPhoto() const { return !userPhoto_.isNull(); }
    const QImage& userPhoto() const { return userPhoto_; }
    bool photoLoading() const { return picker_.isLoading(); }
    photos::PhotoPicker* picker() { return &picker_; }
    QString photoButtonText() const;

    const std::optional<ShareAlert>& alert() const { return alert_; }
    bool alertShown() const { return alert_.has_value(); }
    QString alertId() const { return alert_ ? alert_->id : QString(); }
    QString alertTitle() const { return alert_ ? alert_->title : QString(); }
    QString alertMessage() const { return alert_ ? alert_->message : QString(); }
    const intents::UserActivity& userActivity() const { return activity_; }

    /// The sheet appeared: publishes the card state and renders what the sheet shows first.
    Q_INVOKABLE void start();
    /// The sheet goes away: withdraws its card and its activity.
    Q_INVOKABLE void stop();
    /// The picked item's data; none (the item gave nothing), or data that is no image, changes nothing; a photo
    /// becomes the user photo and the pictures made of it are rendered anew.
    void loadSelectedPhoto(const std::optional<QByteArray>& data);
    Q_INVOKABLE void dismissAlert();

Q_SIGNALS:
    void userActivitiesChanged();
    void servicesChanged();
    void appearanceChanged();
    void shareModeChanged();
    void mapAspectRatioChanged();
    void currentImageChanged();
    void previewChanged();
    void hasUserPhotoChanged();
    void photoLoadingChanged();
    void alertChanged();

protected:
    /// `logTag` names the sheet in the log.
    SharePreviewController(const char16_t* logTag, QObject* parent);

    /// The card the image on screen makes, or none when it makes none; its name is the activity's title.
    virtual std::optional<ShareCardContext::Card> shareCard(const QImage& image) const = 0;
    /// The identifier of the card this sheet publishes (and withdraws).
    virtual QString cardIdentifier() const = 0;
    // What a change sets off in the sheet's pictures.
    virtual void renderFirstImages() = 0;
    virtual void appearanceChosen() = 0;
    virtual void aspectRatioChosen() = 0;
    virtual void userPhotoChosen() = 0;
    virtual void stopped() {}

    bool isStarted() const { return started_; }
    presentation::Appearance chosenAppearance() const { return appearance_; }
    presentation::ShareMode chosenShareMode() const { return shareMode_; }
    presentation::MapAspectRatio chosenAspectRatio() const { return ratio_; }
    /// The user's photo cropped to the chosen ratio's canvas at `scale`, kept while the photo and the canvas stay.
    QImage backgroundPhoto(qreal scale) { return backgroundPhoto_.prepare(userPhoto_, ratio_, scale); }
    /// The renderer given or made of the sheet's engine; null, and logged, without either.
    ShareImageRenderer* renderer();
    /// The renderer given, or null.
    ShareImageRenderer* givenRenderer() const { return renderer_.get(); }
    /// Signals a change of the image on screen (and publishes it) or of the preview, each only when real; a
    /// derived controller also calls it when a render answers, so that a save waiting for it goes on.
    void stateChanged();
    /// Saves the image on screen; the alert says `savedMessage` once it is saved. While a photo is decoded or the
    /// image is drawn the save waits for it, so a tap right after choosing a photo saves that photo's picture.
    void saveCurrentImage(QString savedMessage);
    void showAlert(QString title, QString message);

private:
    void publishShareCard();
    void useUserPhoto(const QImage& photo);
    /// A photo being decoded in photo mode is about to replace the picture on screen.
    bool imageInProgress() const
    {
        return (shareMode_ == ShareMode::photo && photoLoading()) ||
               (currentImage().isNull() && currentImageRendering());
    }
    void saveWhenReady();

    const char16_t* logTag_;
    presentation::Appearance appearance_ = presentation::Appearance::light;
    presentation::ShareMode shareMode_ = presentation::ShareMode::transparent;
    presentation::MapAspectRatio ratio_ = presentation::MapAspectRatio::square;
    QImage userPhoto_;
    PreparedBackgroundPhoto backgroundPhoto_;
    qint64 shownImageKey_ = QImage().cacheKey();
    Preview shownPreview_ = Preview::Progress;
    std::optional<ShareAlert> alert_;
    /// The saved message of a save waiting for the image in progress.
    std::optional<QString> pendingSave_;
    bool started_ = false;

    QPointer<ShareServices> services_;
    std::shared_ptr<ShareImageRenderer> renderer_;
    intents::UserActivity activity_{QString::fromLatin1(activityType)};
    photos::PhotoPicker picker_;
};

} // namespace vexlo::presentation
