/*
 * Draws a workout's share pictures in four kinds, keeps the newest of each and exports the route
 * as a GPX file. Renders answer through callbacks, so each kind has a request counter and the
 * number last answered; storeIfNewest compares them to drop overtaken answers, and their
 * difference tells whether a picture is still awaited. Map choices are stored at once and redraw
 * the map pictures only after the start. An export reads the route from the store, writes the file
 * and asks for it to be shared, and finishGPXShare deletes it afterwards.
 */
#include "app/activity/share/ActivityShareController.h"

#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/share/ActivityShareModes.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/workouts/model/GPXExporter.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/ui/style/Colors.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>

namespace vexlo::activity {
namespace {

using presentation::ShareMode;

constexpr auto logTag = u"Activity";
constexpr auto gpxSymbol = "point.bottomleft.forward.to.point.topright.scurvepath.fill";

const QUrl transparentViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityTransparentShareExportView.qml"));
const QUrl overlayViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/MapOverlayShareExportView.qml"));
const QUrl frameViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/MapFrameShareExportView.qml"));

// The comment is passed to Qt as the disambiguation, so it takes part in the lookup together with
// the source text. Changing it at a call can lose that text's translation.
QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("ActivityShare", source, comment);
}

template <typename E> QStringList displayNames()
{
    QStringList names;
    for (E value : allCases<E>())
        names << displayName(value);
    return names;
}

} // namespace

ActivityShareController::ActivityShareController(QObject* parent) : SharePreviewController(u"Activity", parent)
{
    // The options shown depend on the mode and the map type, so a change of either announces them.
    connect(this, &ActivityShareController::shareModeChanged, this, &ActivityShareController::optionsChanged);
    connect(this, &ActivityShareController::mapTypeChanged, this, &ActivityShareController::optionsChanged);
    connect(this, &ActivityShareController::shareModeChanged, this, &ActivityShareController::shareModeIndexChanged);
    // The index is a position in the list of modes offered, and that list depends on the route's
    // size. It can therefore change while the mode stays the same.
    connect(this, &ActivityShareController::inputsChanged, this, &ActivityShareController::shareModeIndexChanged);
}

ActivityShareController::~ActivityShareController()
{
    // Called here because this class's members still exist; once the base destructor runs, they
    // are gone.
    stop();
}

void ActivityShareController::setWorkoutServices(ActivityDetailServices* services)
{
    if (services == workoutServices_)
        return;
    workoutServices_ = services;
    Q_EMIT workoutServicesChanged();
}

// Inputs -------------------------------------------------------------------------------------------------------

void ActivityShareController::setWorkout(const std::optional<WorkoutData>& workout)
{
    if (workout == workout_)
        return;
    workout_ = workout;
    Q_EMIT inputsChanged();
}

QVariant ActivityShareController::workoutVariant() const
{
    // Without a workout this is an invalid QVariant, which QML reads as undefined.
    return workout_ ? workoutValue(*workout_) : QVariant();
}

void ActivityShareController::setWorkoutVariant(const QVariant& value)
{
    setWorkout(workoutFromValue(value));
}

// Shared by the text setters: `field` must be a member of this object, because inputsChanged
// speaks for it. Writing an equal text emits nothing, so a binding that writes back its own value
// cannot loop.
void ActivityShareController::setText(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT inputsChanged();
}

// A new route starts no render here. The mode list and the GPX button follow it at once, since
// they read its size on each call, while pictures take it up with their next render.
void ActivityShareController::setRouteCoordinates(const QList<maps::Coordinate>& route)
{
    if (route == route_)
        return;
    route_ = route;
    Q_EMIT inputsChanged();
}

void ActivityShareController::setRouteColor(const QColor& colour)
{
    if (colour == routeColor_)
        return;
    routeColor_ = colour;
    Q_EMIT inputsChanged();
}

void ActivityShareController::setWorkoutIcon(const QString& symbol)
{
    setText(workoutIcon_, symbol);
}

void ActivityShareController::setDarkScheme(bool dark)
{
    if (dark == darkScheme_)
        return;
    darkScheme_ = dark;
    Q_EMIT darkSchemeChanged();
    if (isStarted())
        refreshMapImages();
}

// Choices and the triggers they start ------------------------------------------------------------------------

