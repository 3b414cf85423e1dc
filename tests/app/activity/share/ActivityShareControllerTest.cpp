// The workout share sheet's logic with a renderer and a map maker that answer when the test says, a photo library
// and a route source that answer on threads of their own: pictures per mode, the trigger table, the newest
// render winning, the share card, saving and the GPX export.
#include "app/activity/share/ActivityShareController.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/workouts/model/GPXExporter.h"
#include "platform/core/DataDirectory.h"
#include "platform/ui/SystemVersion.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/support/Drain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace vexlo;
using namespace vexlo::activity;
using presentation::ShareCardContext;
using presentation::ShareMode;
using Picture = ActivityShareController::Picture;
using Preview = ActivityShareController::Preview;
using photos::PhotoAuthorization;

namespace {

// Fixed, so that tests can compare the identifier of the share card and the ids asked of the route
// source with known values.
const QUuid workoutId = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301");

/// Holds every request until the test completes it, in any order.
class QueuedRenderer : public presentation::ShareImageRenderer
{
public:
    struct Pending
    {
        Request request;
        std::function<void(QImage)> done;
        // Set once the request has had its answer. openFor skips such entries, and answering one
        // twice fails the test.
        bool answered = false;
    };

    // Draws nothing and returns at once. The callback is kept until the test calls complete or
    // fail with this request's index, so a render stays in progress for as long as a test needs.
    void render(Request request, std::function<void(QImage)> done) override
    {
        pending.push_back({std::move(request), std::move(done)});
    }
    // Pixel sizes in the tests are twice the sizes in points because of this scale.
    qreal screenScale() const override { return 2; }

    QImage complete(size_t index, QColor colour = Qt::red, QSize size = {300, 200})
    {
        // The size is given in points. The default 300 x 200 becomes an image of 600 x 400 pixels
        // with a device pixel ratio of 2, the size that the save test reads back from the PNG.
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(colour);
        Pending& entry = pending.at(index);
        EXPECT_FALSE(entry.answered);
        // Marked before the callback runs, so that the request no longer counts as open while the
        // controller reacts to the picture.
        entry.answered = true;
        entry.done(image);
        return image;
    }
    /// Answers request `index` as a drawing that failed: with a null image.
    void fail(size_t index)
    {
        Pending& entry = pending.at(index);
        EXPECT_FALSE(entry.answered);
        entry.answered = true;
        entry.done({});
    }
    /// The open requests for a view, oldest first.
    std::vector<size_t> openFor(const char* view) const
    {
        // The results are indices into the list of all requests. Entries are not removed from it,
        // so an index stays good to the end of the test. Views are matched by the end of their
        // URL, which leaves out the path in front of the file name.
        std::vector<size_t> open;
        for (size_t i = 0; i < pending.size(); ++i)
            if (!pending[i].answered && pending[i].request.view.toString().endsWith(QLatin1String(view)))
                open.push_back(i);
        return open;
    }
    // Unlike openFor this also counts requests that were already answered.
    size_t countFor(const char* view) const
    {
        return size_t(std::count_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.request.view.toString().endsWith(QLatin1String(view));
        }));
    }

    std::vector<Pending> pending;
};

constexpr auto transparentView = "ActivityTransparentShareExportView.qml";
// The photo picture is drawn with this view as well. A test that looks for the photo's request
// must first have answered the overlay's, or must go by the order of the requests.
constexpr auto overlayView = "MapOverlayShareExportView.qml";
constexpr auto frameView = "MapFrameShareExportView.qml";

/// Map pictures answered by the test.
struct QueuedMaps
{
    struct Pending
    {
        RouteMapRequest request;
        ActivityShareController::MapImageCompletion done;
    };
    ActivityShareController::MapSnapshotMaker maker()
    {
        // Captures this object, so it has to live longer than the controller that holds the
        // function. The request is copied, because it arrives as a reference that need not last
        // beyond the call.
        return [this](const RouteMapRequest& request, QObject*, ActivityShareController::MapImageCompletion done) {
            pending.push_back({request, std::move(done)});
        };
    }
    QImage complete(size_t index, QColor colour = Qt::darkGreen)
    {
        // A plain picture of one colour is enough: the tests check that this very map is handed on
        // to the view. A test that needs a failed snapshot calls the stored completion itself with
        // no value.
        QImage map(QSize(600, 600), QImage::Format_ARGB32_Premultiplied);
        map.fill(colour);
        pending.at(index).done(map);
        return map;
    }
    std::vector<Pending> pending;
};

// Calls its completions on threads of its own, so an outcome is not there when the controller's
// call returns. Tests have to wait for it or drain the main thread before they check alerts or
// saved pictures.
class FakePhotoLibrary : public photos::PhotoLibrary
{
public:
    // A std::thread that is destroyed while still joinable ends the program, and the threads read
    // members of this object, so all of them are joined first.
    ~FakePhotoLibrary() override
    {
        for (auto& thread : threads)
            thread.join();
    }
    PhotoAuthorization authorizationStatus() const override { return answer; }
    void requestAddOnlyAuthorization(std::function<void(PhotoAuthorization)> completion) override
    {
        threads.emplace_back([this, completion] { completion(answer); });
    }
    void savePng(const QByteArray& png, std::function<void(photos::PhotoSaveResult)> completion) override
    {
        {
            // Guards only the list of saved pictures. The lock is released before the answering
            // thread starts, so a completion can ask for savedCount without blocking itself.
            std::lock_guard lock(mutex);
            saved.push_back(png);
        }
        // The picture is recorded whatever the result is, so a save that the library rejects still
        // counts as one picture handed over.
        threads.emplace_back([this, completion] { completion(result); });
    }
    size_t savedCount()
    {
        std::lock_guard lock(mutex);
        return saved.size();
    }

    PhotoAuthorization answer = PhotoAuthorization::authorized;
    // By default a success with no error text.
    photos::PhotoSaveResult result{true, {}};
    std::mutex mutex;
    std::vector<QByteArray> saved;
    std::vector<std::thread> threads;
};

