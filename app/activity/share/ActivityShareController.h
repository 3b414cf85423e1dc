#pragma once
// The logic of the workout share sheet: its inputs and choices, the four pictures kept ready (transparent card,
// route map with the stats over it or framed, the user's photo with the stats), which change re-renders which
// picture, the share card on screen, saving the picture to the photo library and exporting the route as GPX.
#include "app/activity/detail/ActivityDetailServices.h"
#include "app/activity/share/RouteMapSnapshot.h"
#include "app/presentation/share/SharePreviewController.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/health/HealthTypes.h"
#include "platform/maps/MapCoordinate.h"
#include "platform/maps/MapTiles.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexlo::activity {

class ActivityShareController : public vexlo::presentation::SharePreviewController
{
    Q_OBJECT
    QML_ELEMENT

    /// The detail screen's records, where the GPX export reads the route again; none exports nothing.
    Q_PROPERTY(vexlo::activity::ActivityDetailServices* workoutServices READ workoutServices WRITE setWorkoutServices
                   NOTIFY workoutServicesChanged REQUIRED)
    // The inputs the presenting screen gives; set them before `start`.
    /// The record as a `workoutValue`.
    Q_PROPERTY(QVariant workout READ workoutVariant WRITE setWorkoutVariant NOTIFY inputsChanged)
    /// Where the route map takes its tiles from; the sheet binds it to the MapTileSource singleton.
    Q_PROPERTY(vexlo::maps::MapTileSource* tileSource MEMBER tileSource_ NOTIFY tileSourceChanged)
    Q_PROPERTY(QString workoutName READ workoutName WRITE setWorkoutName NOTIFY inputsChanged)
    Q_PROPERTY(QString workoutDate READ workoutDate WRITE setWorkoutDate NOTIFY inputsChanged)
    Q_PROPERTY(QString distanceValue READ distanceValue WRITE setDistanceValue NOTIFY inputsChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit WRITE setDistanceUnit NOTIFY inputsChanged)
    Q_PROPERTY(
        QString paceOrElevationValue READ paceOrElevationValue WRITE setPaceOrElevationValue NOTIFY inputsChanged)
    Q_PROPERTY(
        QString paceOrElevationLabel READ paceOrElevationLabel WRITE setPaceOrElevationLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString paceOrElevationUnit READ paceOrElevationUnit WRITE setPaceOrElevationUnit NOTIFY inputsChanged)
    Q_PROPERTY(QString durationValue READ durationValue WRITE setDurationValue NOTIFY inputsChanged)
    /// The route in order.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> routeCoordinates READ routeCoordinates WRITE setRouteCoordinates NOTIFY
                   inputsChanged)
    Q_PROPERTY(QColor routeColor READ routeColor WRITE setRouteColor NOTIFY inputsChanged)
    Q_PROPERTY(QString workoutIcon READ workoutIcon WRITE setWorkoutIcon NOTIFY inputsChanged)
    /// The colour scheme the sheet is shown in (the environment's); a change after `start` redraws the maps.
    Q_PROPERTY(bool darkScheme READ darkScheme WRITE setDarkScheme NOTIFY darkSchemeChanged)

    // The user's choices (ShareOptions' cases).
    /// 0 standard, 1 satellite.
    Q_PROPERTY(int mapType READ mapType WRITE setMapType NOTIFY mapTypeChanged)
    /// 0 include all, 1 exclude all.
    Q_PROPERTY(int poiFilter READ poiFilter WRITE setPoiFilter NOTIFY poiFilterChanged)
    /// 0 flat, 1 realistic.
    Q_PROPERTY(int elevationStyle READ elevationStyle WRITE setElevationStyle NOTIFY elevationStyleChanged)

    /// The modes this workout offers (ShareOptions.Mode values) and their titles, in picker order.
    Q_PROPERTY(QList<int> availableShareModes READ availableShareModeValues NOTIFY inputsChanged)
    Q_PROPERTY(QStringList shareModeTitles READ shareModeTitles NOTIFY inputsChanged)
    /// Where the chosen mode sits among the offered ones.
    Q_PROPERTY(int shareModeIndex READ shareModeIndex NOTIFY shareModeIndexChanged)
    Q_PROPERTY(QStringList mapTypeLabels READ mapTypeLabels CONSTANT)
    Q_PROPERTY(QStringList poiFilterLabels READ poiFilterLabels CONSTANT)
    Q_PROPERTY(QStringList elevationStyleLabels READ elevationStyleLabels CONSTANT)

    /// Which option groups the chosen mode shows.
    Q_PROPERTY(bool showsAspectRatio READ showsAspectRatio NOTIFY optionsChanged)
    Q_PROPERTY(bool showsPhotoButton READ showsPhotoButton NOTIFY optionsChanged)
    Q_PROPERTY(bool showsMapType READ showsMapType NOTIFY optionsChanged)
    Q_PROPERTY(bool showsPointsOfInterest READ showsPointsOfInterest NOTIFY optionsChanged)
    Q_PROPERTY(bool showsElevationStyle READ showsElevationStyle NOTIFY optionsChanged)
    Q_PROPERTY(bool showsAppearance READ showsAppearance NOTIFY optionsChanged)
    /// The GPX button: a route of two points or more.
    Q_PROPERTY(bool showsGPXButton READ showsGPXButton NOTIFY inputsChanged)

    Q_PROPERTY(QString shareCardID READ shareCardIdentifier NOTIFY inputsChanged)
    /// The GPX file being shared; empty when none is.
    Q_PROPERTY(QUrl gpxFileURL READ gpxFileURL NOTIFY gpxFileURLChanged)

