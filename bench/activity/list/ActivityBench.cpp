// Time to the first frame of the Activity tab opened over 3,000 workouts of one year (read from the workout
// database, grouped by month, the cards of the visible months), against a plain list view of the same 3,000
// rows read from the same database, in one run; and the time to scroll each through the whole year, a frame a
// step. Then what a long history costs: the tab opened, and a search typed into it up to its results' first
// frame, over ten years of 30,000 workouts against ten years of 3,000 seeded the same way.
#include "app/activity/ActivityNavigation.h"
#include "app/activity/list/ActivityModel.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "bench/support/Bench.h"
#include "bench/support/RenderFrame.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Fonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

namespace {

using namespace vexlo;

const QSize windowSize(393, 852);
const QDateTime benchNow(QDate(2025, 12, 30), QTime(15, 0), QTimeZone::utc());

const QByteArray plainList = R"(
import QtQuick
import Vexlo.Activity
ListView {
    id: list
    required property WorkoutListModel rows
    model: rows
    spacing: 12
    delegate: Rectangle {
        required property string workoutId
        required property int index
        width: list.width
        height: 80
        radius: 20
        color: "#ffffff"
        Text { x: 16; y: 16; text: "Workout " + parent.index }
        Text { x: 16; y: 44; text: parent.workoutId; font.pixelSize: 11 }
    }
}
)";

/// 3,000 workouts of one year (about eight a day, a few kinds) in a workout database of their own.
/// The workout database's years as the app's list reads them; the bench searches nothing.
class BenchWorkouts : public activity::ActivityWorkouts
{
public:
    explicit BenchWorkouts(WorkoutRepository& repository) : repository_(repository) {}

    QList<QHash<QString, int>> monthKindCounts(int year) const override { return repository_.monthKindCounts(year); }
    // As the app's: the month in the calendar's zone.
    QList<WorkoutData> workoutsInMonth(int year, int month) const override
    {
        const QDate first(year, month, 1);
        const QTimeZone zone = Calendar::current().timeZone;
        return repository_.workoutsBetween(first.startOfDay(zone), first.addMonths(1).startOfDay(zone));
    }
    QList<int> availableYears() const override { return repository_.availableYears(); }
    // As the app's: the stored workouts' stamp, so that a reload over an unchanged store reads nothing again.
    QList<qint64> changeStamp() const override
    {
        const auto stamp = repository_.changeStamp();
        return stamp ? QList<qint64>{stamp->first, stamp->second} : QList<qint64>{};
    }
    // The refresh from the health store has nothing new here; as the store's, its completion comes later on the
    // GUI thread.
    void loadWorkouts(std::function<void()> done) override { MainThread::dispatch(std::move(done)); }
    void parse(const QString&, ParseCompletion completion) override { completion(std::nullopt); }
    QStringList distinctWorkoutTypes() const override { return {}; }
    QList<WorkoutData> search(const WorkoutSearchQuery&, int, int) const override { return {}; }
    bool isSearchAvailable() const override { return false; }

protected:
    WorkoutRepository& repository_;
};

/// The bench's stored workouts with the search on: each text parses, as a language model would, into the
/// morning runs of at least 3 km, newest first, and the repository answers it.
class SearchingBenchWorkouts final : public BenchWorkouts
{
public:
    explicit SearchingBenchWorkouts(WorkoutRepository& repository) : BenchWorkouts(repository) {}

    void parse(const QString&, ParseCompletion completion) override
    {
        WorkoutSearchQuery query;
        query.activityTypes = {QStringLiteral("Running")};
        query.startHour = 5;
        query.endHour = 11;
        query.minDistanceMeters = 3000;
        completion(query);
    }
    QStringList distinctWorkoutTypes() const override { return repository_.distinctWorkoutTypes(); }
    QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset, int count) const override
    {
        return repository_.search(query, offset, count);
    }
    bool isSearchAvailable() const override { return true; }
};