// The figures fit the texts set in the fixture: 5000 m in 1800 s is 360 s per kilometre, shown as
// 6:00. The start, 7:05 UTC on 2 March 2025, comes back in the GPX time and in the file name.
WorkoutData morningRun()
{
    WorkoutData workout;
    workout.id = workoutId;
    workout.workoutType = QStringLiteral("Running");
    workout.startDate = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
    workout.duration = 1800;
    workout.distance = 5000;
    return workout;
}

// The number of points matters more than their place: none leaves no map modes, one gives map
// modes without a GPX export, and two or more give both.
QList<maps::Coordinate> route(int points)
{
    QList<maps::Coordinate> coordinates;
    for (int i = 0; i < points; ++i)
        coordinates.append({51.5 + i * 0.001, -0.12 + i * 0.0005});
    return coordinates;
}

// The second goes straight into a QTime and so has to be from 0 to 59.
health::Location location(double latitude, double longitude, double altitude, int second)
{
    health::Location point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.altitude = altitude;
    point.timestamp = QDateTime(QDate(2025, 3, 2), QTime(7, 5, second), QTimeZone::utc());
    return point;
}

struct Fixture
{
    explicit Fixture(int routePoints = 3)
    {
        controller.setRenderer(renderer);
        controller.setServices(&services);
        controller.setUserActivities(&userActivities);
        controller.setMapSnapshotMaker(maps.maker());
        controller.setToastPresenter(
            [this](const QString& title, const QString& symbol, const QColor&, double seconds) {
                // Title, symbol and seconds are joined into one text so that a test can compare a
                // whole toast at once.
                toasts.append(title + u'|' + symbol + u'|' + QString::number(seconds));
            });
        controller.setWorkoutServices(&records.services);
        controller.setWorkout(morningRun());
        controller.setWorkoutName(QStringLiteral("Outdoor Run"));
        controller.setWorkoutDate(QStringLiteral("Sunday, March 2, 2025 at 7:05 AM"));
        controller.setDistanceValue(QStringLiteral("5.00"));
        controller.setDistanceUnit(QStringLiteral("km"));
        controller.setPaceOrElevationValue(QStringLiteral("6:00"));
        controller.setPaceOrElevationLabel(QStringLiteral("Pace"));
        controller.setPaceOrElevationUnit(QStringLiteral("/km"));
        controller.setDurationValue(QStringLiteral("30m"));
        controller.setRouteCoordinates(route(routePoints));
    }

    /// The sheet appeared and its first renders all came back.
    void startAndFinishFirstRenders()
    {
        // The answers follow the order in which the controller asks. The card is requested first;
        // the frame's snapshot is requested only after the overlay is drawn. That is why the
        // newest map request is looked up again before each answer instead of being taken from a
        // fixed list.
        controller.start();
        renderer->complete(renderer->openFor(transparentView).at(0), Qt::blue);
        // Without a route no snapshot was requested, and the index below would run past the start
        // of the list.
        if (controller.routeCoordinates().isEmpty())
            return;
        maps.complete(maps.pending.size() - 1);
        renderer->complete(renderer->openFor(overlayView).at(0), Qt::green);
        maps.complete(maps.pending.size() - 1);
        renderer->complete(renderer->openFor(frameView).at(0), Qt::yellow);
    }

    QByteArray photoData(QSize size = {400, 300})
    {
        // Encodes a real PNG in memory, so the controller has to decode it as it would a picked
        // file.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QByteArray data;
        QBuffer buffer(&data);
        // The buffer must be open for writing before the image can be saved into it.
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }
    void pickPhoto(QSize size = {400, 300})
    {
        controller.loadSelectedPhoto(photoData(size));
        // Decoding does not finish within the call. Both conditions are needed: when a photo is
        // replaced, hasUserPhoto is already true from the old one, and only the end of loading
        // shows that the new one is in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.hasUserPhoto() && !controller.photoLoading(); }, 5000));
    }

    std::shared_ptr<QueuedRenderer> renderer = std::make_shared<QueuedRenderer>();
    std::shared_ptr<FakePhotoLibrary> library = std::make_shared<FakePhotoLibrary>();
    QueuedMaps maps;
    ShareCardContext context;
    ui::Haptics haptics{nullptr};
    presentation::ToastWindowManager toastWindow{haptics};
    presentation::ShareServices services{library, context, toastWindow};
    intents::UserActivityCenter userActivities;
    QStringList toasts;
    QList<QUuid> routeAsks;
    // Copied when the route is asked for, so a test has to set it before it starts the export. No
    // value and an empty list are two separate cases.
    std::optional<std::vector<health::Location>> storedRoute;
    /// The store's route, answered from a thread of its own.
    test::HeldDetailServices records{[this] {
        // This runs while the members are still being set up, so it only builds the services; the
        // route answer reads the fixture later, when it is called.
        test::ScriptedDetailServices scripted;
        scripted.route = [this](const WorkoutData& workout, ActivityShareController::RouteCompletion done) {
            routeAsks.append(workout.id);
            // The completion runs on another thread, but that thread is joined at once, so none
            // outlives the request. What the controller then does on the main thread still has to
            // be drained by the test.
            std::thread([done, answer = storedRoute] { done(answer); }).join();
        };
        return scripted;
    }()};
    // Declared last, so it is destroyed first, while the renderer, the maps, the services and the
    // activities it was given still exist.
    ActivityShareController controller;
};

// Sets the system's major version for a scope. The destructor puts it back to 0 even when a failed
// ASSERT leaves the test early, so that later tests do not see the forced version.
struct VersionScope
{
    explicit VersionScope(int version) { SystemVersion::setMajorVersion(version); }
    ~VersionScope() { SystemVersion::setMajorVersion(0); }
};

} // namespace