public:
    enum class Picture { transparent, overlay, frame, photo };

    using MapImageCompletion = std::function<void(std::optional<QImage>)>;
    /// Makes one map picture with the route drawn (`makeMapSnapshot` unless a test gives its own); answers once
    /// on the main thread, never after `context` went.
    using MapSnapshotMaker = std::function<void(const RouteMapRequest&, QObject* context, MapImageCompletion)>;
    using RouteCompletion = std::function<void(std::optional<std::vector<health::Location>>)>;
    using ToastPresenter =
        std::function<void(const QString& title, const QString& symbol, const QColor& tint, double seconds)>;

    explicit ActivityShareController(QObject* parent = nullptr);
    ~ActivityShareController() override;

    ActivityDetailServices* workoutServices() const { return workoutServices_; }
    void setWorkoutServices(ActivityDetailServices* services);

    // Seams; the app's own otherwise.
    void setMapSnapshotMaker(MapSnapshotMaker maker) { makeMap_ = std::move(maker); }
    void setToastPresenter(ToastPresenter presenter) { showToast_ = std::move(presenter); }

    const std::optional<WorkoutData>& workout() const { return workout_; }
    void setWorkout(const std::optional<WorkoutData>& workout);
    QVariant workoutVariant() const;
    void setWorkoutVariant(const QVariant& value);
    QString workoutName() const { return texts_.workoutName; }
    void setWorkoutName(const QString& text) { setText(texts_.workoutName, text); }
    QString workoutDate() const { return texts_.workoutDate; }
    void setWorkoutDate(const QString& text) { setText(texts_.workoutDate, text); }
    QString distanceValue() const { return texts_.distanceValue; }
    void setDistanceValue(const QString& text) { setText(texts_.distanceValue, text); }
    QString distanceUnit() const { return texts_.distanceUnit; }
    void setDistanceUnit(const QString& text) { setText(texts_.distanceUnit, text); }
    QString paceOrElevationValue() const { return texts_.paceOrElevationValue; }
    void setPaceOrElevationValue(const QString& text) { setText(texts_.paceOrElevationValue, text); }
    QString paceOrElevationLabel() const { return texts_.paceOrElevationLabel; }
    void setPaceOrElevationLabel(const QString& text) { setText(texts_.paceOrElevationLabel, text); }
    QString paceOrElevationUnit() const { return texts_.paceOrElevationUnit; }
    void setPaceOrElevationUnit(const QString& text) { setText(texts_.paceOrElevationUnit, text); }
    QString durationValue() const { return texts_.durationValue; }
    void setDurationValue(const QString& text) { setText(texts_.durationValue, text); }
    const QList<maps::Coordinate>& routeCoordinates() const { return route_; }
    void setRouteCoordinates(const QList<maps::Coordinate>& route);
    QColor routeColor() const { return routeColor_; }
    void setRouteColor(const QColor& colour);
    QString workoutIcon() const { return workoutIcon_; }
    void setWorkoutIcon(const QString& symbol);
    bool darkScheme() const { return darkScheme_; }
    void setDarkScheme(bool dark);

    int mapType() const { return int(mapType_); }
    void setMapType(int type);
    int poiFilter() const { return int(poiFilter_); }
    void setPoiFilter(int filter);
    int elevationStyle() const { return int(elevation_); }
    void setElevationStyle(int style);

    QList<int> availableShareModeValues() const;
    QStringList shareModeTitles() const;
    int shareModeIndex() const;
    QStringList mapTypeLabels() const;
    QStringList poiFilterLabels() const;
    QStringList elevationStyleLabels() const;
    bool showsAspectRatio() const;
    bool showsPhotoButton() const;
    bool showsMapType() const;
    bool showsPointsOfInterest() const;
    bool showsElevationStyle() const;
    bool showsAppearance() const;
    bool showsGPXButton() const;

    QImage image(Picture picture) const { return images_.at(size_t(picture)); }
    QImage currentImage() const override;
    bool currentImageRendering() const override;
    QString shareCardIdentifier() const;
    QUrl gpxFileURL() const;

    /// The share mode picker chose the `index`th offered mode.
    Q_INVOKABLE void chooseShareMode(int index);
    Q_INVOKABLE void saveCurrentImageToPhotos();
    Q_INVOKABLE void exportGPX();
    /// The share sheet that took the GPX file closed: the file goes.
    Q_INVOKABLE void finishGPXShare();

    /// The export views' inputs as the renderers give them.
    /// The workout's name and figures as every share picture shows them.
    QVariantMap statisticsProperties() const;
    QVariantMap transparentViewProperties() const;
    QVariantMap overlayViewProperties(const QImage& picture) const;
    QVariantMap frameViewProperties(const QImage& map) const;
    RouteMapRequest mapRequest() const;

