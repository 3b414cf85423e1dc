#pragma once
// The logic of the home share preview sheet: it renders the transparent and the photo image, crops the user's
// photo, saves the image on screen to the photo library and reports every outcome in one alert, and tells the
// system which share card is on screen.
#include "app/home/share/HomeSharePresenter.h"
#include "app/home/share/HomeShareRendering.h"
#include "platform/intents/UserActivity.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/photos/PhotoPicker.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vexlo::home {

class HomeShareController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Where the screen advertises what it shows: the Vexlo.UI singleton `UserActivities`.
    Q_PROPERTY(vexlo::intents::UserActivityCenter* userActivities READ userActivities WRITE setUserActivities NOTIFY
                   userActivitiesChanged REQUIRED)

    // The figures the sheet was opened with; set them before `start`.
    Q_PROPERTY(PeriodKind periodKind READ periodKind WRITE setPeriodKind NOTIFY figuresChanged)
    Q_PROPERTY(QDateTime periodDate READ periodDate WRITE setPeriodDate NOTIFY figuresChanged)
    Q_PROPERTY(QDateTime periodEnd READ periodEnd WRITE setPeriodEnd NOTIFY figuresChanged)
    /// 0 total, 1 average (StepCountMode).
    Q_PROPERTY(int countMode READ countMode WRITE setCountMode NOTIFY figuresChanged)
    Q_PROPERTY(double stepCount READ stepCountValue WRITE setStepCountValue NOTIFY figuresChanged)
    Q_PROPERTY(double distanceKm READ distanceKm WRITE setDistanceKm NOTIFY figuresChanged)
    Q_PROPERTY(double calories READ calories WRITE setCalories NOTIFY figuresChanged)
    /// An integer, or null/undefined when there is no flights figure.
    Q_PROPERTY(QVariant flightsClimbed READ flightsClimbed WRITE setFlightsClimbed NOTIFY figuresChanged)
    /// 0 metric, 1 imperial (UnitSystem).
    Q_PROPERTY(int unitSystem READ unitSystem WRITE setUnitSystem NOTIFY figuresChanged)

    // The user's choices (ShareOptions' cases).
    Q_PROPERTY(int appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(int shareMode READ shareMode WRITE setShareMode NOTIFY shareModeChanged)
    Q_PROPERTY(int mapAspectRatio READ mapAspectRatio WRITE setMapAspectRatio NOTIFY mapAspectRatioChanged)

    /// The image of the chosen mode (a QImage); null while it renders or without a photo.
    Q_PROPERTY(QVariant currentImage READ currentImageValue NOTIFY currentImageChanged)
    Q_PROPERTY(bool hasUserPhoto READ hasUserPhoto NOTIFY hasUserPhotoChanged)
    /// A picked photo is being decoded.
    Q_PROPERTY(bool photoLoading READ photoLoading NOTIFY photoLoadingChanged)
    /// The platform's photo picker: its dialog hands the chosen file to it, and the sheet takes the photo it decodes.
    Q_PROPERTY(vexlo::photos::PhotoPicker* picker READ picker CONSTANT)
    Q_PROPERTY(Preview preview READ preview NOTIFY previewChanged)
    /// "Change Photo" once a photo is chosen, else "Select Photo".
    Q_PROPERTY(QString photoButtonText READ photoButtonText NOTIFY hasUserPhotoChanged)
    Q_PROPERTY(QString stepCountTitle READ stepCountTitleText NOTIFY figuresChanged)
    Q_PROPERTY(QString shareCardIdentifier READ shareCardIdentifierText NOTIFY figuresChanged)

    Q_PROPERTY(bool alertShown READ alertShown NOTIFY alertChanged)
    Q_PROPERTY(QString alertId READ alertId NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)

public:
    intents::UserActivityCenter* userActivities() const { return m_activity.center(); }
    void setUserActivities(intents::UserActivityCenter* center);

    enum class PeriodKind { Daily, Weekly, Monthly };
    Q_ENUM(PeriodKind)
    /// What the preview area shows.
    enum class Preview { Progress, Image, Placeholder };
    Q_ENUM(Preview)

    struct ShareAlert
    {
        QString id; ///< fresh for every alert
        QString title;
        QString message;
    };

    static constexpr auto activityType = "com.korvanel.Vexlo.shareCard";

    explicit HomeShareController(QObject* parent = nullptr);
    ~HomeShareController() override;

    /// The photo library that sheets save to unless one is given; the composition root sets it.
    static void setSharedPhotoLibrary(std::shared_ptr<photos::PhotoLibrary> library);
    void setPhotoLibrary(std::shared_ptr<photos::PhotoLibrary> library);
    /// Without one, the sheet's QML engine draws the export views.
    void setRenderer(std::shared_ptr<HomeShareImageRenderer> renderer);
    void setShareCardContext(presentation::ShareCardContext& context);

    const HomeShareFigures& figures() const { return m_figures; }
    void setFigures(HomeShareFigures figures);

    PeriodKind periodKind() const;
    void setPeriodKind(PeriodKind kind);
    QDateTime periodDate() const { return m_figures.period.date; }
    void setPeriodDate(const QDateTime& date);
    QDateTime periodEnd() const { return m_figures.period.end; }
    void setPeriodEnd(const QDateTime& end);
    int countMode() const { return int(m_figures.countMode); }
    void setCountMode(int mode);
    qint64 stepCount() const { return m_figures.stepCount; }
    void setStepCount(qint64 steps);
    double stepCountValue() const { return double(m_figures.stepCount); }
    void setStepCountValue(double steps) { setStepCount(qint64(steps)); }
    double distanceKm() const { return m_figures.distanceKm; }
    void setDistanceKm(double km);
    double calories() const { return m_figures.calories; }
    void setCalories(double calories);
    QVariant flightsClimbed() const;
    void setFlightsClimbed(const QVariant& flights);
    int unitSystem() const { return int(m_figures.unitSystem); }
    void setUnitSystem(int system);

    int appearance() const { return int(m_appearance); }
    void setAppearance(int appearance);
    int shareMode() const { return int(m_shareMode); }
    void setShareMode(int mode);
    int mapAspectRatio() const { return int(m_ratio); }
    void setMapAspectRatio(int ratio);

    QImage transparentImage() const { return m_transparentImage; }
    QImage photoImage() const { return m_photoImage; }
    QImage currentImage() const;
    QVariant currentImageValue() const { return QVariant::fromValue(currentImage()); }
    bool hasUserPhoto() const { return !m_userPhoto.isNull(); }
    const QImage& userPhoto() const { return m_userPhoto; }
    bool photoLoading() const { return m_picker.isLoading(); }
    photos::PhotoPicker* picker() { return &m_picker; }
    Preview preview() const;
    QString photoButtonText() const;
    QString stepCountTitleText() const { return stepCountTitle(m_figures.stepCount); }
    QString shareCardIdentifierText() const { return shareCardIdentifier(m_figures.period); }

    const std::optional<ShareAlert>& alert() const { return m_alert; }
    bool alertShown() const { return m_alert.has_value(); }
    QString alertId() const { return m_alert ? m_alert->id : QString(); }
    QString alertTitle() const { return m_alert ? m_alert->title : QString(); }
    QString alertMessage() const { return m_alert ? m_alert->message : QString(); }

    /// The sheet appeared: renders the transparent image and publishes the card state.
    Q_INVOKABLE void start();
    /// The sheet goes away: withdraws its card and its activity.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void refreshTransparentImage();
    Q_INVOKABLE void refreshPhotoImage();
    /// The picked item's data, decoded off the main thread: none (the load failed) or data that is no image
    /// change nothing; a photo becomes the user photo and the photo image is rendered anew.
    void loadSelectedPhoto(const std::optional<QByteArray>& data);
    Q_INVOKABLE void saveToPhotos();
    Q_INVOKABLE void dismissAlert();

    /// The export views' inputs for the current figures and choices.
    QVariantMap transparentViewProperties() const;
    QVariantMap photoViewProperties(const QImage& background) const;
    const intents::UserActivity& userActivity() const { return m_activity; }

Q_SIGNALS:
    void userActivitiesChanged();
    void figuresChanged();
    void appearanceChanged();
    void shareModeChanged();
    void mapAspectRatioChanged();
    void transparentImageChanged();
    void photoImageChanged();
    void currentImageChanged();
    void hasUserPhotoChanged();
    void photoLoadingChanged();
    void previewChanged();
    void alertChanged();

private:
    QVariantMap commonViewProperties() const;
    HomeShareImageRenderer* renderer();
    void setTransparentImage(const QImage& image);
    void setPhotoImage(const QImage& image);
    /// Signals a change of the image on screen (and publishes it) or of the preview, each only when real.
    void stateChanged();
    void publishShareCard();
    void showAlert(QString title, QString message);
    void useUserPhoto(const QImage& photo);

    HomeShareFigures m_figures;
    presentation::Appearance m_appearance = presentation::Appearance::light;
    presentation::ShareMode m_shareMode = presentation::ShareMode::transparent;
    presentation::MapAspectRatio m_ratio = presentation::MapAspectRatio::square;
    QImage m_transparentImage;
    QImage m_photoImage;
    QImage m_userPhoto;
    // Each refresh takes a new number; an answer for an older one is dropped, so the newest choice wins.
    quint64 m_transparentGeneration = 0;
    quint64 m_photoGeneration = 0;
    qint64 m_shownImageKey = QImage().cacheKey();
    Preview m_shownPreview = Preview::Progress;
    std::optional<ShareAlert> m_alert;
    bool m_started = false;

    std::shared_ptr<photos::PhotoLibrary> m_library;
    std::shared_ptr<HomeShareImageRenderer> m_renderer;
    presentation::ShareCardContext* m_context;
    intents::UserActivity m_activity{QString::fromLatin1(activityType)};
    photos::PhotoPicker m_picker;
};

} // namespace vexlo::home
