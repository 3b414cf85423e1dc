// The share preview's logic with a renderer that answers when the test says and an in-memory photo library that
// answers on threads of its own.
#include "app/home/share/HomeShareController.h"
#include "app/home/share/StepShareExport.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/Drain.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace vexlo;
using namespace vexlo::home;
using presentation::ShareCardContext;
using Preview = HomeShareController::Preview;
using photos::PhotoAuthorization;

namespace {

/// Holds every request until the test completes it, in any order.
class QueuedRenderer : public HomeShareImageRenderer
{
public:
    // A request together with its callback. Entries stay in the list after they are answered, so
    // an index keeps its meaning through a test and the list's size counts every render asked for
    // so far.
    struct Pending
    {
        Request request;
        std::function<void(QImage)> done;
    };

    void render(Request request, std::function<void(QImage)> done) override
    {
        pending.push_back({std::move(request), std::move(done)});
    }
    // Two pixels to the point, which is why a canvas of 600 points is expected to arrive as 1200
    // pixels.
    qreal screenScale() const override { return 2; }

    /// Answers request `index` with a filled image of `size` points.
    QImage complete(size_t index, QColor colour, QSize size = {300, 200})
    {
        // The size is in points and the image in pixels: the default 300 by 200 gives 600 by 400
        // pixels, marked with a ratio of 2 so that it still measures 300 by 200.
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(colour);
        // at() throws on an index that was not requested, so a missing render fails the test
        // instead of reading past the end. The callback runs directly, within this call.
        pending.at(index).done(image);
        return image;
    }
    // Compares the end of the URL, so the scheme and folder in front of the QML file name do not
    // matter.
    size_t countFor(const char* view) const
    {
        return size_t(std::count_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.request.view.toString().endsWith(QLatin1String(view));
        }));
    }

    std::vector<Pending> pending;
};

/// Answers on a thread of its own, as the platform's library does.
class FakePhotoLibrary : public photos::PhotoLibrary
{
public:
    // Joins before the members are destroyed, because the threads read answer and result through
    // this. Destroying a thread that is still joinable would also end the program.
    ~FakePhotoLibrary() override
    {
        for (auto& thread : threads)
            thread.join();
    }
    PhotoAuthorization authorizationStatus() const override { return answer; }
    void requestAddOnlyAuthorization(std::function<void(PhotoAuthorization)> completion) override
    {
        // The flag is set after the completion has returned, so a test that sees it knows that the
        // controller has already been given its answer.
        threads.emplace_back([this, completion] {
            completion(answer);
            answered = true;
        });
    }
    void savePng(const QByteArray& png, std::function<void(photos::PhotoSaveResult)> completion) override
    {
        {
            // The bytes are stored before the answer is sent, so once an outcome shows, the saved
            // list is complete. The lock covers the list alone and is let go before the thread is
            // started.
            std::lock_guard lock(mutex);
            saved.push_back(png);
        }
        threads.emplace_back([this, completion] { completion(result); });
    }
    size_t savedCount()
    {
        std::lock_guard lock(mutex);
        return saved.size();
    }

    // Set this and result before the controller is asked to save: the answering threads read both
    // without a lock.
    PhotoAuthorization answer = PhotoAuthorization::authorized;
    photos::PhotoSaveResult result{true, {}};
    // Atomic because a library thread writes it while the test thread polls it.
    std::atomic<bool> answered = false;
    std::mutex mutex;
    std::vector<QByteArray> saved;
    std::vector<std::thread> threads;
};

