// The workout share sheet in the harness with the real renderer and map snapshots: what each mode shows, the
// option groups, the buttons of both layouts, the alert, and grabs of every mode in light and dark.
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/share/ActivityShareController.h"
#include "app/presentation/share/ShareImageStyle.h"
#include "app/presentation/share/ShareOptions.h"
#include "platform/ui/Platform.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/app/presentation/share/InstalledShareServices.h"
#include "tests/support/ClaimedPng.h"
#include "tests/support/PhotoPickerSteps.h"
#include "tests/support/QmlHarness.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// When QML modules are linked statically, the linker drops a plugin that nothing refers to, and
// its types could then not be found at run time. These imports are the reference that keeps the
// three modules.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PhotosPlugin)

using namespace vexlo;
using namespace vexlo::activity;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;
using Preview = ActivityShareController::Preview;
using Picture = ActivityShareController::Picture;

namespace {

// The share sheets these views open save and publish through services of the test's own.
[[maybe_unused]] ::testing::Environment* const shareServices =
    ::testing::AddGlobalTestEnvironment(new vexlo::test::ShareServicesEnvironment);

const QUrl sheetView(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivitySharePreviewSheet.qml"));

// Sets the system version for a block and puts the default back at its end, also when a failed
// ASSERT leaves the test early. It returns to the default and not to the version set before, so
// scopes should not be nested. Create it before the harness, so that the sheet is built under the
// chosen version.
struct SystemVersionScope
{
    explicit SystemVersionScope(int version) { vexlo::SystemVersion::setMajorVersion(version); }
    ~SystemVersionScope() { vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion); }
};

/// A loop through a park: enough points for a line with bends.
QList<maps::Coordinate> parkLoop()
{
    QList<maps::Coordinate> route;
    // Both 0 and 60 are included, so there are 61 points and the last meets the first, closing the
    // loop. At i = 15, t is a quarter turn: the latitude is 51.5073 + 0.004 - 0.001 = 51.5103 and
    // the longitude -0.1657. The sin(3t) term bends what would otherwise be a plain ellipse.
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0 * 2 * M_PI;
        route.append({51.5073 + 0.004 * std::sin(t) + 0.001 * std::sin(3 * t), -0.1657 + 0.007 * std::cos(t)});
    }
    return route;
}

// Holds the record behind the sheet's texts. The figures agree with the strings in
// sheetProperties: 1815 s is 30m 15s, 5230 m is 5.23 km, and 1815 / 5.23 is 347 s, a pace of 5:47.
// Nothing derives one from the other here, so change them together.
WorkoutData run()
{
    WorkoutData workout;
    workout.id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    workout.workoutType = QStringLiteral("Running");
    workout.startDate = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
    workout.duration = 1815;
    workout.distance = 5230;
    return workout;
}

// The sheet gets its texts ready made, so these tests do not depend on the formatting of units or
// dates. Without a route it still gets a coordinate list, an empty one, and that decides which
// modes and buttons it offers. The appearance is passed as a plain int and follows the harness's
// scheme.
QVariantMap sheetProperties(Scheme scheme, bool withRoute)
{
    return {
        {QStringLiteral("workout"), workoutValue(run())},
        {QStringLiteral("workoutName"), QStringLiteral("Outdoor Run")},
        {QStringLiteral("workoutDate"), QStringLiteral("Sunday, March 2, 2025 at 7:05\u202FAM")},
        {QStringLiteral("distanceValue"), QStringLiteral("5.23")},
        {QStringLiteral("distanceUnit"), QStringLiteral("km")},
        {QStringLiteral("paceOrElevationValue"), QStringLiteral("5:47")},
        {QStringLiteral("paceOrElevationLabel"), QStringLiteral("Pace")},
        {QStringLiteral("paceOrElevationUnit"), QStringLiteral("/km")},
        {QStringLiteral("durationValue"), QStringLiteral("30m 15s")},
        {QStringLiteral("routeCoordinates"), QVariant::fromValue(withRoute ? parkLoop() : QList<maps::Coordinate>())},
        {QStringLiteral("workoutIcon"), QStringLiteral("figure.run")},
        {QStringLiteral("initialAppearance"),
         int(scheme == Scheme::Dark ? presentation::Appearance::dark : presentation::Appearance::light)},
    };
}

