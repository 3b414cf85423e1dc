#include "app/home/share/HomeShareController.h"

#include "app/presentation/share/SharePictureSave.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QUuid>

namespace vexlo::home {
namespace {

constexpr auto logTag = u"Home";
/// Entity identifiers on views and activities exist from this system version.
constexpr int entityIdentifierMajorVersion = 27;

const QUrl transparentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsTransparentShareExportView.qml"));
const QUrl photoViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Home/StepsPhotoShareExportView.qml"));

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("HomeShare", source, comment);
}

} // namespace

HomeShareController::HomeShareController(QObject* parent)
    : QObject(parent), m_library(presentation::sharePhotoLibrary()),
      m_context(&presentation::ShareCardContext::shared())
{
    // The picker keeps its photo when a pick is no image, so only a real photo reaches the sheet.
    connect(&m_picker, &photos::PhotoPicker::photoChanged, this, [this] { useUserPhoto(m_picker.photo()); });
    connect(&m_picker, &photos::PhotoPicker::loadingChanged, this, &HomeShareController::photoLoadingChanged);
}

HomeShareController::~HomeShareController()
{
    stop();
}

void HomeShareController::setSharedPhotoLibrary(std::shared_ptr<photos::PhotoLibrary> library)
{
    presentation::setSharePhotoLibrary(std::move(library));
}

void HomeShareController::setPhotoLibrary(std::shared_ptr<photos::PhotoLibrary> library)
{
    m_library = std::move(library);
}

void HomeShareController::setRenderer(std::shared_ptr<HomeShareImageRenderer> renderer)
{
    m_renderer = std::move(renderer);
}

void HomeShareController::setShareCardContext(presentation::ShareCardContext& context)
{
    m_context = &context;
}

void HomeShareController::setFigures(HomeShareFigures figures)
{
    m_figures = std::move(figures);
    Q_EMIT figuresChanged();
}

HomeShareController::PeriodKind HomeShareController::periodKind() const
{
    return PeriodKind(int(m_figures.period.kind));
}

void HomeShareController::setPeriodKind(PeriodKind kind)
{
    m_figures.period.kind = HomeSharePeriod::Kind(int(kind));
    Q_EMIT figuresChanged();
}

void HomeShareController::setPeriodDate(const QDateTime& date)
{
    m_figures.period.date = date;
    Q_EMIT figuresChanged();
}

void HomeShareController::setPeriodEnd(const QDateTime& end)
{
    m_figures.period.end = end;
    Q_EMIT figuresChanged();
}

void HomeShareController::setCountMode(int mode)
{
    m_figures.countMode = mode == int(StepCountMode::average) ? StepCountMode::average : StepCountMode::total;
    Q_EMIT figuresChanged();
}

void HomeShareController::setStepCount(qint64 steps)
{
    m_figures.stepCount = steps;
    Q_EMIT figuresChanged();
}

void HomeShareController::setDistanceKm(double km)
{
    m_figures.distanceKm = km;
    Q_EMIT figuresChanged();
}

void HomeShareController::setCalories(double calories)
{
    m_figures.calories = calories;
    Q_EMIT figuresChanged();
}

QVariant HomeShareController::flightsClimbed() const
{
    return m_figures.flightsClimbed ? QVariant(*m_figures.flightsClimbed) : QVariant();
}

void HomeShareController::setFlightsClimbed(const QVariant& flights)
{
    bool ok = false;
    const qint64 value = flights.toLongLong(&ok);
    m_figures.flightsClimbed =
        flights.isValid() && !flights.isNull() && ok ? std::optional<qint64>(value) : std::nullopt;
    Q_EMIT figuresChanged();
}

void HomeShareController::setUnitSystem(int system)
{
    m_figures.unitSystem = system == int(UnitSystem::imperial) ? UnitSystem::imperial : UnitSystem::metric;
    Q_EMIT figuresChanged();
}

void HomeShareController::setAppearance(int appearance)
{
    const auto value = appearance == int(presentation::Appearance::dark) ? presentation::Appearance::dark
                                                                         : presentation::Appearance::light;
    if (value == m_appearance)
        return;
    m_appearance = value;
    Q_EMIT appearanceChanged();
    if (m_started)
        refreshTransparentImage();
}

void HomeShareController::setShareMode(int mode)
{
    if (mode < int(presentation::ShareMode::transparent) || mode > int(presentation::ShareMode::photo) ||
        mode == int(m_shareMode))
        return;
    m_shareMode = presentation::ShareMode(mode);
    Q_EMIT shareModeChanged();
    stateChanged();
}

void HomeShareController::setMapAspectRatio(int ratio)
{
    if (ratio < 0 || ratio >= int(presentation::allMapAspectRatios.size()) || ratio == int(m_ratio))
        return;
    m_ratio = presentation::MapAspectRatio(ratio);
    Q_EMIT mapAspectRatioChanged();
    if (m_started)
        refreshPhotoImage();
}

QImage HomeShareController::currentImage() const
{
    switch (m_shareMode) {
    case presentation::ShareMode::transparent:
        return m_transparentImage;
    case presentation::ShareMode::photo:
        return m_photoImage;
    case presentation::ShareMode::overlay:
    case presentation::ShareMode::frame:
        break;
    }
    return {};
}

HomeShareController::Preview HomeShareController::preview() const
{
    if (m_shareMode == presentation::ShareMode::photo && !hasUserPhoto())
        return Preview::Placeholder;
    if (!currentImage().isNull())
        return Preview::Image;
    return Preview::Progress;
}