// Fixed in UTC, so the moment handed to the controller is the same on every machine whatever its
// time zone.
QDateTime utc(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

struct Fixture
{
    Fixture()
    {
        controller.setRenderer(renderer);
        controller.setServices(&services);
        controller.setUserActivities(&userActivities);
        HomeShareFigures figures;
        figures.period = HomeSharePeriod::daily(utc(2025, 12, 25));
        figures.stepCount = 12345;
        figures.distanceKm = 1.234;
        figures.calories = 312.6;
        figures.flightsClimbed = 4;
        figures.unitSystem = UnitSystem::imperial;
        controller.setFigures(figures);
    }

    // PNG keeps colours without loss, so a test can compare pixels after the picture has been
    // encoded and decoded again.
    QByteArray pngOf(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }

    std::shared_ptr<QueuedRenderer> renderer = std::make_shared<QueuedRenderer>();
    std::shared_ptr<FakePhotoLibrary> library = std::make_shared<FakePhotoLibrary>();
    ShareCardContext context;
    ui::Haptics haptics{nullptr};
    presentation::ToastWindowManager toastWindow{haptics};
    // Takes the library, the context and the toast window, so it stands after them.
    presentation::ShareServices services{library, context, toastWindow};
    intents::UserActivityCenter userActivities;
    // Declared last and therefore destroyed first, while the services and the activity centre it
    // was given by address still exist.
    HomeShareController controller;
};

/// Hands the controller a picked item's data and waits until the picker has decoded it.
void pick(HomeShareController& controller, const std::optional<QByteArray>& data)
{
    // The decoding ends later, so photoLoading has to be true by the time this returns for a real
    // photo; otherwise the wait below would end at once. The wait runs the event loop, which lets
    // the result arrive. A failed ASSERT leaves just this helper, and the calling test goes on.
    controller.loadSelectedPhoto(data);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.photoLoading(); }, 5000));
}

// Sets the version for the whole process and puts 0 back at the end of the scope, also when a
// failed ASSERT leaves the test early, so that later tests do not inherit it.
struct VersionScope
{
    explicit VersionScope(int version) { SystemVersion::setMajorVersion(version); }
    ~VersionScope() { SystemVersion::setMajorVersion(0); }
};

} // namespace

TEST(HomeShareController, OpensWithProgressThenTheTransparentImageAndPublishesTheCard)
{
    Fixture f;
    // Progress is the state before start() as well, so the preview has no empty moment while the
    // first image is awaited.
    EXPECT_EQ(f.controller.preview(), Preview::Progress);
    f.controller.start();
    ASSERT_EQ(f.renderer->pending.size(), 1u);
    // A reference into the pending list, good only until another render is queued, since a growing
    // vector may move its entries.
    const auto& request = f.renderer->pending[0].request;
    EXPECT_TRUE(request.view.toString().endsWith(QLatin1String("StepsTransparentShareExportView.qml")));
    EXPECT_TRUE(request.size.isEmpty()); // the view's own size
    EXPECT_EQ(request.properties.value("periodLabel").toString(), QStringLiteral("Thursday, Dec 25"));
    EXPECT_EQ(request.properties.value("stepCount").toLongLong(), 12345);
    // 1.234 divided by 1.609344 is 0.767, shown with two decimals. The view gets finished text and
    // does no conversion of its own.
    EXPECT_EQ(request.properties.value("distanceValue").toString(), QStringLiteral("0.77"));
    EXPECT_EQ(request.properties.value("distanceUnit").toString(), QStringLiteral("mi"));
    EXPECT_EQ(request.properties.value("caloriesValue").toString(), QStringLiteral("313"));
    EXPECT_EQ(request.properties.value("flightsValue").toString(), QStringLiteral("4"));
    EXPECT_EQ(request.properties.value("appearance").toInt(), int(presentation::Appearance::light));
    // Starting alone publishes nothing: the card and the activity wait for an image.
    EXPECT_EQ(f.controller.preview(), Preview::Progress);
    EXPECT_FALSE(f.context.current());
    EXPECT_FALSE(f.controller.userActivity().isCurrent());

    QSignalSpy previews(&f.controller, &HomeShareController::previewChanged);
    const QImage image = f.renderer->complete(0, Qt::red);
    EXPECT_EQ(f.controller.preview(), Preview::Image);
    // The change of state and the new image are announced together, with one signal.
    EXPECT_EQ(previews.count(), 1);
    EXPECT_EQ(f.controller.currentImage(), image);
    // The card and the activity below carry the same identity and the same step text, so both
    // point to one thing.
    ASSERT_TRUE(f.context.current());
    EXPECT_EQ(f.context.current()->id, QStringLiteral("steps-daily-788313600.0"));
    EXPECT_EQ(f.context.current()->name, QStringLiteral("12,345 steps"));
    EXPECT_EQ(f.context.current()->date, QStringLiteral("Thursday, Dec 25"));
    EXPECT_EQ(f.context.current()->image, image);

    const auto activity = f.userActivities.current();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->type, QStringLiteral("com.korvanel.Vexlo.shareCard"));
    EXPECT_EQ(activity->title, QStringLiteral("12,345 steps"));
    EXPECT_EQ(activity->entityIdentifier, QStringLiteral("steps-daily-788313600.0"));

    f.controller.stop(); // the sheet goes: its card and activity go with it
    EXPECT_FALSE(f.context.current());
    EXPECT_EQ(f.userActivities.current(), std::nullopt);
}