struct Data
{
    QTemporaryDir dir;
    std::unique_ptr<WorkoutRepository> repository;

    Data()
    {
        Clock::install(std::make_shared<FixedClock>(benchNow));
        repository = std::make_unique<WorkoutRepository>(dir.filePath(QStringLiteral("group")));
        static const char* const types[] = {"Walking", "Running", "Cycling", "Yoga", "Hiking", "HIIT"};
        const int count = bench::smokeRun() ? 120 : 3000;
        QList<WorkoutData> list;
        for (int i = 0; i < count; ++i) {
            WorkoutData workout;
            workout.id = QUuid::createUuid();
            workout.workoutType = QString::fromLatin1(types[i % 6]);
            workout.startDate = benchNow.addSecs(-qint64(i) * 10400);
            workout.endDate = workout.startDate.addSecs(2400);
            workout.duration = 2400;
            workout.distance = 1000 + (i % 9) * 800;
            workout.activeEngery = 150 + i % 300;
            workout.isIndoor = i % 7 == 0;
            list.append(workout);
        }
        repository->upsertBatch(list);
    }
};

Data& data()
{
    static Data instance;
    return instance;
}

/// Ten years of workouts up to the bench's now, evenly spread (3,000 are about one a day, 30,000 eight), in a
/// workout database of their own; only the count differs between two histories.
struct History
{
    QTemporaryDir dir;
    std::unique_ptr<WorkoutRepository> repository;

    explicit History(int count)
    {
        Clock::install(std::make_shared<FixedClock>(benchNow));
        repository = std::make_unique<WorkoutRepository>(dir.filePath(QStringLiteral("group")));
        static const char* const types[] = {"Walking", "Running", "Cycling", "Yoga", "Hiking", "HIIT"};
        const qint64 span = benchNow.toSecsSinceEpoch() - benchNow.addYears(-10).toSecsSinceEpoch();
        QList<WorkoutData> list;
        for (int i = 0; i < count; ++i) {
            WorkoutData workout;
            workout.id = QUuid::createUuid();
            workout.workoutType = QString::fromLatin1(types[i % 6]);
            workout.startDate = benchNow.addSecs(-3600 - span * i / count);
            workout.endDate = workout.startDate.addSecs(2400);
            workout.duration = 1800 + (i % 5) * 600;
            workout.distance = 1000 + (i % 9) * 800;
            workout.activeEngery = 150 + i % 300;
            workout.isIndoor = i % 7 == 0;
            list.append(workout);
        }
        repository->upsertBatch(list);
    }
};

int shortHistoryCount()
{
    return bench::smokeRun() ? 60 : 3000;
}

int longHistoryCount()
{
    return bench::smokeRun() ? 600 : 30000;
}

History& shortHistory()
{
    static History instance(shortHistoryCount());
    return instance;
}

History& longHistory()
{
    static History instance(longHistoryCount());
    return instance;
}

/// One engine and window per side, kept across iterations, so each iteration times a view made and drawn.
struct Scene
{
    // Before the engine, so that it outlives the views that read it.
    activity::ActivityNavigation navigation{nullptr};
    ui::QmlInstallation<activity::ActivityNavigation> navigationInstallation{navigation};
    bench::FrameScene frame;

    explicit Scene(bool activity)
        : frame(windowSize, QStringLiteral(VEXLO_BUILD_DIR "/qml"),
                activity ? QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityView.qml"))
                         : QUrl(QStringLiteral("file:///bench/PlainList.qml")),
                activity ? QByteArray() : plainList)
    {
    }
};

/// Opens the tab over `repository` and draws its first frame, an iteration each.
void openTab(benchmark::State& state, WorkoutRepository& repository)
{
    ui::Fonts::install();
    Scene scene(true);
    QString error;
    for (auto _ : state) {
        BenchWorkouts workouts(repository);
        activity::ActivityModel model;
        model.setWorkouts(&workouts);
        if (!scene.frame.openOnce({{QStringLiteral("model"), QVariant::fromValue(&model)}}, error)) {
            state.SkipWithError(qPrintable(QStringLiteral("the Activity tab did not open: ") + error));
            return;
        }
        if (model.yearWorkoutCount() == 0) {
            state.SkipWithError("the Activity tab listed no workouts");
            return;
        }
    }
}