void ActivityShareController::chooseShareMode(int index)
{
    // The index counts within the modes offered for this route and is not a ShareMode value, so it
    // has to be translated through the same list that shareModeTitles shows. An index outside it,
    // such as −1 for no selection, is ignored.
    const QList<ShareMode> modes = availableShareModes(route_.size());
    if (index >= 0 && index < modes.size())
        setShareMode(int(modes[index]));
}

void ActivityShareController::setMapType(int type)
{
    // A number that yields no case is ignored, as is the current choice, so neither causes a
    // redraw.
    const auto value = presentation::caseAt(type, presentation::allMapTypes);
    if (!value || *value == mapType_)
        return;
    mapType_ = *value;
    Q_EMIT mapTypeChanged();
    // Before the start the choice is only stored; mapRequest reads it when a render begins.
    if (isStarted())
        refreshMapImages();
}

void ActivityShareController::setPoiFilter(int filter)
{
    const auto value = presentation::caseAt(filter, presentation::allPOIFilters);
    if (!value || *value == poiFilter_)
        return;
    poiFilter_ = *value;
    Q_EMIT poiFilterChanged();
    if (isStarted())
        refreshMapImages();
}

void ActivityShareController::setElevationStyle(int style)
{
    const auto value = presentation::caseAt(style, presentation::allElevationStyles);
    if (!value || *value == elevation_)
        return;
    elevation_ = *value;
    Q_EMIT elevationStyleChanged();
    if (isStarted())
        refreshMapImages();
}

// Derived values ------------------------------------------------------------------------------------------------

QList<int> ActivityShareController::availableShareModeValues() const
{
    QList<int> values;
    for (ShareMode mode : availableShareModes(route_.size()))
        values << int(mode);
    return values;
}

QStringList ActivityShareController::shareModeTitles() const
{
    QStringList titles;
    for (ShareMode mode : availableShareModes(route_.size()))
        titles << shareModeTitle(mode);
    return titles;
}

int ActivityShareController::shareModeIndex() const
{
    // This is −1 when the chosen mode is not among those offered for the route.
    return int(availableShareModes(route_.size()).indexOf(chosenShareMode()));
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
    // The transparent picture is given no ratio, and refreshForAspectRatio leaves it out. The two
    // must stay in step, or the control would be shown without effect.
    return chosenShareMode() != ShareMode::transparent;
}

bool ActivityShareController::showsPhotoButton() const
{
    return chosenShareMode() == ShareMode::photo;
}

bool ActivityShareController::showsMapType() const
{
    return chosenShareMode() == ShareMode::overlay || chosenShareMode() == ShareMode::frame;
}

bool ActivityShareController::showsPointsOfInterest() const
{
    // Points of interest belong to the standard map and the elevation style to imagery, so at most
    // one of the two controls is shown.
    return showsMapType() && mapType_ == presentation::MapType::standard;
}

bool ActivityShareController::showsElevationStyle() const
{
    return showsMapType() && mapType_ == presentation::MapType::imagery;
}

bool ActivityShareController::showsAppearance() const
{
    // The photo picture is passed no appearance, and refreshForAppearance does not redraw it.
    return chosenShareMode() != ShareMode::photo;
}

bool ActivityShareController::showsGPXButton() const
{
    return offersGPXExport(route_.size());
}

ActivityShareController::Picture ActivityShareController::pictureOf(ShareMode mode)
{
    // There is no default case, so a compiler can warn when a new mode is not handled. The return
    // after the switch covers a value outside the enum.
    switch (mode) {
    case ShareMode::transparent:
        return Picture::transparent;
    case ShareMode::overlay:
        return Picture::overlay;
    case ShareMode::frame:
        return Picture::frame;
    case ShareMode::photo:
        return Picture::photo;
    }
    return Picture::transparent;
}

QImage ActivityShareController::currentImage() const
{
    return image(pictureOf(chosenShareMode()));
}

bool ActivityShareController::currentImageRendering() const
{
    const Picture shown = pictureOf(chosenShareMode());
    // With 3 requests made and 2 the last one answered, a render is pending; storing answer 3 ends
    // it. Both start equal, so a picture never asked for does not count as rendering.
    return requests_.at(size_t(shown)) != answered_.at(size_t(shown));
}

QString ActivityShareController::shareCardIdentifier() const
{
    return workout_ ? shareCardID(workout_->id) : QString();
}

QUrl ActivityShareController::gpxFileURL() const
{
    return gpxFile_.isEmpty() ? QUrl() : QUrl::fromLocalFile(gpxFile_);
}

// Lifecycle -------------------------------------------------------------------------------------------------------