QString HomeShareController::photoButtonText() const
{
    if (hasUserPhoto())
        //: Change photo button
        return translated("Change Photo", "Change photo button");
    //: Select photo button
    return translated("Select Photo", "Select photo button");
}

void HomeShareController::start()
{
    if (m_started)
        return;
    m_started = true;
    publishShareCard();
    refreshTransparentImage();
}

void HomeShareController::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_activity.resignCurrent();
    m_context->clearCurrent(shareCardIdentifierText());
}

HomeShareImageRenderer* HomeShareController::renderer()
{
    if (!m_renderer) {
        QQmlEngine* engine = qmlEngine(this);
        if (!engine) {
            Log::line(logTag, QStringLiteral("The share preview has no view engine to draw its images with"));
            return nullptr;
        }
        m_renderer = std::make_shared<ViewShareImageRenderer>(*engine);
    }
    return m_renderer.get();
}

void HomeShareController::refreshTransparentImage()
{
    const quint64 generation = ++m_transparentGeneration;
    setTransparentImage({});
    HomeShareImageRenderer* drawer = renderer();
    if (!drawer)
        return;
    QPointer<HomeShareController> self(this);
    drawer->render({transparentViewUrl, transparentViewProperties(), {}}, [self, generation](QImage image) {
        if (!self || generation != self->m_transparentGeneration)
            return;
        self->setTransparentImage(image);
    });
}

void HomeShareController::refreshPhotoImage()
{
    const quint64 generation = ++m_photoGeneration;
    setPhotoImage({});
    if (m_userPhoto.isNull())
        return;
    HomeShareImageRenderer* drawer = renderer();
    if (!drawer)
        return;
    const QImage background = prepareBackgroundPhoto(m_userPhoto, m_ratio, drawer->screenScale());
    QPointer<HomeShareController> self(this);
    drawer->render({photoViewUrl, photoViewProperties(background), presentation::mapAspectRatioCanvas(m_ratio)},
                   [self, generation](QImage image) {
                       if (!self || generation != self->m_photoGeneration)
                           return;
                       self->setPhotoImage(image);
                   });
}

void HomeShareController::loadSelectedPhoto(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return;
    m_picker.loadData(*data);
}

void HomeShareController::useUserPhoto(const QImage& photo)
{
    if (photo.isNull())
        return;
    const bool had = hasUserPhoto();
    m_userPhoto = photo;
    if (!had)
        Q_EMIT hasUserPhotoChanged();
    stateChanged();
    refreshPhotoImage();
}

void HomeShareController::saveToPhotos()
{
    presentation::saveSharePicture(
        m_library, currentImage(), this,
        //: Alert message: home share saved
        translated("Step summary saved to Photos.", "Alert message: home share saved"),
        [this](const presentation::SharePictureAlert& alert) { showAlert(alert.title, alert.message); });
}

void HomeShareController::dismissAlert()
{
    if (!m_alert)
        return;
    m_alert.reset();
    Q_EMIT alertChanged();
}

void HomeShareController::showAlert(QString title, QString message)
{
    m_alert =
        ShareAlert{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), std::move(title), std::move(message)};
    Q_EMIT alertChanged();
}

QVariantMap HomeShareController::commonViewProperties() const
{
    QVariantMap properties{
        {QStringLiteral("periodLabel"), sharePeriodLabel(m_figures, Clock::now())},
        {QStringLiteral("stepCount"), m_figures.stepCount},
        {QStringLiteral("distanceValue"), distanceText(m_figures.distanceKm, m_figures.unitSystem)},
        {QStringLiteral("distanceUnit"), distanceUnitText(m_figures.unitSystem)},
        {QStringLiteral("caloriesValue"), caloriesText(m_figures.calories)},
    };
    if (const auto flights = flightsText(m_figures.flightsClimbed))
        properties.insert(QStringLiteral("flightsValue"), *flights);
    return properties;
}

QVariantMap HomeShareController::transparentViewProperties() const
{
    QVariantMap properties = commonViewProperties();
    properties.insert(QStringLiteral("appearance"), int(m_appearance));
    return properties;
}

QVariantMap HomeShareController::photoViewProperties(const QImage& background) const
{
    QVariantMap properties = commonViewProperties();
    properties.insert(QStringLiteral("backgroundPhoto"), background);
    properties.insert(QStringLiteral("aspectRatio"), int(m_ratio));
    return properties;
}

void HomeShareController::setTransparentImage(const QImage& image)
{
    if (image.cacheKey() == m_transparentImage.cacheKey())
        return;
    m_transparentImage = image;
    Q_EMIT transparentImageChanged();
    stateChanged();
}

void HomeShareController::setPhotoImage(const QImage& image)
{
    if (image.cacheKey() == m_photoImage.cacheKey())
        return;
    m_photoImage = image;
    Q_EMIT photoImageChanged();
    stateChanged();
}

void HomeShareController::stateChanged()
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

void HomeShareController::publishShareCard()
{
    const QImage image = currentImage();
    updateShareCardContext(*m_context, m_figures, image, Clock::now());
    if (image.isNull()) {
        m_activity.resignCurrent();
        return;
    }
    m_activity.setTitle(stepCountTitleText());
    m_activity.setEntityIdentifier(SystemVersion::isAtLeast(entityIdentifierMajorVersion)
                                       ? std::optional<QString>(shareCardIdentifierText())
                                       : std::nullopt);
    m_activity.becomeCurrent();
}

void HomeShareController::setUserActivities(intents::UserActivityCenter* center)
{
    if (center == m_activity.center())
        return;
    m_activity.setCenter(center);
    Q_EMIT userActivitiesChanged();
}

} // namespace vexlo::home