TEST(HomeShareController, BeforeVersion27TheActivityCarriesNoEntity)
{
    // Declared before the fixture, so the version is in force while the controller is built and
    // until after it is destroyed.
    VersionScope version(26);
    Fixture f;
    f.controller.start();
    f.renderer->complete(0, Qt::red);
    const auto activity = f.userActivities.current();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->title, QStringLiteral("12,345 steps"));
    // Absent and not empty: the title is still given, and the activity remains valid without the
    // entity.
    EXPECT_EQ(activity->entityIdentifier, std::nullopt);
    f.controller.stop();
}

TEST(HomeShareController, FlightsAndAverageReachTheViewsAsGiven)
{
    Fixture f;
    // Works on a copy of the figures; the controller sees the changes when the whole set is handed
    // back below.
    HomeShareFigures figures = f.controller.figures();
    figures.flightsClimbed.reset();
    figures.period = HomeSharePeriod::monthly(utc(2025, 12, 1));
    figures.countMode = StepCountMode::average;
    f.controller.setFigures(figures);
    const QVariantMap properties = f.controller.transparentViewProperties();
    // Without a value the key is left out altogether, so the view can tell "not known" from zero.
    // start() is not needed for this, as the properties are put together when asked for.
    EXPECT_FALSE(properties.contains("flightsValue"));
    EXPECT_EQ(properties.value("periodLabel").toString(), QStringLiteral("Daily avg · December 2025"));
    EXPECT_FALSE(f.controller.flightsClimbed().isValid());
    // Zero is a real count and must be shown as "0"; a check for a value above zero would hide it.
    // An invalid QVariant is what means none, in both directions.
    f.controller.setFlightsClimbed(0);
    EXPECT_EQ(f.controller.transparentViewProperties().value("flightsValue").toString(), QStringLiteral("0"));
    f.controller.setFlightsClimbed(QVariant());
    EXPECT_FALSE(f.controller.transparentViewProperties().contains("flightsValue"));
}

// Two renders overlap and the first finishes last: the image of the newest choice stays.
TEST(HomeShareController, TheNewestTransparentRenderWinsWhateverOrderTheyFinish)
{
    Fixture f;
    f.controller.start();
    f.renderer->complete(0, Qt::red);

    // The old image is dropped at once and not when the new one arrives, so a light picture is not
    // shown or saved while dark is chosen.
    f.controller.setAppearance(int(presentation::Appearance::dark));
    EXPECT_EQ(f.controller.preview(), Preview::Progress); // pending: the progress indicator shows
    EXPECT_TRUE(f.controller.transparentImage().isNull());
    f.controller.setAppearance(int(presentation::Appearance::light));
    // One render from start() and one for each change. The overtaken dark render is not cancelled,
    // so its answer will still come.
    ASSERT_EQ(f.renderer->pending.size(), 3u);
    EXPECT_EQ(f.renderer->pending[1].request.properties.value("appearance").toInt(),
              int(presentation::Appearance::dark));
    EXPECT_EQ(f.renderer->pending[2].request.properties.value("appearance").toInt(),
              int(presentation::Appearance::light));

    const QImage newest = f.renderer->complete(2, Qt::white);
    EXPECT_EQ(f.controller.transparentImage(), newest);
    f.renderer->complete(1, Qt::black); // the stale dark image arrives last and is dropped
    EXPECT_EQ(f.controller.transparentImage(), newest);
    ASSERT_TRUE(f.context.current());
    // The published card must not follow the stale image either; it is the same picture as in the
    // preview.
    EXPECT_EQ(f.context.current()->image, newest);

    // Setting the same appearance again renders nothing.
    f.controller.setAppearance(int(presentation::Appearance::light));
    EXPECT_EQ(f.renderer->pending.size(), 3u);
}