void BM_activity_OpenTab(benchmark::State& state)
{
    openTab(state, *data().repository);
}

void BM_activity_OpenTabLongHistory(benchmark::State& state)
{
    openTab(state, *longHistory().repository);
}

void BM_activity_OpenTabShortHistory(benchmark::State& state)
{
    openTab(state, *shortHistory().repository);
}

/// Opens the tab over `repository` untimed, then times a search typed and sent up to the first frame of its
/// results: the parse, the query, the results' months and their cards on screen.
void searchTab(benchmark::State& state, WorkoutRepository& repository)
{
    ui::Fonts::install();
    Scene scene(true);
    for (auto _ : state) {
        state.PauseTiming();
        SearchingBenchWorkouts workouts(repository);
        activity::ActivityModel model;
        model.setWorkouts(&workouts);
        std::unique_ptr<QObject> object(scene.frame.component->createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(&model)}}));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the Activity tab did not open: ") + scene.frame.component->errorString()));
            return;
        }
        item->setParentItem(scene.frame.window->contentItem());
        item->setSize(scene.frame.size);
        bench::renderFrame(*scene.frame.window);
        state.ResumeTiming();

        model.presentSearch();
        model.setSearchText(QStringLiteral("morning runs over 3 km"));
        model.submitSearch();
        QElapsedTimer waited;
        waited.start();
        while (model.content() == activity::ActivityModel::Parsing && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const bool drawn = bench::renderFrame(*scene.frame.window);

        state.PauseTiming();
        if (!drawn || model.content() != activity::ActivityModel::Results || !model.hasResults()) {
            state.SkipWithError("the search showed no results");
            return;
        }
        object.reset();
        state.ResumeTiming();
    }
}

void BM_activity_SearchLongHistory(benchmark::State& state)
{
    searchTab(state, *longHistory().repository);
}

void BM_activity_SearchShortHistory(benchmark::State& state)
{
    searchTab(state, *shortHistory().repository);
}

void BM_activity_PlainList(benchmark::State& state)
{
    ui::Fonts::install();
    Data& d = data();
    Scene scene(false);
    QString error;
    for (auto _ : state) {
        activity::WorkoutListModel rows;
        rows.setWorkouts(d.repository->workoutsInYear(benchNow.date().year()));
        if (!scene.frame.openOnce({{QStringLiteral("rows"), QVariant::fromValue(&rows)}}, error)) {
            state.SkipWithError(qPrintable(QStringLiteral("the plain list did not open: ") + error));
            return;
        }
    }
}

/// The view's scrolling list: the Activity tab's month list, or the plain list itself.
QObject* scrollerOf(QObject* view)
{
    if (view->inherits("QQuickFlickable"))
        return view;
    return view->findChild<QObject*>(QStringLiteral("monthList"));
}

/// Scrolls `view` from its top to its end, `step` points a frame; false when a frame did not come.
bool scrollThrough(bench::FrameScene& scene, QObject* view, qreal step, int& frames)
{
    QObject* list = scrollerOf(view);
    if (!list)
        return false;
    frames = 0;
    for (qreal y = 0;; y += step) {
        const qreal end = list->property("contentHeight").toReal() - list->property("height").toReal();
        list->setProperty("contentY", std::min(y, end) + list->property("originY").toReal());
        if (!bench::renderFrame(*scene.window))
            return false;
        ++frames;
        if (y >= end)
            return true;
    }
}