void ActivityShareController::renderFirstImages()
{
    // The map pictures need a route, and renderAllImages skips them without one. The mode is
    // changed first so that the screen does not open on a picture that will not come.
    if (route_.isEmpty() && (chosenShareMode() == ShareMode::overlay || chosenShareMode() == ShareMode::frame))
        setShareMode(int(ShareMode::transparent));
    renderAllImages();
}

// Rendering -------------------------------------------------------------------------------------------------------

QVariantMap ActivityShareController::statisticsProperties() const
{
    // The keys are plain strings that the QML views read by name, so a rename has to be made on
    // both sides.
    return {
        {QStringLiteral("workoutName"), texts_.workoutName},
        {QStringLiteral("distanceValue"), texts_.distanceValue},
        {QStringLiteral("distanceUnit"), texts_.distanceUnit},
        {QStringLiteral("paceOrElevationValue"), texts_.paceOrElevationValue},
        {QStringLiteral("paceOrElevationLabel"), texts_.paceOrElevationLabel},
        {QStringLiteral("paceOrElevationUnit"), texts_.paceOrElevationUnit},
        {QStringLiteral("durationValue"), texts_.durationValue},
    };
}

QVariantMap ActivityShareController::transparentViewProperties() const
{
    QVariantMap properties = statisticsProperties();
    properties.insert(QStringLiteral("routeCoordinates"), QVariant::fromValue(route_));
    // Share pictures draw every route in the app's accent, whatever colour the workout's kind has.
    properties.insert(QStringLiteral("routeColor"), routeAccentColor());
    properties.insert(QStringLiteral("appearance"), int(chosenAppearance()));
    return properties;
}

// Serves the photo picture as well: `mapImage` then carries the person's photo instead of a map.
QVariantMap ActivityShareController::overlayViewProperties(const QImage& picture) const
{
    QVariantMap properties = statisticsProperties();
    properties.insert(QStringLiteral("mapImage"), picture);
    return properties;
}

QVariantMap ActivityShareController::frameViewProperties(const QImage& map) const
{
    // Starts from the overlay's set, then swaps the workout's name for its date.
    QVariantMap properties = overlayViewProperties(map);
    properties.remove(QStringLiteral("workoutName"));
    properties.insert(QStringLiteral("workoutDate"), texts_.workoutDate);
    return properties;
}

RouteMapRequest ActivityShareController::mapRequest() const
{
    RouteMapRequest request;
    request.route = route_;
    request.ratio = chosenAspectRatio();
    request.mapType = mapType_;
    request.poiFilter = poiFilter_;
    request.elevation = elevation_;
    request.appearance = chosenAppearance();
    if (tileSource_) {
        // Style and darkness are taken from the request filled in above, so the tiles agree with
        // the rest of it. Every map type other than imagery gets the standard tiles.
        request.tiles = tileSource_->layer(request.mapType == presentation::MapType::imagery ? maps::MapStyle::imagery
                                                                                             : maps::MapStyle::standard,
                                           request.appearance == presentation::Appearance::dark);
    }
    const presentation::ShareImageRenderer* given = givenRenderer();
    // A given renderer decides the scale, so the map is taken at the scale of the renderer that
    // draws the picture around it.
    request.scale = given ? given->screenScale() : ui::ViewRenderer::screenScale();
    return request;
}