TEST(ActivityShareController, StartRendersTheTransparentCardThenOverlayThenFrameEachWithItsOwnSnapshot)
{
    Fixture f;
    f.controller.setAppearance(int(presentation::Appearance::dark));
    EXPECT_TRUE(f.renderer->pending.empty()); // nothing renders before the sheet appears
    f.controller.start();
    ASSERT_EQ(f.renderer->countFor(transparentView), 1u);
    const QVariantMap card = f.renderer->pending[0].request.properties;
    EXPECT_EQ(card.value("workoutName").toString(), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(card.value("paceOrElevationUnit").toString(), QStringLiteral("/km"));
    EXPECT_EQ(card.value("appearance").toInt(), int(presentation::Appearance::dark));
    EXPECT_EQ(card.value("routeColor").value<QColor>(), QColor(0xED, 0x77, 0x2F));
    EXPECT_EQ(card.value("routeCoordinates").value<QList<maps::Coordinate>>().size(), 3);
    // An empty size in the request leaves the size to the view.
    EXPECT_TRUE(f.renderer->pending[0].request.size.isEmpty()); // the view's own size

    // The overlay's snapshot first; the frame's starts only once the overlay is drawn.
    ASSERT_EQ(f.maps.pending.size(), 1u);
    EXPECT_EQ(f.maps.pending[0].request.ratio, presentation::MapAspectRatio::square);
    EXPECT_EQ(f.maps.pending[0].request.poiFilter, presentation::POIFilter::excludeAll);
    EXPECT_EQ(f.maps.pending[0].request.elevation, presentation::ElevationStyle::realistic);
    EXPECT_EQ(f.maps.pending[0].request.appearance, presentation::Appearance::dark);
    EXPECT_EQ(f.maps.pending[0].request.scale, 2);
    const QImage map = f.maps.complete(0);
    ASSERT_EQ(f.renderer->countFor(overlayView), 1u);
    const QVariantMap overlay = f.renderer->pending[1].request.properties;
    // The snapshot has to reach the view unchanged. The request's index is 1, because the
    // renderer's list counts all views together: 0 is the card, 1 the overlay, 2 the frame.
    EXPECT_EQ(overlay.value("mapImage").value<QImage>(), map);
    EXPECT_EQ(overlay.value("workoutName").toString(), QStringLiteral("Outdoor Run"));
    // The overlay carries the workout's name and no date, the frame the date and no name, so the
    // two sets of properties must not be mixed up.
    EXPECT_FALSE(overlay.contains("workoutDate"));
    // Still one snapshot: the frame's must not be asked for while the overlay is being drawn.
    EXPECT_EQ(f.maps.pending.size(), 1u);
    const QImage overlayImage = f.renderer->complete(1, Qt::green);
    ASSERT_EQ(f.maps.pending.size(), 2u);
    f.maps.complete(1);
    const QVariantMap frame = f.renderer->pending[2].request.properties;
    EXPECT_EQ(frame.value("workoutDate").toString(), QStringLiteral("Sunday, March 2, 2025 at 7:05 AM"));
    EXPECT_FALSE(frame.contains("workoutName"));
    // Both map pictures are stored together, at the end.
    f.controller.setShareMode(int(ShareMode::overlay));
    EXPECT_TRUE(f.controller.currentImage().isNull());
    const QImage frameImage = f.renderer->complete(2, Qt::yellow);
    EXPECT_EQ(f.controller.currentImage(), overlayImage);
    EXPECT_EQ(f.controller.image(Picture::frame), frameImage);
    // The card's request was left open on purpose. Its picture stays absent, which shows that the
    // map pictures do not depend on it.
    EXPECT_TRUE(f.controller.image(Picture::transparent).isNull());
    EXPECT_TRUE(f.controller.image(Picture::photo).isNull()); // no photo yet
}

TEST(ActivityShareController, WithoutARouteOnlyTheCardRendersAndAMapModeFallsBackToTransparent)
{
    Fixture f(0);
    // A mode that needs a map is chosen before the sheet appears. start() has to correct it, and
    // exactly one change signal tells the view.
    f.controller.setShareMode(int(ShareMode::frame));
    QSignalSpy modes(&f.controller, &ActivityShareController::shareModeChanged);
    f.controller.start();
    EXPECT_EQ(f.controller.shareMode(), int(ShareMode::transparent));
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(f.renderer->pending.size(), 1u);
    EXPECT_TRUE(f.maps.pending.empty()); // no snapshot without a route
    EXPECT_EQ(f.controller.shareModeTitles(), (QStringList{QStringLiteral("Transparent"), QStringLiteral("Photo")}));
    EXPECT_FALSE(f.controller.showsGPXButton());
    // The argument is a position in the modes on offer, not a ShareMode value. With only
    // Transparent and Photo left, position 1 is Photo.
    f.controller.chooseShareMode(1);
    EXPECT_EQ(f.controller.shareMode(), int(ShareMode::photo));
    EXPECT_EQ(f.controller.shareModeIndex(), 1);

    // The map refreshes of an option change end empty at once.
    f.controller.setMapAspectRatio(int(presentation::MapAspectRatio::sixteenNine));
    EXPECT_TRUE(f.maps.pending.empty());
    // There is nothing to wait for without a route: no snapshot is requested and the picture is
    // simply absent.
    EXPECT_TRUE(f.controller.image(Picture::overlay).isNull());
}

TEST(ActivityShareController, WithARouteAMapModeStaysAndOneCoordinateOffersEveryModeButNoGPX)
{
    // One coordinate is the limit between the two rules: it is enough for the map modes, while the
    // GPX button needs at least two.
    Fixture f(1);
    f.controller.setShareMode(int(ShareMode::overlay));
    f.controller.start();
    EXPECT_EQ(f.controller.shareMode(), int(ShareMode::overlay));
    EXPECT_EQ(f.controller.availableShareModeValues().size(), 4);
    EXPECT_FALSE(f.controller.showsGPXButton());
    f.controller.setRouteCoordinates(route(2));
    EXPECT_TRUE(f.controller.showsGPXButton());
}

TEST(ActivityShareController, EachChangeRefreshesThePicturesOfTheTriggerTable)
{
    struct Case
    {
        const char* change;
        std::function<void(ActivityShareController&)> apply;
        // Which of the four pictures the change has to draw again.
        bool transparent, overlay, frame, photo;
    };
    // The photo depends on the aspect ratio because it is cropped to that canvas, and not on the
    // options of the map. Appearance is the one option here that also redraws the transparent
    // card. Choosing a mode, or setting an option to the value it already has, draws nothing.
    const Case cases[] = {
        {"aspect ratio", [](auto& c) { c.setMapAspectRatio(int(presentation::MapAspectRatio::threeFour)); }, false,
         true, true, true},
        {"map type", [](auto& c) { c.setMapType(int(presentation::MapType::imagery)); }, false, true, true, false},
        {"points of interest", [](auto& c) { c.setPoiFilter(int(presentation::POIFilter::includeAll)); }, false, true,
         true, false},
        {"elevation", [](auto& c) { c.setElevationStyle(int(presentation::ElevationStyle::flat)); }, false, true, true,
         false},
        {"colour scheme", [](auto& c) { c.setDarkScheme(true); }, false, true, true, false},
        {"appearance", [](auto& c) { c.setAppearance(int(presentation::Appearance::dark)); }, true, true, true, false},
        {"share mode", [](auto& c) { c.setShareMode(int(ShareMode::frame)); }, false, false, false, false},
        {"same value", [](auto& c) { c.setMapType(int(presentation::MapType::standard)); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new fixture for each row, so that one change cannot hide or cause the refresh of
        // another.
        Fixture f;
        // All four pictures have to exist before the change. Only then does an absent picture
        // afterwards mean that the change cleared it.
        f.startAndFinishFirstRenders();
        f.pickPhoto();
        // The overlay was answered before, so the open request for this view can only be the
        // photo's.
        f.renderer->complete(f.renderer->openFor(overlayView).at(0), Qt::cyan); // the photo picture
        const size_t requestsBefore = f.renderer->pending.size();
        const size_t mapsBefore = f.maps.pending.size();
        const int appearanceBefore = f.controller.appearance();
        c.apply(f.controller);
        // A refresh clears its picture at once; the others stay.
        EXPECT_EQ(f.controller.image(Picture::transparent).isNull(), c.transparent);
        EXPECT_EQ(f.controller.image(Picture::overlay).isNull(), c.overlay);
        EXPECT_EQ(f.controller.image(Picture::frame).isNull(), c.frame);
        EXPECT_EQ(f.controller.image(Picture::photo).isNull(), c.photo);
        // On a refresh the overlay and the frame both ask for their snapshot at once, unlike at
        // the start, where the frame waits.
        const size_t snapshots = size_t(c.overlay) + size_t(c.frame);
        EXPECT_EQ(f.maps.pending.size() - mapsBefore, snapshots);
        // The map pictures do not show up here, because their render begins only after the
        // snapshot has been answered, which this test does not do. An aspect ratio change, for
        // example, gives two snapshots and one render, that of the photo.
        EXPECT_EQ(f.renderer->pending.size() - requestsBefore, size_t(c.transparent) + size_t(c.photo));
        if (std::string(c.change) == "colour scheme") {
            EXPECT_EQ(f.controller.appearance(), appearanceBefore); // the scheme leaves the option alone
        }
    }
}

TEST(ActivityShareController, OverlappingRendersKeepTheNewestRequestsPicture)
{
    Fixture f;
    f.startAndFinishFirstRenders();
    f.pickPhoto({400, 300});
    f.controller.setShareMode(int(ShareMode::photo));
    // The overlay has been answered already, so this one request is the photo's first render; it
    // is left open until the very end.
    ASSERT_EQ(f.renderer->openFor(overlayView).size(), 1u);
    const size_t firstPhoto = f.renderer->openFor(overlayView).at(0);
    // Two ratio changes in quick succession: two photo renders (and two map refreshes each) overlap.
    f.controller.setMapAspectRatio(int(presentation::MapAspectRatio::nineSixteen));
    f.controller.setMapAspectRatio(int(presentation::MapAspectRatio::sixteenNine));
    const auto photos = f.renderer->openFor(overlayView);
    // The first render and one for each ratio change. The map refreshes have not reached the
    // renderer, as their snapshots are unanswered.
    ASSERT_EQ(photos.size(), 3u);
    const size_t last = photos.back();
    const QImage background = f.renderer->pending[last].request.properties.value("mapImage").value<QImage>();
    // A 16:9 canvas 600 high is 1066.67 wide, rounded to 1067. At scale 2 that is 2134 x 1200
    // pixels.
    EXPECT_EQ(background.size(), QSize(1067 * 2, 600 * 2)); // the canvas of the ratio chosen last, at scale 2

    // The newest answers first; the older ones come late and must not put their picture back.
    const QImage newest = f.renderer->complete(last, Qt::darkMagenta);
    // From here on the picture must not change: the answers to the second and the first request
    // come after this one and are both out of date.
    EXPECT_EQ(f.controller.currentImage(), newest);
    f.renderer->complete(photos[1], Qt::gray);
    f.renderer->complete(firstPhoto, Qt::black);
    EXPECT_EQ(f.controller.currentImage(), newest);

    // The same for the maps: the first refresh's snapshot answers after the second's.
    f.controller.setShareMode(int(ShareMode::overlay));
    // Snapshots of the ratio changes are still open in the list, so the new ones are counted from
    // here: 0 and 1 are the overlay and the frame of the first change, 2 and 3 those of the
    // second.
    const size_t mapsBefore = f.maps.pending.size();
    f.controller.setMapType(int(presentation::MapType::imagery));
    f.controller.setMapType(int(presentation::MapType::standard));
    ASSERT_EQ(f.maps.pending.size() - mapsBefore, 4u); // overlay and frame, twice
    EXPECT_EQ(f.maps.pending[mapsBefore].request.mapType, presentation::MapType::imagery);
    f.maps.complete(mapsBefore + 2); // the newer overlay snapshot
    const QImage newerOverlay = f.renderer->complete(f.renderer->openFor(overlayView).back(), Qt::darkCyan);
    f.maps.complete(mapsBefore);
    // The outdated snapshot still leads to a render, which is what back() picks up here. It is the
    // finished picture that has to be dropped, so checking for the newest request before the
    // render alone would not be enough.
    f.renderer->complete(f.renderer->openFor(overlayView).back(), Qt::darkRed);
    EXPECT_EQ(f.controller.currentImage(), newerOverlay);
}

TEST(ActivityShareController, AFailedSnapshotLeavesTheMapPictureAbsent)
{
    Fixture f;
    f.controller.start();
    f.renderer->complete(0);
    // No value stands for a snapshot that could not be made. The sequence has to go on to the
    // frame all the same.
    f.maps.pending[0].done(std::nullopt);
    ASSERT_EQ(f.maps.pending.size(), 2u); // the frame still takes its own
    f.maps.pending[1].done(std::nullopt);
    EXPECT_TRUE(f.controller.image(Picture::overlay).isNull());
    EXPECT_TRUE(f.controller.image(Picture::frame).isNull());
    // Without a map the view is not rendered at all, so no picture with an empty background can
    // come about.
    EXPECT_EQ(f.renderer->countFor(overlayView), 0u);
    f.controller.setShareMode(int(ShareMode::frame));
    EXPECT_EQ(f.controller.preview(), Preview::Progress);
}

TEST(ActivityShareController, PhotoModeShowsThePlaceholderUntilAPhotoLoadsAndTheOptionGroupsFollowTheMode)
{
    Fixture f;
    f.startAndFinishFirstRenders();
    f.controller.setShareMode(int(ShareMode::photo));
    // Without a photo there is nothing to draw, so the placeholder is shown and not the progress.
    EXPECT_EQ(f.controller.preview(), Preview::Placeholder);
    EXPECT_TRUE(f.controller.showsAspectRatio());
    EXPECT_TRUE(f.controller.showsPhotoButton());
    EXPECT_FALSE(f.controller.showsAppearance());
    EXPECT_FALSE(f.controller.showsMapType());
    EXPECT_EQ(f.controller.photoButtonText(), QStringLiteral("Select Photo"));

    // A pick that is no image changes nothing.
    f.controller.loadSelectedPhoto(QByteArray("not an image"));
    // Waits only for the end of loading, since hasUserPhoto is expected to stay false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.controller.photoLoading(); }, 5000));
    EXPECT_FALSE(f.controller.hasUserPhoto());
    // A rejected pick must not start a render either.
    EXPECT_EQ(f.renderer->openFor(overlayView).size(), 0u);

    f.pickPhoto({400, 300});
    EXPECT_EQ(f.controller.photoButtonText(), QStringLiteral("Change Photo"));
    // The photo is decoded, but its picture is still with the renderer, so the preview has moved
    // from the placeholder to the progress.
    EXPECT_EQ(f.controller.preview(), Preview::Progress);
    const size_t request = f.renderer->openFor(overlayView).at(0);
    // 400 x 300 on the 600 x 600 canvas: scaled by 2 and cut equally left and right.
    EXPECT_EQ(f.renderer->pending[request].request.properties.value("mapImage").value<QImage>().size(),
              QSize(1200, 1200));
    f.renderer->complete(request, Qt::cyan);
    EXPECT_EQ(f.controller.preview(), Preview::Image);

    struct Case
    {
        ShareMode mode;
        bool ratio, photo, mapType, appearance;
    };
    // The groups follow what a mode draws: the transparent card has no canvas to choose, and the
    // photo replaces the map, so it offers neither map type nor appearance.
    const Case cases[] = {{ShareMode::transparent, false, false, false, true},
                          {ShareMode::overlay, true, false, true, true},
                          {ShareMode::frame, true, false, true, true},
                          {ShareMode::photo, true, true, false, false}};
    for (const Case& c : cases) {
        f.controller.setShareMode(int(c.mode));
        EXPECT_EQ(f.controller.showsAspectRatio(), c.ratio) << int(c.mode);
        EXPECT_EQ(f.controller.showsPhotoButton(), c.photo) << int(c.mode);
        EXPECT_EQ(f.controller.showsMapType(), c.mapType) << int(c.mode);
        EXPECT_EQ(f.controller.showsAppearance(), c.appearance) << int(c.mode);
    }
    f.controller.setShareMode(int(ShareMode::frame));
    // Points of interest and elevation exclude each other here: the standard map offers the first,
    // imagery the second.
    EXPECT_TRUE(f.controller.showsPointsOfInterest());
    EXPECT_FALSE(f.controller.showsElevationStyle());
    f.controller.setMapType(int(presentation::MapType::imagery));
    EXPECT_FALSE(f.controller.showsPointsOfInterest());
    EXPECT_TRUE(f.controller.showsElevationStyle());
}

TEST(ActivityShareController, PublishesTheCardOfThePictureOnScreenAndWithdrawsOnlyItsOwn)
{
    // Set before the fixture, so the version is in force when the controller is created and until
    // after it is destroyed.
    VersionScope version(27);
    Fixture f;
    f.controller.start();
    EXPECT_FALSE(f.context.current()); // no picture yet
    const QImage card = f.renderer->complete(0, Qt::blue);
    ASSERT_TRUE(f.context.current());
    // The identifier uses the workout's id in upper case and without braces. QUuid's own default
    // text is lower case with braces, so both differences matter to whoever looks the card up.
    EXPECT_EQ(f.context.current()->id, QStringLiteral("workout-3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_EQ(f.context.current()->name, QStringLiteral("Outdoor Run"));
    EXPECT_EQ(f.context.current()->date, QStringLiteral("Sunday, March 2, 2025 at 7:05 AM"));
    EXPECT_EQ(f.context.current()->creationDate, morningRun().startDate);
    EXPECT_EQ(f.context.current()->image, card);
    const auto activity = f.userActivities.current();
    // Stops the test before the optional is read when no activity was published.
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->type, QStringLiteral("com.korvanel.Vexlo.shareCard"));
    EXPECT_EQ(activity->title, QStringLiteral("Outdoor Run"));
    EXPECT_EQ(activity->entityIdentifier, f.controller.shareCardIdentifier());

    // A mode whose picture is not ready withdraws the card and the activity.
    f.controller.setShareMode(int(ShareMode::overlay));
    // The card describes the picture on screen. The overlay has not been drawn, so offering the
    // transparent card any longer would share something the user no longer sees.
    EXPECT_FALSE(f.context.current());
    EXPECT_EQ(f.userActivities.current(), std::nullopt);
    f.controller.setShareMode(int(ShareMode::transparent));
    // Back again without a new render: the transparent picture was kept while another mode was
    // shown.
    ASSERT_TRUE(f.context.current());

    // Another screen's card stays when this sheet goes.
    f.context.setCurrent({QStringLiteral("steps-daily-1"), {}, {}, {}, card});
    // The context is shared between screens and now holds a card with another id. Stopping must
    // leave it alone; clearing without a comparison would remove the other screen's card.
    f.controller.stop();
    ASSERT_TRUE(f.context.current());
    EXPECT_EQ(f.context.current()->id, QStringLiteral("steps-daily-1"));
}

TEST(ActivityShareController, SavingReportsEachOutcomeOfTheLibrary)
{
    struct Case
    {
        const char* name;
        bool hasPicture; // else the picture's render draws nothing
        PhotoAuthorization answer;
        photos::PhotoSaveResult result;
        const char* title; // "" for no alert
        const char* message;
        // How many pictures reach the library, whether or not it accepts them.
        size_t saved;
    };
    // Limited access is enough to save. Denied and restricted give the same message and never
    // reach the library. An undecided answer ends quietly, without alert or picture. When the
    // library rejects a picture its own text is shown, and a general one when it gives none; in
    // both cases the picture was handed over, so the count is 1.
    const Case cases[] = {
        {"no picture",
         false,
         PhotoAuthorization::authorized,
         {true, {}},
         "Save Failed",
         "Couldn't prepare image for saving.",
         0},
        {"denied",
         true,
         PhotoAuthorization::denied,
         {true, {}},
         "Permission Needed",
         "Please allow Photos access in Settings to save images.",
         0},
        {"restricted",
         true,
         PhotoAuthorization::restricted,
         {true, {}},
         "Permission Needed",
         "Please allow Photos access in Settings to save images.",
         0},
        {"undecided", true, PhotoAuthorization::notDetermined, {true, {}}, "", "", 0},
        {"limited", true, PhotoAuthorization::limited, {true, {}}, "Saved", "Workout snapshot saved to Photos.", 1},
        {"authorized",
         true,
         PhotoAuthorization::authorized,
         {true, {}},
         "Saved",
         "Workout snapshot saved to Photos.",
         1},
        {"rejected silently",
         true,
         PhotoAuthorization::authorized,
         {false, {}},
         "Save Failed",
         "Something went wrong while saving.",
         1},
        {"rejected",
         true,
         PhotoAuthorization::authorized,
         {false, QStringLiteral("The disk is full.")},
         "Save Failed",
         "The disk is full.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.library->answer = c.answer;
        f.library->result = c.result;
        f.controller.start();
        // Either way the render is finished before the save, so the save has nothing to wait for
        // and must decide at once.
        if (c.hasPicture)
            f.renderer->complete(0);
        else
            f.renderer->fail(0);
        f.controller.saveCurrentImageToPhotos();
        // An expected alert can be waited for. The absence of one cannot, so the other branch
        // waits until all that could raise it has run.
        if (*c.title) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.alertShown(); }, 5000));
        } else {
            // The undecided answer: once it has come and been handled, still no alert.
            for (auto& thread : f.library->threads)
                thread.join();
            // The library's destructor joins whatever is in the list, and joining a thread a
            // second time throws.
            f.library->threads.clear();
            ASSERT_TRUE(vexlo::testing::drainMainThread(2));
        }
        EXPECT_EQ(f.controller.alertTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(f.controller.alertMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.library->savedCount(), c.saved);
        if (c.saved) {
            // The picture is 300 x 200 points at scale 2, and the file has to keep all its pixels.
            EXPECT_EQ(QImage::fromData(f.library->saved.front(), "PNG").size(), QSize(600, 400));
        }
    }
}

TEST(ActivityShareController, ASaveTappedWhileThePictureIsDrawnWaitsForItAndSavesIt)
{
    // Save at once after choosing a photo: the photo is still decoded, then its picture drawn.
    {
        Fixture f;
        f.startAndFinishFirstRenders();
        f.controller.setShareMode(int(ShareMode::photo));
        f.controller.loadSelectedPhoto(f.photoData());
        // At this moment there is neither a photo nor a picture, but one is on its way, so the
        // save must wait and not report a failure.
        f.controller.saveCurrentImageToPhotos();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.hasUserPhoto() && !f.controller.photoLoading(); }, 5000));
        EXPECT_FALSE(f.controller.alertShown());
        // The photo has been decoded, but the picture is still being drawn. Saving now would have
        // nothing to hand over.
        EXPECT_EQ(f.library->savedCount(), 0u);
        f.renderer->complete(f.renderer->openFor(overlayView).at(0), Qt::cyan, {600, 600});
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.alertShown(); }, 5000));
        EXPECT_EQ(f.controller.alertTitle(), QStringLiteral("Saved"));
        ASSERT_EQ(f.library->savedCount(), 1u);
        const QImage saved = QImage::fromData(f.library->saved.front(), "PNG");
        EXPECT_EQ(saved.size(), QSize(1200, 1200));
        // The colour tells which render was saved, as each one in this test is filled with its
        // own.
        EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::cyan));
    }
    // A new photo while the old one's picture is shown: the new one's picture is saved.
    {
        Fixture f;
        f.startAndFinishFirstRenders();
        f.controller.setShareMode(int(ShareMode::photo));
        f.pickPhoto();
        f.renderer->complete(f.renderer->openFor(overlayView).at(0), Qt::cyan, {600, 600});
        f.controller.loadSelectedPhoto(f.photoData({300, 400}));
        // A finished picture is on screen, the cyan one of the old photo. Saving it would be
        // wrong, because the new photo is already loading, so the save has to look at the loading
        // as well as at the picture.
        f.controller.saveCurrentImageToPhotos();
        f.controller.saveCurrentImageToPhotos(); // a second tap while it waits saves once
        // hasUserPhoto is true from the first photo already, so only the end of loading is a
        // useful sign.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.controller.photoLoading(); }, 5000));
        f.renderer->complete(f.renderer->openFor(overlayView).at(0), Qt::darkCyan, {600, 600});
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.alertShown(); }, 5000));
        ASSERT_EQ(f.library->savedCount(), 1u);
        EXPECT_EQ(QImage::fromData(f.library->saved.front(), "PNG").pixelColor(0, 0), QColor(Qt::darkCyan));
    }
    // The first picture is still drawn when the sheet opens.
    {
        Fixture f;
        f.controller.start();
        f.controller.saveCurrentImageToPhotos();
        EXPECT_FALSE(f.controller.alertShown());
        f.renderer->complete(f.renderer->openFor(transparentView).at(0), Qt::blue);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.alertShown(); }, 5000));
        EXPECT_EQ(f.controller.alertTitle(), QStringLiteral("Saved"));
        EXPECT_EQ(f.library->savedCount(), 1u);
    }
    // A sheet closed while its save waits saves nothing.
    {
        Fixture f;
        f.controller.start();
        f.controller.saveCurrentImageToPhotos();
        // Stopping has to drop the waiting save. The renderer still answers afterwards, and that
        // late picture must not bring the save back.
        f.controller.stop();
        f.renderer->complete(f.renderer->openFor(transparentView).at(0), Qt::blue);
        // Gives anything still posted to the main thread the chance to run; otherwise the two
        // checks below could pass merely because they came too early.
        ASSERT_TRUE(vexlo::testing::drainMainThread(2));
        EXPECT_FALSE(f.controller.alertShown());
        EXPECT_EQ(f.library->savedCount(), 0u);
    }
}