Q_SIGNALS:
    void workoutServicesChanged();
    void inputsChanged();
    void tileSourceChanged();
    void darkSchemeChanged();
    void shareModeIndexChanged();
    void mapTypeChanged();
    void poiFilterChanged();
    void elevationStyleChanged();
    void optionsChanged();
    void gpxFileURLChanged();
    /// Hand the file to the platform's share sheet; call `finishGPXShare` when that closes.
    void shareFileRequested(const QUrl& file);

protected:
    std::optional<presentation::ShareCardContext::Card> shareCard(const QImage& image) const override;
    QString cardIdentifier() const override { return shareCardIdentifier(); }
    /// Leaves a map mode the route cannot offer, renders the transparent picture and, with a route, the two map
    /// pictures.
    void renderFirstImages() override;
    void appearanceChosen() override { refreshForAppearance(); }
    void aspectRatioChosen() override { refreshForAspectRatio(); }
    void userPhotoChosen() override { refresh(Picture::photo); }
    /// Removes a GPX file still waiting.
    void stopped() override { removeGPXFile(); }

private:
    struct Texts
    {
        QString workoutName, workoutDate, distanceValue, distanceUnit, paceOrElevationValue, paceOrElevationLabel,
            paceOrElevationUnit, durationValue;
    };
    using ImageCompletion = std::function<void(QImage)>;

    void setText(QString& field, const QString& text);

    // The renderers: each answers once, on the main thread, with a null image when it cannot draw.
    void renderTransparentImage(ImageCompletion done);
    void renderOverlayImage(ImageCompletion done);
    void renderFrameImage(ImageCompletion done);
    void renderPhotoImage(ImageCompletion done);
    void renderMapPicture(const QUrl& view, bool frame, ImageCompletion done);
    void renderMapImages();
    void renderAllImages();
    void refresh(Picture picture);
    void refreshMapImages();
    void refreshForAspectRatio();
    void refreshForAppearance();
    /// Takes the next request number of `picture`; only the newest request's answer is kept.
    static Picture pictureOf(presentation::ShareMode mode);
    quint64 nextRequest(Picture picture);
    void storeIfNewest(Picture picture, quint64 request, const QImage& image);
    void setImage(Picture picture, const QImage& image);

    void finishGPXExport(const std::optional<std::vector<health::Location>>& locations);
    void removeGPXFile();

    std::optional<WorkoutData> workout_;
    Texts texts_;
    QList<maps::Coordinate> route_;
    QColor routeColor_;
    QString workoutIcon_;
    bool darkScheme_ = false;

    presentation::MapType mapType_ = presentation::MapType::standard;
    presentation::POIFilter poiFilter_ = presentation::POIFilter::excludeAll;
    presentation::ElevationStyle elevation_ = presentation::ElevationStyle::realistic;

    std::array<QImage, 4> images_;
    std::array<quint64, 4> requests_{};
    /// The newest request of each picture that has answered; behind `requests_` while it draws.
    std::array<quint64, 4> answered_{};
    QString gpxFile_;
    MapSnapshotMaker makeMap_;
    maps::MapTileSource* tileSource_ = nullptr;
    QPointer<ActivityDetailServices> workoutServices_;
    ToastPresenter showToast_;
};

} // namespace vexlo::activity
