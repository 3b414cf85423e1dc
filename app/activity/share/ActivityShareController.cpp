#include "app/activity/share/ActivityShareController.h"

#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/share/ActivityShareModes.h"
#include "app/foundation/SharedInstance.h"
#include "app/presentation/share/SharePictureSave.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/workouts/model/GPXExporter.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/ui/Colors.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUuid>

namespace vexlo::activity {
namespace {

using presentation::ShareMode;

constexpr auto logTag = u"Activity";
/// Entity identifiers on views and activities exist from this system version.
constexpr int entityIdentifierMajorVersion = 27;
constexpr auto gpxSymbol = "point.bottomleft.forward.to.point.topright.scurvepath.fill";

const QUrl transparentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityTransparentShareExportView.qml"));
const QUrl overlayViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/MapOverlayShareExportView.qml"));
const QUrl frameViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/MapFrameShareExportView.qml"));

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("ActivityShare", source, comment);
}

template <typename E, size_t N> std::optional<E> caseAt(int value, const std::array<E, N>& cases)
{
    if (value < 0 || value >= int(N))
        return std::nullopt;
    return cases[size_t(value)];
}

template <typename E> QStringList displayNames()
{
    QStringList names;
    for (E value : allCases<E>())
        names << displayName(value);
    return names;
}

} // namespace

ActivityShareController::ActivityShareController(QObject* parent)
    : QObject(parent), m_library(presentation::sharePhotoLibrary()),
      m_context(&presentation::ShareCardContext::shared())
{
    // The picker keeps its photo when a pick is no image, so only a real photo reaches the sheet.
    connect(&m_picker, &photos::PhotoPicker::photoChanged, this, [this] { useUserPhoto(m_picker.photo()); });
    connect(&m_picker, &photos::PhotoPicker::loadingChanged, this, &ActivityShareController::photoLoadingChanged);
    connect(this, &ActivityShareController::shareModeChanged, this, &ActivityShareController::optionsChanged);
    connect(this, &ActivityShareController::mapTypeChanged, this, &ActivityShareController::optionsChanged);
    connect(this, &ActivityShareController::shareModeChanged, this, &ActivityShareController::shareModeIndexChanged);
    connect(this, &ActivityShareController::inputsChanged, this, &ActivityShareController::shareModeIndexChanged);
}

ActivityShareController::~ActivityShareController()
{
    stop();
}

// Inputs -------------------------------------------------------------------------------------------------------

void ActivityShareController::setWorkout(const std::optional<WorkoutData>& workout)
{
    if (workout == m_workout)
        return;
    m_workout = workout;
    Q_EMIT inputsChanged();
}

QVariant ActivityShareController::workoutVariant() const
{
    return m_workout ? workoutValue(*m_workout) : QVariant();
}

void ActivityShareController::setWorkoutVariant(const QVariant& value)
{
    setWorkout(workoutFromValue(value));
}

void ActivityShareController::setText(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT inputsChanged();
}

void ActivityShareController::setRouteCoordinates(const QList<maps::Coordinate>& route)
{
    if (route == m_route)
        return;
    m_route = route;
    Q_EMIT inputsChanged();
}

void ActivityShareController::setRouteColor(const QColor& colour)
{
    if (colour == m_routeColor)
        return;
    m_routeColor = colour;
    Q_EMIT inputsChanged();
}

void ActivityShareController::setWorkoutIcon(const QString& symbol)
{
    setText(m_workoutIcon, symbol);
}

void ActivityShareController::setDarkScheme(bool dark)
{
    if (dark == m_darkScheme)
        return;
    m_darkScheme = dark;
    Q_EMIT darkSchemeChanged();
    if (m_started)
        refreshMapImages();
}

// Choices and the triggers they start ------------------------------------------------------------------------

void ActivityShareController::setAppearance(int appearance)
{
    const auto value = caseAt(appearance, presentation::allAppearances);
    if (!value || *value == m_appearance)
        return;
    m_appearance = *value;
    Q_EMIT appearanceChanged();
    if (m_started)
        refreshForAppearance();
}

void ActivityShareController::setShareMode(int mode)
{
    if (mode < int(ShareMode::transparent) || mode > int(ShareMode::photo) || mode == int(m_shareMode))
        return;
    // Every mode's picture is kept ready, so a switch renders nothing.
    m_shareMode = ShareMode(mode);
    Q_EMIT shareModeChanged();
    stateChanged();
}

void ActivityShareController::chooseShareMode(int index)
{
    const QList<ShareMode> modes = availableShareModes(m_route.size());
    if (index >= 0 && index < modes.size())
        setShareMode(int(modes[index]));
}