/// A sample photo drawn here: a morning sky over a lake and hills.
QByteArray samplePhoto(QSize size = {1600, 1200})
{
    // A new QImage holds undefined pixels; the sky is painted over the full rectangle first, so
    // none of them remain.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x6A, 0x9F, 0xD8));
    sky.setColorAt(0.5, QColor(0xF4, 0xC2, 0x8E));
    sky.setColorAt(1, QColor(0x35, 0x5E, 0x7A));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    QPainterPath hills(QPointF(0, size.height() * 0.62));
    // A point every 8 pixels makes the curve look smooth. The two lines after the loop run down to
    // the bottom corners, so the fill covers everything below the ridge.
    for (int x = 0; x <= size.width(); x += 8)
        hills.lineTo(x, size.height() * (0.58 - 0.06 * std::sin(x * 0.005)));
    hills.lineTo(size.width(), size.height());
    hills.lineTo(0, size.height());
    painter.setBrush(QColor(0x3B, 0x5B, 0x3F));
    painter.drawPath(hills);
    painter.setBrush(QColor(0x2C, 0x4E, 0x6B));
    // The lake starts at 72 % of the height and takes the remaining 28 %. It is drawn after the
    // hills so that it covers their lower part.
    painter.drawRect(QRectF(0, size.height() * 0.72, size.width(), size.height() * 0.28));
    // The painter must let go of the image before it is encoded.
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Gives null when the sheet has no object of that name or it is of another type, so callers assert
// the result before using it.
ActivityShareController* controllerOf(QmlHarness& harness)
{
    return qobject_cast<ActivityShareController*>(harness.find(QStringLiteral("shareController")));
}

// Waits up to 20 seconds while events keep running, which rendering needs to deliver its result.
// It returns at once if the preview is already in the wanted state, so after a change it tells of
// a new picture only if the preview has left that state by then.
bool waitFor(ActivityShareController* controller, Preview preview)
{
    return QTest::qWaitFor([&] { return controller->preview() == preview; }, 20000);
}

// The preview's state speaks for the mode on show, while this waits until each named picture
// exists, shown or not. Use it before a step that expects a mode to be ready in advance.
bool waitForPictures(ActivityShareController* controller, std::initializer_list<Picture> pictures)
{
    return QTest::qWaitFor(
        [&] {
            return std::all_of(pictures.begin(), pictures.end(),
                               [&](Picture p) { return !controller->image(p).isNull(); });
        },
        30000);
}

QString schemeName(Scheme scheme)
{
    return scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

} // namespace

// One sheet is taken through the four modes in picker order for each scheme. The steps build on
// each other: the satellite map chosen in Frame stays chosen, and the photo loaded in Photo mode
// is then reshaped. A step moved elsewhere would meet other option groups.
TEST(ActivitySharePreviewSheet, EveryModeWithARouteLightAndDark)
{
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        SCOPED_TRACE(schemeName(scheme).toStdString());
        // A new harness for each scheme gives a new sheet and controller, so choices made in light
        // do not reach dark.
        QmlHarness harness({393, 852}, scheme);
        ASSERT_TRUE(harness.load(sheetView, sheetProperties(scheme, true)));
        ActivityShareController* controller = controllerOf(harness);
        ASSERT_TRUE(controller);
        EXPECT_EQ(harness.text("shareModePickerOption0Label"), QStringLiteral("Transparent"));
        EXPECT_EQ(harness.text("shareModePickerOption1Label"), QStringLiteral("Overlay"));
        EXPECT_EQ(harness.text("shareModePickerOption2Label"), QStringLiteral("Frame"));
        EXPECT_EQ(harness.text("shareModePickerOption3Label"), QStringLiteral("Photo"));
        EXPECT_TRUE(harness.isShown("glassGpxButton"));
        EXPECT_EQ(harness.accessibleName("glassGpxButton"), QStringLiteral("Export GPX"));
        // The three pictures are awaited together because the check after the switch to Overlay
        // expects its picture to be ready without another wait.
        ASSERT_TRUE(waitForPictures(controller, {Picture::transparent, Picture::overlay, Picture::frame}));
        harness.settle(60);

        // Transparent: the card over the checkerboard; only the appearance to choose.
        EXPECT_TRUE(harness.isShown("previewImage"));
        EXPECT_TRUE(harness.isShown("previewCheckerboard"));
        // The board behind the card keeps out of the way of the card's ink: dark behind white, light behind black.
        const int appearance = controller->property("appearance").toInt();
        // The board is given the card's ink colour, from the same function the card's style
        // offers, so that it can choose the contrasting shade. Comparing with the function and not
        // with a fixed colour keeps the check right if the ink changes.
        EXPECT_EQ(harness.item("previewCheckerboard")->property("ink").value<QColor>(),
                  presentation::sharePrimaryInk(appearance));
        EXPECT_EQ(appearance == int(presentation::Appearance::dark),
                  scheme == Scheme::Dark); // the sheet starts in the screen's scheme
        EXPECT_FALSE(harness.isShown("pictureOptions"));
        EXPECT_TRUE(harness.isShown("appearanceGroup"));
        EXPECT_EQ(harness.accessibleName("previewImage"), QStringLiteral("Outdoor Run"));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_Transparent"));

        // Overlay: the map with the stats; the ratio, the map type and its points of interest, the appearance.
        ASSERT_TRUE(harness.tap("shareModePickerOption1"));
        harness.settle(60);
        EXPECT_EQ(controller->preview(), Preview::Image); // switching renders nothing: the picture is ready
        EXPECT_FALSE(harness.isShown("previewCheckerboard"));
        EXPECT_TRUE(harness.isShown("aspectRatioPicker"));
        EXPECT_TRUE(harness.isShown("mapTypeGroup"));
        EXPECT_TRUE(harness.isShown("poiGroup"));
        EXPECT_FALSE(harness.isShown("elevationGroup"));
        EXPECT_FALSE(harness.isShown("photoPickerButton"));
        EXPECT_TRUE(harness.isShown("appearanceGroup"));
        const QImage overlay = controller->image(Picture::overlay);
        // An image's size counts device pixels. Dividing by its pixel ratio gives the logical
        // size, 600 by 600 on any screen scale, which is the square ratio.
        EXPECT_EQ(overlay.size() / overlay.devicePixelRatio(), QSize(600, 600));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_Overlay"));

        // Frame, on the satellite map: the elevation style replaces the points of interest.
        ASSERT_TRUE(harness.tap("shareModePickerOption2"));
        // The cache key identifies an image's content. It is noted before the map type changes, so
        // that a different key afterwards proves a new picture and not the old one still on show.
        const qint64 standardFrame = controller->image(Picture::frame).cacheKey();
        ASSERT_TRUE(harness.tap("mapTypePickerOption1"));
        EXPECT_EQ(controller->mapType(), int(presentation::MapType::imagery));
        ASSERT_TRUE(waitFor(controller, Preview::Image));
        EXPECT_NE(controller->image(Picture::frame).cacheKey(), standardFrame); // the map pictures rendered anew
        harness.settle(60);
        EXPECT_FALSE(harness.isShown("poiGroup"));
        EXPECT_TRUE(harness.isShown("elevationGroup"));
        const QImage frame = controller->image(Picture::frame);
        // The exact padding is left open; the frame must just be wider than the 600 of the map
        // inside it.
        EXPECT_GT(frame.width() / frame.devicePixelRatio(), 600); // the map plus the frame's padding
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_FrameSatellite"));

        // Photo: the placeholder until a photo loads, then the photo with the stats.
        ASSERT_TRUE(harness.tap("shareModePickerOption3"));
        harness.settle(60);
        // With no photo there is nothing to draw, so the placeholder stands in. The map options
        // and the appearance go away, but the ratio stays, since it also shapes the photo.
        EXPECT_TRUE(harness.isShown("photoPlaceholder"));
        EXPECT_FALSE(harness.isShown("appearanceGroup"));
        EXPECT_FALSE(harness.isShown("mapTypeGroup"));
        EXPECT_TRUE(harness.isShown("aspectRatioPicker"));
        EXPECT_EQ(harness.text("photoPickerButton"), QStringLiteral("Select Photo"));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_PhotoPlaceholder"));
        // The bytes go straight to the controller; the way through the file dialog has a test of
        // its own below.
        controller->loadSelectedPhoto(samplePhoto());
        ASSERT_TRUE(waitFor(controller, Preview::Image));
        // Option 3 counts from zero in the order 16:9, 4:3, 1:1, 3:4, 9:16, so it is 3:4. With a
        // width of 600 the height becomes 600 x 4 / 3 = 800, as checked below.
        ASSERT_TRUE(harness.tap("aspectRatioPickerOption3"));
        ASSERT_TRUE(waitFor(controller, Preview::Image));
        harness.settle(60);
        EXPECT_EQ(harness.text("photoPickerButton"), QStringLiteral("Change Photo"));
        const QImage photo = controller->image(Picture::photo);
        EXPECT_EQ(photo.size() / photo.devicePixelRatio(), QSize(600, 800));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_Photo3x4"));
    }
}