TEST(HomeShareController, PhotoModeWithoutPhotoShowsThePlaceholderAndCannotSave)
{
    Fixture f;
    f.controller.start();
    f.renderer->complete(0, Qt::red);
    ASSERT_TRUE(f.context.current());

    f.controller.setShareMode(int(presentation::ShareMode::photo));
    EXPECT_EQ(f.controller.preview(), Preview::Placeholder);
    EXPECT_EQ(f.controller.photoButtonText(), QStringLiteral("Select Photo"));
    EXPECT_EQ(f.renderer->pending.size(), 1u); // switching modes renders nothing
    EXPECT_FALSE(f.context.current());         // no current image: the card and the activity are withdrawn
    EXPECT_EQ(f.userActivities.current(), std::nullopt);

    // The alert is there as soon as this returns, without a wait: with no image and none on its
    // way, the library is asked neither for permission nor to save.
    f.controller.saveToPhotos();
    ASSERT_TRUE(f.controller.alert());
    EXPECT_EQ(f.controller.alertTitle(), QStringLiteral("Save Failed"));
    EXPECT_EQ(f.controller.alertMessage(), QStringLiteral("Couldn't prepare image for saving."));
    EXPECT_FALSE(f.library->answered);
    EXPECT_EQ(f.library->savedCount(), 0u);
    f.controller.dismissAlert();
    EXPECT_FALSE(f.controller.alertShown());

    // Back to the transparent image: it is shown and published again, without a new render.
    f.controller.setShareMode(int(presentation::ShareMode::transparent));
    EXPECT_EQ(f.controller.preview(), Preview::Image);
    EXPECT_TRUE(f.context.current());
    EXPECT_EQ(f.renderer->pending.size(), 1u);
}