void ActivityShareController::setMapAspectRatio(int ratio)
{
    const auto value = caseAt(ratio, presentation::allMapAspectRatios);
    if (!value || *value == m_ratio)
        return;
    m_ratio = *value;
    Q_EMIT mapAspectRatioChanged();
    if (m_started)
        refreshForAspectRatio();
}

void ActivityShareController::setMapType(int type)
{
    const auto value = caseAt(type, presentation::allMapTypes);
    if (!value || *value == m_mapType)
        return;
    m_mapType = *value;
    Q_EMIT mapTypeChanged();
    if (m_started)
        refreshMapImages();
}

void ActivityShareController::setPoiFilter(int filter)
{
    const auto value = caseAt(filter, presentation::allPOIFilters);
    if (!value || *value == m_poiFilter)
        return;
    m_poiFilter = *value;
    Q_EMIT poiFilterChanged();
    if (m_started)
        refreshMapImages();
}

void ActivityShareController::setElevationStyle(int style)
{
    const auto value = caseAt(style, presentation::allElevationStyles);
    if (!value || *value == m_elevation)
        return;
    m_elevation = *value;
    Q_EMIT elevationStyleChanged();
    if (m_started)
        refreshMapImages();
}

// Derived values ------------------------------------------------------------------------------------------------

QVariantList ActivityShareController::availableShareModeValues() const
{
    QVariantList values;
    for (ShareMode mode : availableShareModes(m_route.size()))
        values << int(mode);
    return values;
}

QStringList ActivityShareController::shareModeTitles() const
{
    QStringList titles;
    for (ShareMode mode : availableShareModes(m_route.size()))
        titles << shareModeTitle(mode);
    return titles;
}

int ActivityShareController::shareModeIndex() const
{
    return int(availableShareModes(m_route.size()).indexOf(m_shareMode));
}

QStringList ActivityShareController::mapTypeLabels() const
{
    return displayNames<presentation::MapType>();
}

QStringList ActivityShareController::poiFilterLabels() const
{
    return displayNames<presentation::POIFilter>();
}

QStringList ActivityShareController::elevationStyleLabels() const
{
    return displayNames<presentation::ElevationStyle>();
}

bool ActivityShareController::showsAspectRatio() const
{
    return m_shareMode != ShareMode::transparent;
}

bool ActivityShareController::showsPhotoButton() const
{
    return m_shareMode == ShareMode::photo;
}

bool ActivityShareController::showsMapType() const
{
    return m_shareMode == ShareMode::overlay || m_shareMode == ShareMode::frame;
}

bool ActivityShareController::showsPointsOfInterest() const
{
    return showsMapType() && m_mapType == presentation::MapType::standard;
}

bool ActivityShareController::showsElevationStyle() const
{
    return showsMapType() && m_mapType == presentation::MapType::imagery;
}

bool ActivityShareController::showsAppearance() const
{
    return m_shareMode != ShareMode::photo;
}

bool ActivityShareController::showsGPXButton() const
{
    return offersGPXExport(m_route.size());
}

QImage ActivityShareController::currentImage() const
{
    switch (m_shareMode) {
    case ShareMode::transparent:
        return image(Picture::transparent);
    case ShareMode::overlay:
        return image(Picture::overlay);
    case ShareMode::frame:
        return image(Picture::frame);
    case ShareMode::photo:
        return image(Picture::photo);
    }
    return {};
}

ActivityShareController::Preview ActivityShareController::preview() const
{
    if (m_shareMode == ShareMode::photo && !hasUserPhoto())
        return Preview::Placeholder;
    if (!currentImage().isNull())
        return Preview::Image;
    return Preview::Progress;
}

QString ActivityShareController::photoButtonText() const
{
    if (hasUserPhoto())
        //: Change photo button
        return translated("Change Photo", "Change photo button");
    //: Select photo button
    return translated("Select Photo", "Select photo button");
}

QString ActivityShareController::shareCardIdentifier() const
{
    return m_workout ? shareCardID(m_workout->id) : QString();
}

QUrl ActivityShareController::gpxFileURL() const
{
    return m_gpxFile.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_gpxFile);
}

// Lifecycle -------------------------------------------------------------------------------------------------------

void ActivityShareController::start()
{
    if (m_started)
        return;
    m_started = true;
    publishShareCard();
    if (m_route.isEmpty() && (m_shareMode == ShareMode::overlay || m_shareMode == ShareMode::frame)) {
        m_shareMode = ShareMode::transparent;
        Q_EMIT shareModeChanged();
        stateChanged();
    }
    renderAllImages();
}