// With an empty route the two map modes disappear and so does the GPX button, while saving
// remains. The same sheet then shows how a photo that cannot be used is reported.
TEST(ActivitySharePreviewSheet, WithoutARouteOnlyTheCardAndThePhotoAreOffered)
{
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({393, 852}, scheme);
        ASSERT_TRUE(harness.load(sheetView, sheetProperties(scheme, false)));
        ActivityShareController* controller = controllerOf(harness);
        ASSERT_TRUE(controller);
        ASSERT_TRUE(waitFor(controller, Preview::Image));
        harness.settle(60);
        EXPECT_EQ(harness.text("shareModePickerOption0Label"), QStringLiteral("Transparent"));
        EXPECT_EQ(harness.text("shareModePickerOption1Label"), QStringLiteral("Photo"));
        // The options are numbered by what is offered, not by mode: Photo is option 1 here and
        // option 3 with a route. A tap by number therefore has to match the route given to the
        // sheet.
        EXPECT_EQ(harness.find("shareModePickerOption2"), nullptr);
        EXPECT_FALSE(harness.isShown("glassGpxButton"));
        EXPECT_TRUE(harness.isShown("glassSaveButton"));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_NoRoute"));
        ASSERT_TRUE(harness.tap("shareModePickerOption1"));
        // Checks that the tapped position is translated to the right mode. Taking the position as
        // the mode's own number would select Overlay.
        EXPECT_EQ(controller->shareMode(), int(presentation::ShareMode::photo));
        harness.settle(40);
        EXPECT_TRUE(harness.isShown("photoPlaceholder"));
        EXPECT_FALSE(harness.isShown("photoRefusal"));
        // A photo too large to hold is refused, and the placeholder says so.
        controller->picker()->loadData(test::pngClaiming(20000, 20000, 2));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("photoRefusal"); }, 10000));
        // The message names the size with grouped thousands, so the person can see how far off the
        // photo is.
        EXPECT_EQ(harness.text("photoRefusal"),
                  QStringLiteral("This photo is too large to use (20,000 × 20,000 pixels). Choose a smaller one."));
        EXPECT_TRUE(harness.isShown("photoPlaceholder"));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_PhotoRefused"));
    }
}