TEST(HomeShareController, AChosenPhotoRendersThePhotoImageAndEachRatioReRendersOnlyIt)
{
    Fixture f;
    f.controller.start();
    f.renderer->complete(0, Qt::red);
    f.controller.setShareMode(int(presentation::ShareMode::photo));

    // Not an image, or no data: nothing changes.
    pick(f.controller, QByteArray("not an image at all"));
    pick(f.controller, std::nullopt);
    EXPECT_FALSE(f.controller.hasUserPhoto());
    EXPECT_EQ(f.renderer->pending.size(), 1u);

    // Attached after the two bad picks, so the count starts with the first photo that can be
    // decoded.
    QSignalSpy photoFlags(&f.controller, &HomeShareController::hasUserPhotoChanged);
    pick(f.controller, f.pngOf({400, 300}, Qt::green));
    EXPECT_TRUE(f.controller.hasUserPhoto());
    EXPECT_EQ(photoFlags.count(), 1);
    EXPECT_EQ(f.controller.photoButtonText(), QStringLiteral("Change Photo"));
    EXPECT_EQ(f.controller.preview(), Preview::Progress);
    ASSERT_EQ(f.renderer->pending.size(), 2u);
    const auto& request = f.renderer->pending[1].request;
    EXPECT_TRUE(request.view.toString().endsWith(QLatin1String("StepsPhotoShareExportView.qml")));
    // The canvas is given in points. The background below is prepared for the same canvas in
    // pixels, 600 times the scale of 2.
    EXPECT_EQ(request.size, QSizeF(600, 600)); // square by default
    EXPECT_EQ(request.properties.value("aspectRatio").toInt(), int(presentation::MapAspectRatio::square));
    const QImage background = request.properties.value("backgroundPhoto").value<QImage>();
    EXPECT_EQ(background.size(), QSize(1200, 1200)); // the canvas at the screen's scale
    EXPECT_EQ(background.devicePixelRatio(), 2);
    EXPECT_EQ(background.pixelColor(600, 600), QColor(Qt::green));

    const QImage square = f.renderer->complete(1, Qt::blue, {600, 600});
    EXPECT_EQ(f.controller.preview(), Preview::Image);
    EXPECT_EQ(f.controller.currentImage(), square);
    ASSERT_TRUE(f.context.current());
    EXPECT_EQ(f.context.current()->image, square);

    // A file that is not an image keeps the photo and its image.
    pick(f.controller, QByteArray("GIF89a broken"));
    // The failed pick starts no render and does not clear the image, so the preview stays as it
    // was.
    EXPECT_EQ(f.controller.photoImage(), square);
    EXPECT_EQ(f.renderer->pending.size(), 2u);

    // Two ratio changes overlap; the first finishes last and is dropped.
    f.controller.setMapAspectRatio(int(presentation::MapAspectRatio::sixteenNine));
    f.controller.setMapAspectRatio(int(presentation::MapAspectRatio::nineSixteen));
    ASSERT_EQ(f.renderer->pending.size(), 4u);
    // Still the single render from start(): the ratio belongs to the photo image, and the
    // transparent one does not depend on it.
    EXPECT_EQ(f.renderer->countFor("StepsTransparentShareExportView.qml"), 1u);
    // The short side stays at 600 and the long side is 600 times 16 / 9, which is 1066.7 and
    // rounds to 1067.
    EXPECT_EQ(f.renderer->pending[2].request.size, QSizeF(1067, 600));
    EXPECT_EQ(f.renderer->pending[3].request.size, QSizeF(600, 1067));
    // Answers the second change first. Completing the first one afterwards must leave this image
    // in place.
    const QImage tall = f.renderer->complete(3, Qt::yellow, {600, 1067});
    f.renderer->complete(2, Qt::cyan, {1067, 600});
    EXPECT_EQ(f.controller.photoImage(), tall);
    EXPECT_EQ(f.controller.transparentImage().pixelColor(0, 0), QColor(Qt::red)); // untouched

    // A second photo replaces the first and re-renders.
    pick(f.controller, f.pngOf({300, 400}, Qt::magenta));
    // Still one: the flag was already true, and replacing one photo with another does not change
    // it.
    EXPECT_EQ(photoFlags.count(), 1);
    EXPECT_EQ(f.renderer->pending.size(), 5u);
    EXPECT_EQ(f.controller.preview(), Preview::Progress);
}

TEST(HomeShareController, ASaveTappedWhileThePictureIsDrawnWaitsForIt)
{
    // Both rows take the same path up to the render's answer; drawn decides whether that answer
    // holds a picture.
    struct Case
    {
        const char* name;
        bool drawn; // else the render draws nothing
        const char* title;
        const char* message;
        size_t saved;
    };
    const Case cases[] = {
        {"drawn", true, "Saved", "Step summary saved to Photos.", 1},
        {"drawing failed", false, "Save Failed", "Couldn't prepare image for saving.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.controller.start();
        f.renderer->complete(0, Qt::red);
        f.controller.setShareMode(int(presentation::ShareMode::photo));
        // Save at once after choosing: the photo is decoded, then its picture drawn.
        f.controller.loadSelectedPhoto(f.pngOf({400, 300}, Qt::green));
        // Comes while the photo is still being decoded, before its render has even been requested.
        // The controller has to remember the wish to save through both steps and must not fall
        // back on the transparent image, which is ready.
        f.controller.saveToPhotos();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.hasUserPhoto() && !f.controller.photoLoading(); }, 5000));
        // The transparent render and the photo's. The save has to reuse the photo's render instead
        // of asking for one of its own.
        ASSERT_EQ(f.renderer->pending.size(), 2u);
        // The photo is decoded but not drawn, so the save is still waiting: no alert, and nothing
        // has reached the library.
        EXPECT_FALSE(f.controller.alertShown());
        EXPECT_EQ(f.library->savedCount(), 0u);
        // A null image ends the waiting save as well, with the failure alert. Were it ignored, the
        // tap would stay without any answer.
        if (c.drawn)
            f.renderer->complete(1, Qt::blue, {600, 600});
        else
            f.renderer->pending.at(1).done({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.alertShown(); }, 5000));
        EXPECT_EQ(f.controller.alertTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(f.controller.alertMessage(), QString::fromUtf8(c.message));
        ASSERT_EQ(f.library->savedCount(), c.saved);
        if (c.saved) {
            // Blue is the photo render's colour; red would mean that the transparent image had
            // been saved.
            EXPECT_EQ(QImage::fromData(f.library->saved.front(), "PNG").pixelColor(0, 0), QColor(Qt::blue));
        }
    }
}