void ActivityShareController::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_activity.resignCurrent();
    m_context->clearCurrent(shareCardIdentifier());
    removeGPXFile();
}

// Rendering -------------------------------------------------------------------------------------------------------

presentation::ShareImageRenderer* ActivityShareController::renderer()
{
    if (!m_renderer) {
        QQmlEngine* engine = qmlEngine(this);
        if (!engine) {
            Log::line(logTag, QStringLiteral("The share preview has no view engine to draw its images with"));
            return nullptr;
        }
        m_renderer = std::make_shared<presentation::ViewShareImageRenderer>(*engine);
    }
    return m_renderer.get();
}

QVariantMap ActivityShareController::transparentViewProperties() const
{
    return {
        {QStringLiteral("workoutName"), m_texts.workoutName},
        {QStringLiteral("distanceValue"), m_texts.distanceValue},
        {QStringLiteral("distanceUnit"), m_texts.distanceUnit},
        {QStringLiteral("paceOrElevationValue"), m_texts.paceOrElevationValue},
        {QStringLiteral("paceOrElevationLabel"), m_texts.paceOrElevationLabel},
        {QStringLiteral("paceOrElevationUnit"), m_texts.paceOrElevationUnit},
        {QStringLiteral("durationValue"), m_texts.durationValue},
        {QStringLiteral("routeCoordinates"), routeCoordinateValues()},
        // Share pictures draw every route in the app's accent, whatever colour the workout's kind has.
        {QStringLiteral("routeColor"), routeAccentColor()},
        {QStringLiteral("appearance"), int(m_appearance)},
    };
}

QVariantMap ActivityShareController::overlayViewProperties(const QImage& picture) const
{
    return {
        {QStringLiteral("workoutName"), m_texts.workoutName},
        {QStringLiteral("mapImage"), picture},
        {QStringLiteral("distanceValue"), m_texts.distanceValue},
        {QStringLiteral("distanceUnit"), m_texts.distanceUnit},
        {QStringLiteral("paceOrElevationValue"), m_texts.paceOrElevationValue},
        {QStringLiteral("paceOrElevationLabel"), m_texts.paceOrElevationLabel},
        {QStringLiteral("paceOrElevationUnit"), m_texts.paceOrElevationUnit},
        {QStringLiteral("durationValue"), m_texts.durationValue},
    };
}

QVariantMap ActivityShareController::frameViewProperties(const QImage& map) const
{
    QVariantMap properties = overlayViewProperties(map);
    properties.remove(QStringLiteral("workoutName"));
    properties.insert(QStringLiteral("workoutDate"), m_texts.workoutDate);
    return properties;
}

RouteMapRequest ActivityShareController::mapRequest() const
{
    RouteMapRequest request;
    request.route = m_route;
    request.ratio = m_ratio;
    request.mapType = m_mapType;
    request.poiFilter = m_poiFilter;
    request.elevation = m_elevation;
    request.appearance = m_appearance;
    request.scale = m_renderer ? m_renderer->screenScale() : ui::ViewRenderer::screenScale();
    return request;
}

void ActivityShareController::renderTransparentImage(ImageCompletion done)
{
    presentation::ShareImageRenderer* drawer = renderer();
    if (!drawer)
        return done({});
    drawer->render({transparentViewUrl, transparentViewProperties(), {}}, std::move(done));
}

void ActivityShareController::renderOverlayImage(ImageCompletion done)
{
    renderMapPicture(overlayViewUrl, false, std::move(done));
}

void ActivityShareController::renderFrameImage(ImageCompletion done)
{
    renderMapPicture(frameViewUrl, true, std::move(done));
}

void ActivityShareController::renderMapPicture(const QUrl& view, bool frame, ImageCompletion done)
{
    if (m_route.isEmpty())
        return done({});
    // Each picture takes a snapshot of its own, with the choices as they stand now.
    QPointer<ActivityShareController> self(this);
    auto drawn = [self, view, frame, done = std::move(done)](std::optional<QImage> map) {
        if (!self)
            return;
        if (!map || map->isNull())
            return done({});
        presentation::ShareImageRenderer* drawer = self->renderer();
        if (!drawer)
            return done({});
        const QVariantMap properties = frame ? self->frameViewProperties(*map) : self->overlayViewProperties(*map);
        drawer->render({view, properties, {}}, done);
    };
    if (m_makeMap)
        m_makeMap(mapRequest(), this, std::move(drawn));
    else
        makeMapSnapshot(mapRequest(), this, std::move(drawn));
}