void ActivityShareController::renderTransparentImage(ImageCompletion done)
{
    presentation::ShareImageRenderer* drawer = renderer();
    // Even a failure has to answer. Without the call to `done` the request would never be marked
    // as answered and the picture would count as rendering for good.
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

// Works in two steps: a map snapshot first, then the QML view drawn around it. The map's choices
// are fixed when the snapshot is requested, whereas the texts are read when it arrives.
void ActivityShareController::renderMapPicture(const QUrl& view, bool frame, ImageCompletion done)
{
    if (route_.isEmpty())
        return done({});
    // Each picture takes a snapshot of its own, with the choices as they stand now.
    QPointer<ActivityShareController> self(this);
    auto drawn = [self, view, frame, done = std::move(done)](std::optional<QImage> map) {
        // Once the controller is gone there is no picture left to store, so the answer is dropped.
        if (!self)
            return;
        if (!map || map->isNull())
            return done({});
        // Asked for again here and not captured, since time may have passed since the snapshot was
        // requested.
        presentation::ShareImageRenderer* drawer = self->renderer();
        if (!drawer)
            return done({});
        const QVariantMap properties = frame ? self->frameViewProperties(*map) : self->overlayViewProperties(*map);
        // The lambda is not mutable, so `done` is const inside it and is copied here.
        drawer->render({view, properties, {}}, done);
    };
    RouteMapRequest request = mapRequest();
    // The overlay's figures lie over the bottom of its map: the route keeps to the part above them.
    if (!frame) {
        request.coveredBottom =
            overlayFiguresHeight(texts_.workoutName, presentation::mapAspectRatioCanvas(request.ratio).width());
    }
    // When set, makeMap_ takes the place of the snapshot maker, with the same arguments and the
    // same callback to answer.
    if (makeMap_)
        makeMap_(request, this, std::move(drawn));
    else
        makeMapSnapshot(request, this, std::move(drawn));
}

// Uses the overlay's view with the photo where its map would be, so both pictures lay out their
// figures alike.
void ActivityShareController::renderPhotoImage(ImageCompletion done)
{
    if (!hasUserPhoto())
        return done({});
    presentation::ShareImageRenderer* drawer = renderer();
    if (!drawer)
        return done({});
    // The ratio is read once, here: a later change starts a render of its own.
    const QImage background = backgroundPhoto(drawer->screenScale());
    drawer->render({overlayViewUrl, overlayViewProperties(background), {}}, std::move(done));
}

// Take the number before starting the render, since a render may answer before its call returns,
// as the early exits do.
quint64 ActivityShareController::nextRequest(Picture picture)
{
    return ++requests_.at(size_t(picture));
}

void ActivityShareController::storeIfNewest(Picture picture, quint64 request, const QImage& image)
{
    // Renders overlap when options change quickly and may answer out of order: an answer to an older request
    // would put back a picture of options that no longer hold.
    if (request != requests_.at(size_t(picture)))
        return;
    // Set before the image, because setImage announces the change itself and its listeners must
    // already find the picture answered.
    answered_.at(size_t(picture)) = request;
    setImage(picture, image);
    // A render that drew nothing changes no image, yet a save waiting for it must hear of it.
    stateChanged();
}

void ActivityShareController::renderMapImages()
{
    // Both numbers are taken before the first render starts, so the frame counts as rendering
    // while it waits its turn. A later refresh of one picture overtakes only that one; the other's
    // answer is still stored.
    const quint64 overlayRequest = nextRequest(Picture::overlay);
    const quint64 frameRequest = nextRequest(Picture::frame);
    QPointer<ActivityShareController> self(this);
    renderOverlayImage([self, overlayRequest, frameRequest](const QImage& overlay) {
        if (!self)
            return;
        // The frame starts only once the overlay is done; both are stored together at the end.
        self->renderFrameImage([self, overlayRequest, frameRequest, overlay](const QImage& frame) {
            // Checked a second time because the controller may be destroyed while the frame is
            // drawn.
            if (!self)
                return;
            self->storeIfNewest(Picture::overlay, overlayRequest, overlay);
            self->storeIfNewest(Picture::frame, frameRequest, frame);
        });
    });
}

// Unlike refresh, this leaves the pictures already held in place until their replacements arrive.
void ActivityShareController::renderAllImages()
{
    const quint64 request = nextRequest(Picture::transparent);
    QPointer<ActivityShareController> self(this);
    renderTransparentImage([self, request](const QImage& image) {
        if (self)
            self->storeIfNewest(Picture::transparent, request, image);
    });
    // The photo picture waits for a photo.
    if (!route_.isEmpty())
        renderMapImages();
}

void ActivityShareController::refresh(Picture picture)
{
    // The number is raised before the picture is cleared, so listeners told of the clearing see a
    // picture being rendered and not one that failed. Clearing it keeps a picture of the former
    // options from being shown or saved meanwhile.
    const quint64 request = nextRequest(picture);
    setImage(picture, {});
    QPointer<ActivityShareController> self(this);
    auto store = [self, picture, request](const QImage& image) {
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

// The two run independently here and each is stored as soon as it is ready, whereas
// renderMapImages draws them one after the other and stores them together.
void ActivityShareController::refreshMapImages()
{
    refresh(Picture::overlay);
    refresh(Picture::frame);
}

void ActivityShareController::refreshForAspectRatio()
{
    refresh(Picture::overlay);
    refresh(Picture::frame);
    // Without a photo this costs no drawing: renderPhotoImage answers at once with a null image.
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
    QImage& slot = images_.at(size_t(picture));
    // Copies of one image share their cache key, so this avoids comparing pixels. Null images have
    // the key 0, so clearing an empty slot announces nothing. Equal pixels from separate renders
    // have different keys and do count as a change.
    if (image.cacheKey() == slot.cacheKey())
        return;
    slot = image;
    stateChanged();
}

std::optional<presentation::ShareCardContext::Card> ActivityShareController::shareCard(const QImage& image) const
{
    // The card's identifier and start date come from the workout, so there is no card without one.
    if (!workout_)
        return std::nullopt;
    return presentation::ShareCardContext::Card{shareCardIdentifier(), texts_.workoutName, texts_.workoutDate,
                                                workout_->startDate, image};
}

// Saving ------------------------------------------------------------------------------------------------------

void ActivityShareController::saveCurrentImageToPhotos()
{
    //: Alert message: workout saved
    saveCurrentImage(translated("Workout snapshot saved to Photos.", "Alert message: workout saved"));
}

// GPX -----------------------------------------------------------------------------------------------------------

void ActivityShareController::exportGPX()
{
    //: Toast: exporting GPX
    const QString title = translated("Exporting GPX\u2026", "Toast: exporting GPX");
    const QColor blue = ui::Colors::value(QStringLiteral("systemBlue"), darkScheme_);
    // A showToast_ that is set takes precedence over the shared toasts. With neither at hand the
    // export goes on without a toast.
    if (showToast_)
        showToast_(title, QString::fromLatin1(gpxSymbol), blue, 1.0);
    else if (presentation::ShareServices* sharing = services())
        sharing->toasts().show(title, QString::fromLatin1(gpxSymbol), blue, 1.0);

    if (!workout_) {
        // Goes through the common end, so this case shows the same alert as a route that could not
        // be read.
        finishGPXExport(std::nullopt);
        return;
    }
    // The route is read again from the store, with its times and altitudes.
    QPointer<ActivityShareController> self(this);
    RouteCompletion answer = [self](std::optional<std::vector<health::Location>> locations) {
        // The result is handed to the main thread before it is used, because finishGPXExport shows
        // alerts and emits signals.
        MainThread::dispatch(self, [self, locations = std::move(locations)] { self->finishGPXExport(locations); });
    };
    if (workoutServices_)
        workoutServices_->records().fetchRoute(*workout_, std::move(answer));
    else
        answer(std::nullopt);
}

void ActivityShareController::finishGPXExport(const std::optional<std::vector<health::Location>>& locations)
{
    // The workout is checked again because it may have been cleared while the route was being
    // read. An empty route is treated like a failed read, so no file without points is written.
    if (!locations || locations->empty() || !workout_) {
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
    const QString document = GPXExporter::generateGPX(points, texts_.workoutName, workout_->startDate);
    const auto path =
        GPXExporter::writeGPXFile(document, GPXExporter::baseFileName(texts_.workoutName, workout_->startDate));
    // On failure gpxFile_ is left alone, so a file from an earlier export keeps its URL.
    if (!path) {
        Log::line(logTag, QStringLiteral("The GPX file of the workout could not be written"));
        //: Alert title: export failed
        showAlert(translated("Export Failed", "Alert title: export failed"),
                  //: Alert message: couldn't create file
                  translated("Couldn't create GPX file.", "Alert message: couldn't create file"));
        return;
    }
    // Only a file at another path is removed. Exporting the same workout twice can give the same
    // path, and deleting it then would remove the file just written.
    if (!gpxFile_.isEmpty() && gpxFile_ != *path)
        GPXExporter::removeGPXFile(gpxFile_);
    // Recorded before the signals: a receiver of shareFileRequested may call finishGPXShare
    // straight away, and that deletes whatever gpxFile_ names.
    gpxFile_ = *path;
    Q_EMIT gpxFileURLChanged();
    Q_EMIT shareFileRequested(QUrl::fromLocalFile(*path));
}

// To be called when sharing is over and not before, since the file is gone afterwards.
void ActivityShareController::finishGPXShare()
{
    removeGPXFile();
}

void ActivityShareController::removeGPXFile()
{
    // Makes a repeated call do nothing, without a second URL change.
    if (gpxFile_.isEmpty())
        return;
    GPXExporter::removeGPXFile(gpxFile_);
    gpxFile_.clear();
    Q_EMIT gpxFileURLChanged();
}

} // namespace vexlo::activity