/// Opens `view` untimed, then times its scroll through the year.
template <typename Make> void scrollYear(benchmark::State& state, bench::FrameScene& scene, Make make)
{
    constexpr qreal step = 400;
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        auto [holder, properties] = make();
        std::unique_ptr<QObject> object(scene.component->createWithInitialProperties(properties));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            state.SkipWithError(qPrintable(QStringLiteral("the view did not open: ") + scene.component->errorString()));
            return;
        }
        item->setParentItem(scene.window->contentItem());
        item->setSize(scene.size);
        bench::renderFrame(*scene.window);
        state.ResumeTiming();
        int frames = 0;
        if (!scrollThrough(scene, item, step, frames)) {
            state.SkipWithError("the view did not scroll");
            return;
        }
        state.PauseTiming();
        state.counters["frames"] = frames;
        object.reset();
        holder.reset();
        state.ResumeTiming();
    }
}

void BM_activity_ScrollYear(benchmark::State& state)
{
    ui::Fonts::install();
    Data& d = data();
    Scene scene(true);
    struct Holder
    {
        explicit Holder(WorkoutRepository& repository) : workouts(repository) {}
        BenchWorkouts workouts;
        activity::ActivityModel model;
    };
    scrollYear(state, scene.frame, [&] {
        auto holder = std::make_shared<Holder>(*d.repository);
        holder->model.setWorkouts(&holder->workouts);
        return std::pair{std::shared_ptr<void>(holder),
                         QVariantMap{{QStringLiteral("model"), QVariant::fromValue(&holder->model)}}};
    });
}

void BM_activity_PlainListScrollYear(benchmark::State& state)
{
    ui::Fonts::install();
    Data& d = data();
    Scene scene(false);
    scrollYear(state, scene.frame, [&] {
        auto rows = std::make_shared<activity::WorkoutListModel>();
        rows->setWorkouts(d.repository->workoutsInYear(benchNow.date().year()));
        return std::pair{std::shared_ptr<void>(rows),
                         QVariantMap{{QStringLiteral("rows"), QVariant::fromValue(rows.get())}}};
    });
}

const bool registered = [] {
    bench::registerRatio(QStringLiteral("activity tab opened over 3,000 workouts vs plain list of the same rows"),
                         "BM_activity_OpenTab", BM_activity_OpenTab, "BM_activity_PlainList", BM_activity_PlainList,
                         2.0);
    // A person with ten years of history pays for the months on screen, not for the years behind them.
    bench::registerRatio(QStringLiteral("activity tab opened over 30,000 workouts of ten years vs 3,000"),
                         "BM_activity_OpenTabLongHistory", BM_activity_OpenTabLongHistory,
                         "BM_activity_OpenTabShortHistory", BM_activity_OpenTabShortHistory, 1.2);
    bench::registerRatio(QStringLiteral("activity search over 30,000 workouts of ten years vs 3,000"),
                         "BM_activity_SearchLongHistory", BM_activity_SearchLongHistory,
                         "BM_activity_SearchShortHistory", BM_activity_SearchShortHistory, 1.5);
    // A scroll's frames come at the window's update pace, which hides what a frame costs: the scrolls count the GUI
    // thread's time, where the lists make, lay out and sync their items.
    const bool smoke = bench::smokeRun();
    for (auto* b : {benchmark::RegisterBenchmark("BM_activity_ScrollYear", BM_activity_ScrollYear),
                    benchmark::RegisterBenchmark("BM_activity_PlainListScrollYear", BM_activity_PlainListScrollYear)}) {
        b->Unit(benchmark::kMillisecond);
        if (smoke)
            b->Iterations(2);
        else
            b->MinTime(2.0);
    }
    const QString scrollSuffix = smoke ? QStringLiteral("/iterations:2") : QStringLiteral("/min_time:2.000");
    bench::addGoal(
        QStringLiteral("activity tab scrolled through a year of 3,000 workouts vs plain list of the same rows"),
        QStringLiteral("BM_activity_ScrollYear") + scrollSuffix,
        QStringLiteral("BM_activity_PlainListScrollYear") + scrollSuffix, 2.0);
    return true;
}();

} // namespace