TEST(HomeShareController, SaveOutcomes)
{
    // The answer and the result are what the fake library gives; the remaining fields are what
    // must come of them.
    struct Case
    {
        const char* name;
        PhotoAuthorization answer;
        photos::PhotoSaveResult result;
        // Tells whether the bytes reach the library, not whether the save succeeds: the two
        // failure rows have true here, because the library takes the picture and then reports the
        // failure.
        bool saves;
        QString title;
        QString message;
    };
    const QString saved = QStringLiteral("Saved");
    const QString failed = QStringLiteral("Save Failed");
    const QString permission = QStringLiteral("Permission Needed");
    // The refused rows carry a successful result on purpose, so that the permission alert can come
    // from the authorization alone. A reason from the library is shown as it stands, and the
    // general sentence is used when it is empty.
    const Case cases[] = {
        {"authorized",
         PhotoAuthorization::authorized,
         {true, {}},
         true,
         saved,
         QStringLiteral("Step summary saved to Photos.")},
        {"limited saves like full access",
         PhotoAuthorization::limited,
         {true, {}},
         true,
         saved,
         QStringLiteral("Step summary saved to Photos.")},
        {"denied",
         PhotoAuthorization::denied,
         {true, {}},
         false,
         permission,
         QStringLiteral("Please allow Photos access in Settings to save images.")},
        {"restricted",
         PhotoAuthorization::restricted,
         {true, {}},
         false,
         permission,
         QStringLiteral("Please allow Photos access in Settings to save images.")},
        {"failure with a reason",
         PhotoAuthorization::authorized,
         {false, QStringLiteral("The disk is full.")},
         true,
         failed,
         QStringLiteral("The disk is full.")},
        {"failure without a reason",
         PhotoAuthorization::authorized,
         {false, {}},
         true,
         failed,
         QStringLiteral("Something went wrong while saving.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Set before saveToPhotos, which starts the thread that reads them.
        f.library->answer = c.answer;
        f.library->result = c.result;
        f.controller.start();
        const QImage image = f.renderer->complete(0, Qt::red, {40, 30});
        f.controller.saveToPhotos();
        // The answers come from library threads and the alert belongs to the main thread, so the
        // event loop has to run for it to appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.controller.alertShown(); }, 5000));
        EXPECT_EQ(f.controller.alertTitle(), c.title);
        EXPECT_EQ(f.controller.alertMessage(), c.message);
        ASSERT_EQ(f.library->savedCount(), c.saves ? 1u : 0u);
        if (c.saves) {
            const QImage written = QImage::fromData(f.library->saved[0], "PNG");
            // 40 by 30 points at a scale of 2 are 80 by 60 pixels; the file must keep them all and
            // not shrink to the size in points.
            EXPECT_EQ(written.size(), image.size());
            EXPECT_EQ(written.pixelColor(3, 3), QColor(Qt::red));
        }
    }
}

TEST(HomeShareController, NoAnswerToThePermissionQuestionDoesNothing)
{
    Fixture f;
    // Stands for a question that was put and closed without a choice: neither a permission nor a
    // refusal, so no alert may claim either.
    f.library->answer = PhotoAuthorization::notDetermined;
    f.controller.start();
    f.renderer->complete(0, Qt::red);
    f.controller.saveToPhotos();
    // Checking that nothing happens needs both waits. First the answer has to be given on the
    // library's thread, then whatever it posted to the main thread has to run; without them the
    // checks below would pass just because they came too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.library->answered.load(); }, 5000));
    ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    EXPECT_FALSE(f.controller.alertShown());
    EXPECT_EQ(f.library->savedCount(), 0u);
}

TEST(HomeShareController, EveryAlertIsNew)
{
    Fixture f;
    // Photo mode without a photo makes the save fail at once, so two alerts with the same words
    // can be raised without any rendering.
    f.controller.setShareMode(int(presentation::ShareMode::photo));
    f.controller.saveToPhotos();
    const QString first = f.controller.alertId();
    f.controller.saveToPhotos();
    EXPECT_FALSE(first.isEmpty());
    // The title and the message are equal, so the identity is what lets a view notice the second
    // alert.
    EXPECT_NE(f.controller.alertId(), first);
}

TEST(HomeShareController, ClosingLeavesACardPublishedSinceByAnotherPreview)
{
    Fixture f;
    f.controller.start();
    f.renderer->complete(0, Qt::red);
    // Takes over the shared context while this controller is still open. stop() therefore has to
    // compare the current card with its own before it clears anything.
    f.context.setCurrent({QStringLiteral("workout-A"), {}, {}, {}, QImage()});
    f.controller.stop();
    ASSERT_TRUE(f.context.current());
    EXPECT_EQ(f.context.current()->id, QStringLiteral("workout-A"));
}

TEST(HomeShareController, AnAnswerAfterTheSheetIsGoneIsDropped)
{
    // Held by the test as well as by the controller, so the queued callback outlives the
    // controller, which is destroyed at the end of the block without a call to stop().
    auto renderer = std::make_shared<QueuedRenderer>();
    {
        HomeShareController controller;
        controller.setRenderer(renderer);
        controller.start();
    }
    ASSERT_EQ(renderer->pending.size(), 1u);
    renderer->complete(0, Qt::red); // must not touch the destroyed controller
}

TEST(HomeShareController, ThePreparedPhotoGoesWithTheSheet)
{
    // On the heap, so that the test can destroy the fixture halfway and look at what is left.
    auto f = std::make_unique<Fixture>();
    // A second owner keeps the renderer alive after the fixture is gone.
    const std::shared_ptr<QueuedRenderer> renderer = f->renderer;
    f->controller.start();
    renderer->complete(0, Qt::red);
    f->controller.setShareMode(int(presentation::ShareMode::photo));
    pick(f->controller, f->pngOf({400, 300}, Qt::green));
    ASSERT_EQ(renderer->pending.size(), 2u);
    QImage background = renderer->pending[1].request.properties.value("backgroundPhoto").value<QImage>();
    ASSERT_EQ(background.size(), QSize(1200, 1200));
    // QImage shares its pixels between copies, and the queued request still holds one in its
    // properties. With that gone, just the controller could share them with background, so
    // isDetached() below turns true when the controller has let go of its own.
    renderer->pending.clear();
    // The sheet closes: no one but this test holds the picture prepared for it.
    f.reset();
    EXPECT_TRUE(background.isDetached());
}

TEST(PrepareBackgroundPhoto, CoversTheCanvasAndCutsBothSidesEqually)
{
    // A horizontal ramp: the red channel tells which column of the photo lands where.
    QImage photo(400, 300, QImage::Format_ARGB32);
    // Red runs from 0 in column 0 to 255 in column 399, and the rows are alike, so a red value
    // leads straight back to a column.
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 300; ++y)
            photo.setPixelColor(x, y, QColor(x * 255 / 399, 0, 0));
    const QImage tall = prepareBackgroundPhoto(photo, presentation::MapAspectRatio::nineSixteen, 1);
    ASSERT_EQ(tall.size(), QSize(600, 1067));
    // Scaled by 1067 / 300: 600 points show photo columns 115.6 .. 284.4, the same cut on both sides.
    const int left = tall.pixelColor(0, 500).red();
    const int right = tall.pixelColor(599, 500).red();
    EXPECT_NEAR(left, 74, 3);
    // With equal cuts the two edges mirror each other and their reds add up to 255. A window moved
    // by ten columns would raise or lower both, and change the sum by about 13.
    EXPECT_NEAR(left + right, 255, 3);
    EXPECT_EQ(tall.pixelColor(300, 0).alpha(), 255);    // covered to the top
    EXPECT_EQ(tall.pixelColor(300, 1066).alpha(), 255); // and to the bottom

    const QImage wide = prepareBackgroundPhoto(photo, presentation::MapAspectRatio::sixteenNine, 3);
    // The canvas is rounded to whole points before it is scaled: 1067 times 3 is 3201, whereas
    // rounding at the end would give 3200.
    EXPECT_EQ(wide.size(), QSize(3201, 1800));
    EXPECT_EQ(wide.devicePixelRatio(), 3);
    // A null photo gives a null picture and not an empty canvas.
    EXPECT_TRUE(prepareBackgroundPhoto(QImage(), presentation::MapAspectRatio::square, 2).isNull());
}

TEST(PrepareBackgroundPhoto, KeepsTransparencyOnlyWhereThePhotoHasIt)
{
    // The flag says whether the format has an alpha channel, and so whether the prepared picture
    // must have one.
    const std::pair<QImage::Format, bool> cases[] = {{QImage::Format_RGB32, false},
                                                     {QImage::Format_RGB888, false},
                                                     {QImage::Format_ARGB32, true},
                                                     {QImage::Format_ARGB32_Premultiplied, true}};
    for (const auto& [format, alpha] : cases) {
        SCOPED_TRACE(int(format));
        QImage photo(320, 240, format);
        // Half transparent where the format allows it, so that a background filled in behind the
        // photo would show as an alpha of 255.
        photo.fill(QColor(40, 120, 200, alpha ? 128 : 255));
        const QImage prepared = prepareBackgroundPhoto(photo, presentation::MapAspectRatio::square, 2);
        ASSERT_EQ(prepared.size(), QSize(1200, 1200));
        EXPECT_EQ(prepared.hasAlphaChannel(), alpha);
        const QColor middle = prepared.pixelColor(600, 600);
        EXPECT_EQ(middle.alpha(), alpha ? 128 : 255);
        // Premultiplied storage rounds the colour: 200 at an alpha of 128 is kept as 100 and read
        // back as 199, hence the tolerance.
        EXPECT_NEAR(middle.blue(), 200, 2);
    }
}

TEST(StepShareExport, InkAndPlainFigures)
{
    // The ink runs opposite to the appearance's name: dark gives black and light gives white.
    EXPECT_EQ(sharePrimaryInk(int(presentation::Appearance::dark)), QColor(Qt::black));
    EXPECT_EQ(sharePrimaryInk(int(presentation::Appearance::light)), QColor(Qt::white));
    EXPECT_NEAR(shareSecondaryInk(int(presentation::Appearance::dark)).alphaF(), 0.6, 0.01);
    // rgb() leaves the alpha out, so this compares the colour alone: the secondary ink is the
    // primary white, made weaker through its alpha.
    EXPECT_EQ(shareSecondaryInk(int(presentation::Appearance::light)).rgb(), QColor(Qt::white).rgb());
    // 999 and 1106 lie on either side of the first thousands separator, and 12345 has two digits
    // in front of it.
    const std::pair<qint64, const char*> counts[] = {{0, "0"}, {999, "999"}, {1106, "1,106"}, {12345, "12,345"}};
    for (const auto& [steps, text] : counts)
        EXPECT_EQ(shareStepCount(steps), QString::fromUtf8(text));
    // The separator comes from the locale passed in, a point in German where the default call
    // gives a comma.
    EXPECT_EQ(shareStepCount(1106, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1.106"));
    EXPECT_FALSE(StepShareExport().webDomain().isEmpty());
    // Compared with its own lower-case form, so the check holds for whatever domain is configured.
    EXPECT_EQ(StepShareExport().webDomain(), StepShareExport().webDomain().toLower());
}