// This takes the whole way a person does: the button, the dialog, a file on disk, and the preview.
// It runs without a route, so Photo is option 1.
TEST(ActivitySharePreviewSheet, SelectPhotoOpensThePickerAndThePickedPhotoFillsThePreview)
{
    QTemporaryDir directory;
    // The file is alone in its folder, so picking the first file can only mean this one. The
    // upper-case extension must be accepted by the picker as well.
    QFile file(directory.filePath(QStringLiteral("IMG_0001.PNG")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(samplePhoto({800, 600}));
    // Closing writes out what is still buffered, so the dialog and the loader find a complete PNG.
    file.close();
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light, false)));
    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    ActivityShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitFor(controller, Preview::Image));
    ASSERT_TRUE(harness.tap("shareModePickerOption1"));
    // The dialog is not built with the sheet, so it cannot be looked up until the button has been
    // tapped.
    EXPECT_FALSE(harness.find("photoDialogLoader")->property("active").toBool()) << "made on the first tap";

    QObject* dialog = test::openPhotoPicker(harness);
    ASSERT_TRUE(dialog);
    test::pickFirstFile(harness, dialog, directory.path());
    // There are two steps to wait for: the file is read and accepted as the photo, and after that
    // the picture with the stats is rendered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->hasUserPhoto(); }, 5000));
    ASSERT_TRUE(waitFor(controller, Preview::Image));
    harness.settle(60);
    EXPECT_EQ(harness.text("photoPickerButton"), QStringLiteral("Change Photo"));
    // The dialog must have closed by itself after the pick; the test does not close it.
    EXPECT_FALSE(dialog->property("visible").toBool());
}