void ActivityShareController::renderPhotoImage(ImageCompletion done)
{
    if (m_userPhoto.isNull())
        return done({});
    presentation::ShareImageRenderer* drawer = renderer();
    if (!drawer)
        return done({});
    // The ratio is read once, here: a later change starts a render of its own.
    const QImage background = presentation::prepareBackgroundPhoto(m_userPhoto, m_ratio, drawer->screenScale());
    drawer->render({overlayViewUrl, overlayViewProperties(background), {}}, std::move(done));
}

quint64 ActivityShareController::nextRequest(Picture picture)
{
    return ++m_requests.at(size_t(picture));
}

void ActivityShareController::storeIfNewest(Picture picture, quint64 request, const QImage& image)
{
    // Renders overlap when options change quickly and may answer out of order: an answer to an older request
    // would put back a picture of options that no longer hold.
    if (request != m_requests.at(size_t(picture)))
        return;
    setImage(picture, image);
}

void ActivityShareController::renderMapImages()
{
    const quint64 overlayRequest = nextRequest(Picture::overlay);
    const quint64 frameRequest = nextRequest(Picture::frame);
    QPointer<ActivityShareController> self(this);
    renderOverlayImage([self, overlayRequest, frameRequest](QImage overlay) {
        if (!self)
            return;
        // The frame starts only once the overlay is done; both are stored together at the end.
        self->renderFrameImage([self, overlayRequest, frameRequest, overlay](QImage frame) {
            if (!self)
                return;
            self->storeIfNewest(Picture::overlay, overlayRequest, overlay);
            self->storeIfNewest(Picture::frame, frameRequest, frame);
        });
    });
}

void ActivityShareController::renderAllImages()
{
    const quint64 request = nextRequest(Picture::transparent);
    QPointer<ActivityShareController> self(this);
    renderTransparentImage([self, request](QImage image) {
        if (self)
            self->storeIfNewest(Picture::transparent, request, image);
    });
    // The photo picture waits for a photo.
    if (!m_route.isEmpty())
        renderMapImages();
}

void ActivityShareController::refresh(Picture picture)
{
    const quint64 request = nextRequest(picture);
    setImage(picture, {});
    QPointer<ActivityShareController> self(this);
    auto store = [self, picture, request](QImage image) {
        if (self)
            self->storeIfNewest(picture, request, image);
    };
    switch (picture) {
    case Picture::transparent:
        return renderTransparentImage(std::move(store));
    case Picture::overlay:
        return renderOverlayImage(std::move(store));
    case Picture::frame:
        return renderFrameImage(std::move(store));
    case Picture::photo:
        return renderPhotoImage(std::move(store));
    }
}

void ActivityShareController::refreshMapImages()
{
    refresh(Picture::overlay);
    refresh(Picture::frame);
}

void ActivityShareController::refreshForAspectRatio()
{
    refresh(Picture::overlay);
    refresh(Picture::frame);
    refresh(Picture::photo);
}

void ActivityShareController::refreshForAppearance()
{
    refresh(Picture::transparent);
    refresh(Picture::overlay);
    refresh(Picture::frame);
}

void ActivityShareController::setImage(Picture picture, const QImage& image)
{
    QImage& slot = m_images.at(size_t(picture));
    if (image.cacheKey() == slot.cacheKey())
        return;
    slot = image;
    stateChanged();
}

void ActivityShareController::stateChanged()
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

void ActivityShareController::publishShareCard()
{
    const QImage image = currentImage();
    if (image.isNull() || !m_workout) {
        m_context->clearCurrent(shareCardIdentifier());
        m_activity.resignCurrent();
        return;
    }
    m_context->setCurrent(
        {shareCardIdentifier(), m_texts.workoutName, m_texts.workoutDate, m_workout->startDate, image});
    m_activity.setTitle(m_texts.workoutName);
    m_activity.setEntityIdentifier(SystemVersion::isAtLeast(entityIdentifierMajorVersion)
                                       ? std::optional<QString>(shareCardIdentifier())
                                       : std::nullopt);
    m_activity.becomeCurrent();
}

// The user's photo -------------------------------------------------------------------------------------------

void ActivityShareController::loadSelectedPhoto(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return;
    m_picker.loadData(*data);
}

void ActivityShareController::useUserPhoto(const QImage& photo)
{
    if (photo.isNull())
        return;
    const bool had = hasUserPhoto();
    m_userPhoto = photo;
    if (!had)
        Q_EMIT hasUserPhotoChanged();
    stateChanged();
    refresh(Picture::photo);
}