TEST(ActivityShareController, AnAlertEqualInTextStillCountsAsANewOne)
{
    Fixture f;
    // The sheet was never started, so there is no picture and none is being drawn. The save fails
    // at once and the alert is there without waiting.
    f.controller.saveCurrentImageToPhotos();
    const QString first = f.controller.alertId();
    ASSERT_TRUE(f.controller.alertShown());
    f.controller.dismissAlert();
    EXPECT_FALSE(f.controller.alertShown());
    f.controller.saveCurrentImageToPhotos();
    EXPECT_TRUE(f.controller.alertShown());
    // The two alerts have the same title and message, so only the id can tell the view that
    // another one has come.
    EXPECT_NE(f.controller.alertId(), first);
}

namespace {

/// The GPX document's structure as GPX 1.1 lays it out, read back with an XML reader: the root and its namespace,
/// the metadata's name and time, one track of that name with one segment, and each track point with its
/// latitude and longitude attributes and, in this order, an optional elevation and its time.
struct ReadGpx
{
    // Empty as long as the structure is right. Otherwise it holds the first problem found and the
    // reader's line number.
    QString error;
    QString metadataName, trackName, metadataTime;
    struct Point
    {
        double latitude = 0, longitude = 0;
        // No value means that the point had no elevation element, which is different from an
        // elevation of 0.
        std::optional<double> elevation;
        // Kept as text, so that the exact form of the time can be compared, with its milliseconds
        // and the Z.
        QString time;
    };
    QList<Point> points;
};

// Reads the document in one pass. The loops mirror the nesting: readNextStartElement returns false
// at the end of the enclosing element, which ends that level. Every branch therefore has to use up
// its element, by reading its text, by an inner loop or by skipping it; otherwise its end tag
// would end the loop of the parent too early.
ReadGpx readGpx(const QByteArray& bytes)
{
    ReadGpx gpx;
    QXmlStreamReader xml(bytes);
    const QString ns = QStringLiteral("http://www.topografix.com/GPX/1/1");
    auto fail = [&](const QString& why) {
        // Only the first problem is kept, since later ones are often mere results of it.
        if (gpx.error.isEmpty())
            gpx.error = why + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    };
    // The checks run from left to right and stop at the first that fails, so the name and
    // attributes are looked at only when a root element was found.
    if (!xml.readNextStartElement() || xml.name() != u"gpx" || xml.namespaceUri() != ns ||
        xml.attributes().value(QStringLiteral("version")) != u"1.1" ||
        xml.attributes().value(QStringLiteral("creator")).isEmpty())
        fail(QStringLiteral("no GPX 1.1 root"));
    int tracks = 0;
    // A recorded error stops the loop, so a document with the wrong root is not read any further.
    while (gpx.error.isEmpty() && xml.readNextStartElement()) {
        if (xml.namespaceUri() != ns)
            fail(QStringLiteral("element outside the GPX namespace"));
        if (xml.name() == u"metadata") {
            if (tracks > 0)
                fail(QStringLiteral("metadata after a track"));
            while (xml.readNextStartElement()) {
                if (xml.name() == u"name")
                    gpx.metadataName = xml.readElementText();
                else if (xml.name() == u"time")
                    gpx.metadataTime = xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == u"trk") {
            ++tracks;
            int segments = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"name") {
                    if (segments > 0)
                        fail(QStringLiteral("track name after its segment"));
                    gpx.trackName = xml.readElementText();
                } else if (xml.name() == u"trkseg") {
                    ++segments;
                    while (xml.readNextStartElement()) {
                        if (xml.name() != u"trkpt") {
                            fail(QStringLiteral("no trkpt in a segment"));
                            // The element is left unread, so the outer loops may lose their place.
                            // That does no harm to the result, because the error above is already
                            // recorded and later ones are ignored.
                            break;
                        }
                        ReadGpx::Point point;
                        bool latOk = false, lonOk = false;
                        point.latitude = xml.attributes().value(QStringLiteral("lat")).toDouble(&latOk);
                        point.longitude = xml.attributes().value(QStringLiteral("lon")).toDouble(&lonOk);
                        // A missing attribute reads as empty text, which converts to 0 and would
                        // look like a point on the equator. The flags tell the two apart.
                        if (!latOk || !lonOk || std::abs(point.latitude) > 90 || std::abs(point.longitude) > 180)
                            fail(QStringLiteral("a point without a valid lat and lon"));
                        while (xml.readNextStartElement()) {
                            if (xml.name() == u"ele") {
                                // A time that has already been read shows that the order is wrong,
                                // since the elevation has to come first.
                                if (!point.time.isEmpty())
                                    fail(QStringLiteral("ele after time"));
                                point.elevation = xml.readElementText().toDouble();
                            } else if (xml.name() == u"time") {
                                point.time = xml.readElementText();
                            } else {
                                xml.skipCurrentElement();
                            }
                        }
                        gpx.points.append(point);
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (segments != 1)
                fail(QStringLiteral("a track without exactly one segment"));
        } else {
            xml.skipCurrentElement();
        }
    }
    // The loops end in the same way at the end of the document and at malformed XML. Only this
    // check tells a complete file from one that breaks off.
    if (xml.hasError())
        fail(xml.errorString());
    if (tracks != 1)
        fail(QStringLiteral("not exactly one track"));
    return gpx;
}

} // namespace

TEST(ActivityShareController, ExportsTheStoredRouteAsAUserOnlyGPXFileThatGoesWhenTheShareEnds)
{
    Fixture f;
    // The name holds characters that matter in two places: the ampersand must be escaped in the
    // XML, and the slash and the colon must not reach the file name. There spaces become
    // underscores, and the colon and the slash become hyphens.
    f.controller.setWorkoutName(QStringLiteral("Run & Fun: 5/3"));
    // The three altitudes each stand for a case: 12.25 is rounded, -1 is left out, and 0 is kept
    // as a real height.
    f.storedRoute = std::vector<health::Location>{location(51.5, -0.12, 12.25, 0), location(51.501, -0.121, -1, 5),
                                                  location(51.502, -0.122, 0, 10)};
    QSignalSpy shares(&f.controller, &ActivityShareController::shareFileRequested);
    f.controller.start();
    f.controller.exportGPX();
    // The toast is expected as soon as exportGPX returns, before the route's answer has been
    // handled on the main thread.
    EXPECT_EQ(f.toasts, QStringList{QStringLiteral(
                            "Exporting GPX\u2026|point.bottomleft.forward.to.point.topright.scurvepath.fill|1")});
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(f.routeAsks, QList<QUuid>{workoutId});
    ASSERT_EQ(shares.count(), 1);
    EXPECT_FALSE(f.controller.alertShown());
    const QString path = shares.at(0).at(0).toUrl().toLocalFile();
    EXPECT_EQ(f.controller.gpxFileURL(), QUrl::fromLocalFile(path));
    // In the app's own export folder, never a shared temporary one; the name made safe, the date as yyyy-MM-dd.
    EXPECT_EQ(path, GPXExporter::exportDirectory() + QStringLiteral("/Run_&_Fun-_5-3_2025-03-02.gpx"));
    EXPECT_TRUE(path.startsWith(DataDirectory::root() + QStringLiteral("/app/tmp/")));
    // Qt also reports what the current user may do, which depends on who runs the test. With those
    // bits masked out, exactly read and write for the owner must remain, and nothing for the group
    // or others.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReadGpx gpx = readGpx(file.readAll());
    // Closed before the share ends, so that the removal checked further down does not act on an
    // open file.
    file.close();
    // The points below are worth comparing only if the structure was read without a problem, so
    // the test stops here with the reader's message.
    ASSERT_TRUE(gpx.error.isEmpty()) << gpx.error.toStdString();
    EXPECT_EQ(gpx.metadataName, QStringLiteral("Run & Fun: 5/3"));
    EXPECT_EQ(gpx.trackName, gpx.metadataName);
    EXPECT_EQ(gpx.metadataTime, QStringLiteral("2025-03-02T07:05:00.000Z"));
    ASSERT_EQ(gpx.points.size(), 3);
    EXPECT_DOUBLE_EQ(gpx.points[0].latitude, 51.5);
    EXPECT_EQ(gpx.points[0].elevation, std::optional<double>(12.3)); // one decimal
    EXPECT_EQ(gpx.points[1].elevation, std::nullopt);                // -1 m: unknown
    EXPECT_EQ(gpx.points[2].elevation, std::optional<double>(0));    // sea level is kept
    EXPECT_EQ(gpx.points[1].time, QStringLiteral("2025-03-02T07:05:05.000Z"));

    // A GPX reader accepts the file as it is shared (gpxinfo, where it is installed).
    const QString gpxinfo = QStandardPaths::findExecutable(QStringLiteral("gpxinfo"));
    // The tool is an extra check. Where it is not installed the test still stands on the reader
    // above.
    if (!gpxinfo.isEmpty()) {
        QProcess reader;
        reader.start(gpxinfo, {path});
        ASSERT_TRUE(reader.waitForFinished(30000));
        const QString out = QString::fromUtf8(reader.readAllStandardOutput());
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Points: 3"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Started: 2025-03-02 07:05:00"))) << out.toStdString();
    }

    // The end of the share removes the file and clears its URL, so nothing keeps pointing to a
    // file that is gone.
    f.controller.finishGPXShare();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(f.controller.gpxFileURL().isEmpty());

    // A file still waiting when the sheet goes is removed with it.
    f.controller.exportGPX();
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    // The name and the date have not changed, so the second export uses the same path again. This
    // check makes sure that the file existed before stop() is called.
    ASSERT_TRUE(QFile::exists(path));
    f.controller.stop();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ActivityShareController, ExportingWithoutAStoredRouteShowsTheToastThenTheAlert)
{
    // No stored route and a stored route without points must end in the same alert.
    for (const auto& stored : {std::optional<std::vector<health::Location>>(),
                               std::optional<std::vector<health::Location>>(std::vector<health::Location>{})}) {
        Fixture f;
        f.storedRoute = stored;
        QSignalSpy shares(&f.controller, &ActivityShareController::shareFileRequested);
        f.controller.exportGPX();
        EXPECT_EQ(f.toasts.size(), 1);
        ASSERT_TRUE(vexlo::testing::drainMainThread(2));
        EXPECT_EQ(f.controller.alertTitle(), QStringLiteral("Export Failed"));
        EXPECT_EQ(f.controller.alertMessage(), QStringLiteral("Couldn't retrieve route data for this workout."));
        // No file may be offered for sharing after the failure, even though the toast has already
        // announced the export.
        EXPECT_EQ(shares.count(), 0);
    }
}

TEST(ActivityShareController, AnExportFolderThatCannotBeWrittenGivesTheFileAlert)
{
    Fixture f;
    // A usable route, so that the export gets as far as the file. Without it the alert about
    // missing route data would come first.
    f.storedRoute = std::vector<health::Location>{location(51.5, -0.12, 3, 0), location(51.6, -0.12, 3, 5)};
    // A file where the export folder belongs.
    QDir().mkpath(DataDirectory::temporary());
    // A folder left by an earlier export has to go, because a file cannot be created under the
    // name of an existing folder.
    QDir(GPXExporter::exportDirectory()).removeRecursively();
    QFile blocker(GPXExporter::exportDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.controller.exportGPX();
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_EQ(f.controller.alertTitle(), QStringLiteral("Export Failed"));
    EXPECT_EQ(f.controller.alertMessage(), QStringLiteral("Couldn't create GPX file."));
    // The blocking file is removed again, or later exports could not create their folder there.
    QFile::remove(GPXExporter::exportDirectory());
}