// Runs the sheet under system version 25, where buttons with drawn names replace the toolbar and
// its glass ones. It also covers a save with nothing to save, and the closing of the sheet.
TEST(ActivitySharePreviewSheet, TheOlderLayoutDrawsRoundButtonsAndTheAlertClosesWithOK)
{
    // Declared outside the loop, so both harnesses are built and destroyed under version 25.
    SystemVersionScope version(25);
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        QmlHarness harness({393, 852}, scheme);
        ASSERT_TRUE(harness.load(sheetView, sheetProperties(scheme, true)));
        ActivityShareController* controller = controllerOf(harness);
        ASSERT_TRUE(controller);
        EXPECT_FALSE(harness.isShown("shareToolbar"));
        EXPECT_TRUE(harness.isShown("drawnCloseButton"));
        EXPECT_TRUE(harness.isShown("drawnGpxButton"));
        EXPECT_TRUE(harness.isShown("drawnSaveButton"));
        ASSERT_TRUE(waitFor(controller, Preview::Image));
        harness.settle(60);
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_Legacy"));

        // Photo mode without a photo: nothing to save.
        ASSERT_TRUE(harness.tap("shareModePickerOption3"));
        // The button can be tapped although there is no photo; the answer is an alert and not a
        // disabled button.
        ASSERT_TRUE(harness.tap("drawnSaveButton"));
        harness.settle(30);
        EXPECT_TRUE(harness.isShown("shareAlert"));
        EXPECT_EQ(harness.text("alertTitle"), QStringLiteral("Save Failed"));
        EXPECT_EQ(harness.text("alertMessage"), QStringLiteral("Couldn't prepare image for saving."));
        harness.grabPng(QStringLiteral("ActivitySharePreviewSheet_Alert"));
        ASSERT_TRUE(harness.tap("alertOkButton"));
        EXPECT_FALSE(harness.isShown("shareAlert"));

        bool dismissed = false;
        // The sheet does not remove itself, it just emits dismiss. The test plays the part of
        // whoever opened it and deletes the root on that signal. The signal is declared in QML and
        // has no C++ member to point to, so the connection is made by name and is checked at run
        // time, not when compiling.
        QObject::connect(harness.root(), SIGNAL(dismiss()), harness.root(), SLOT(deleteLater()));
        QObject::connect(harness.root(), &QObject::destroyed, [&] { dismissed = true; });
        ASSERT_TRUE(harness.tap("drawnCloseButton"));
        // deleteLater acts once control is back in the event loop, so the end is awaited. The root
        // is gone after this, which is why closing comes last in the loop.
        EXPECT_TRUE(harness.settleUntil([&] { return dismissed; }, 2000));
    }
}