// Saving ------------------------------------------------------------------------------------------------------

void ActivityShareController::saveCurrentImageToPhotos()
{
    presentation::saveSharePicture(
        m_library, currentImage(), this,
        //: Alert message: workout saved
        translated("Workout snapshot saved to Photos.", "Alert message: workout saved"),
        [this](const presentation::SharePictureAlert& alert) { showAlert(alert.title, alert.message); });
}

// GPX -----------------------------------------------------------------------------------------------------------

void ActivityShareController::exportGPX()
{
    //: Toast: exporting GPX
    const QString title = translated("Exporting GPX\u2026", "Toast: exporting GPX");
    const QColor blue = ui::Colors::value(QStringLiteral("systemBlue"), m_darkScheme);
    if (m_showToast)
        m_showToast(title, QString::fromLatin1(gpxSymbol), blue, 1.0);
    else if (auto* toasts = presentation::ToastWindowManager::shared())
        toasts->show(title, QString::fromLatin1(gpxSymbol), blue, 1.0);

    if (!m_workout) {
        finishGPXExport(std::nullopt);
        return;
    }
    // The route is read again from the store, with its times and altitudes.
    QPointer<ActivityShareController> self(this);
    RouteCompletion answer = [self](std::optional<std::vector<health::Location>> locations) {
        MainThread::dispatch(self, [self, locations = std::move(locations)] { self->finishGPXExport(locations); });
    };
    if (m_fetchRoute)
        m_fetchRoute(m_workout->id, std::move(answer));
    else if (SharedInstance<DataStoreWorkouts>::find())
        DataStoreWorkouts::shared().fetchRoute(m_workout->id, std::move(answer));
    else
        answer(std::nullopt);
}

void ActivityShareController::finishGPXExport(const std::optional<std::vector<health::Location>>& locations)
{
    if (!locations || locations->empty() || !m_workout) {
        //: Alert title: export failed
        showAlert(
            translated("Export Failed", "Alert title: export failed"),
            //: Alert message: couldn't retrieve route
            translated("Couldn't retrieve route data for this workout.", "Alert message: couldn't retrieve route"));
        return;
    }
    QList<GPXExporter::TrackPoint> points;
    points.reserve(qsizetype(locations->size()));
    for (const health::Location& location : *locations) {
        GPXExporter::TrackPoint point;
        point.latitude = location.latitude;
        point.longitude = location.longitude;
        // A negative altitude is the store's "unknown"; zero is sea level and kept.
        if (location.altitude >= 0)
            point.elevation = location.altitude;
        point.timestamp = location.timestamp;
        points.append(point);
    }
    const QString document = GPXExporter::generateGPX(points, m_texts.workoutName, m_workout->startDate);
    const auto path =
        GPXExporter::writeGPXFile(document, GPXExporter::baseFileName(m_texts.workoutName, m_workout->startDate));
    if (!path) {
        Log::line(logTag, QStringLiteral("The GPX file of the workout could not be written"));
        //: Alert title: export failed
        showAlert(translated("Export Failed", "Alert title: export failed"),
                  //: Alert message: couldn't create file
                  translated("Couldn't create GPX file.", "Alert message: couldn't create file"));
        return;
    }
    if (!m_gpxFile.isEmpty() && m_gpxFile != *path)
        GPXExporter::removeGPXFile(m_gpxFile);
    m_gpxFile = *path;
    Q_EMIT gpxFileURLChanged();
    Q_EMIT shareFileRequested(QUrl::fromLocalFile(*path));
}

void ActivityShareController::finishGPXShare()
{
    removeGPXFile();
}

void ActivityShareController::removeGPXFile()
{
    if (m_gpxFile.isEmpty())
        return;
    GPXExporter::removeGPXFile(m_gpxFile);
    m_gpxFile.clear();
    Q_EMIT gpxFileURLChanged();
}

// Alerts ----------------------------------------------------------------------------------------------------------

void ActivityShareController::dismissAlert()
{
    if (!m_alert)
        return;
    m_alert.reset();
    Q_EMIT alertChanged();
}

void ActivityShareController::showAlert(QString title, QString message)
{
    m_alert =
        ShareAlert{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), std::move(title), std::move(message)};
    Q_EMIT alertChanged();
}

void ActivityShareController::setUserActivities(intents::UserActivityCenter* center)
{
    if (center == m_activity.center())
        return;
    m_activity.setCenter(center);
    Q_EMIT userActivitiesChanged();
}

} // namespace vexlo::activity