// Follows an export from the button to the saved file, once accepted and once cancelled. The
// controller writes a GPX file of its own, the dialog copies it to the chosen place, and the
// controller's file must be gone after either ending.
TEST(ActivitySharePreviewSheet, TheGPXIsSavedWhereThePersonChoosesAndTheExportGoesAfterwards)
{
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    // The home folder is moved to a temporary one before the sheet is loaded, so the documents
    // folder and the "~" in the message lead there and the test writes nothing into the real home.
    qputenv("HOME", home.path().toUtf8());
    // The guard puts HOME back also when a failed ASSERT returns early, so later tests in this
    // process do not inherit a folder that has been deleted.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
    const QString documents = home.filePath(QStringLiteral("Documents"));
    // The dialog is expected to open in this folder, so it has to exist first.
    ASSERT_TRUE(QDir().mkpath(documents));

    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(sheetView, sheetProperties(Scheme::Light, true)));
    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    ActivityShareController* controller = controllerOf(harness);
    ASSERT_TRUE(controller);
    // Toasts go to an empty function, since the test has nowhere to show them.
    controller->setToastPresenter([](const QString&, const QString&, const QColor&, double) {});
    test::ScriptedDetailServices scripted;
    // Answers at once with two points, the fewest that make a track. The sheet itself was given
    // the park loop of 61 points, so the two track points counted at the end show that the export
    // uses the recorded route from the services and not the drawn line.
    scripted.route = [](const WorkoutData&, ActivityShareController::RouteCompletion done) {
        std::vector<health::Location> locations(2);
        locations[0].latitude = 51.5;
        locations[1].latitude = 51.501;
        for (auto& location : locations)
            location.timestamp = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
        done(locations);
    };
    test::HeldDetailServices records(std::move(scripted));
    controller->setWorkoutServices(&records.services);
    QObject* dialog = harness.find("shareSaveDialog");
    ASSERT_TRUE(dialog);

    // The order matters. The accepted save comes first, so the cancelled round meets a folder that
    // already holds the file and must neither add to it nor be offered another name.
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "saved" : "cancelled");
        // The save dialog comes at once, in the documents folder, on the file's name.
        ASSERT_TRUE(harness.tap("glassGpxButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return dialog->property("visible").toBool(); }, 5000));
        // The path is noted while the dialog is open, because the controller forgets it when the
        // share is over and the file's removal could not be checked otherwise.
        const QString exported = controller->gpxFileURL().toLocalFile();
        EXPECT_TRUE(QFile::exists(exported));
        EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents));
        // The suggested name is the workout's name with the space turned into an underscore, then
        // the start date, so the exports of different days do not collide.
        EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
        // The chooser is a window of its own, so it is grabbed and clicked directly and not
        // through the harness.
        QQuickWindow* chooser = test::chooserWindow(dialog);
        ASSERT_TRUE(chooser);
        if (saves) {
            test::showFolder(chooser, documents);
            chooser->grabWindow().save(QmlHarness::screenshotDirectory() +
                                       QStringLiteral("/ActivitySharePreviewSheet_GpxSaveDialog-light.png"));
            test::clickIn(chooser, QStringLiteral("fileChooserAccept"));
            harness.settle(200);
            // The message shortens the home folder to "~". It does so for the temporary home too,
            // because HOME was changed above.
            EXPECT_EQ(harness.text("shareOutcomeText"),
                      QStringLiteral("Saved to ~/Documents/Outdoor_Run_2025-03-02.gpx"));
            EXPECT_TRUE(harness.isShown("share_showInFolder"));
            ASSERT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ActivitySharePreviewSheet_GpxSaved"), 200));
            // After a save the share is still open to show its outcome; Done ends it. A cancelled
            // dialog ends it without this step.
            ASSERT_TRUE(harness.tap("share_done"));
        } else {
            test::clickIn(chooser, QStringLiteral("fileChooserCancel"));
            EXPECT_FALSE(dialog->property("visible").toBool());
        }
        // The export goes once the share is over, saved or not.
        ASSERT_TRUE(harness.settleUntil([&] { return !QFile::exists(exported); }, 5000));
        EXPECT_TRUE(controller->gpxFileURL().isEmpty());
    }
    // The saved copy is the route's GPX document; the cancelled share left nothing.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Outdoor_Run_2025-03-02.gpx")});
    QFile saved(QDir(documents).filePath(QStringLiteral("Outdoor_Run_2025-03-02.gpx")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray gpx = saved.readAll();
    EXPECT_TRUE(gpx.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << gpx.left(80).toStdString();
    // The document carries the name as it is shown, with its space; the underscore belongs to the
    // file name alone.
    EXPECT_TRUE(gpx.contains("<name>Outdoor Run</name>"));
    // The space after the tag name limits the count to opening tags, one for each of the two
    // points of the route.
    EXPECT_EQ(gpx.count("<trkpt "), 2);
    using Picture = ActivityShareController::Picture;
    // The sheet began rendering its three pictures when it was loaded, and nothing above waited
    // for them. They are awaited here so that the test does not end in the middle of that work.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !controller->image(Picture::transparent).isNull() && !controller->image(Picture::overlay).isNull() &&
                   !controller->image(Picture::frame).isNull();
        },
        10000));
}
