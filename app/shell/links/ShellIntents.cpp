/*
 * Connects the intents to the running shell through small adapters over navigation, stored step
 * days, card texts, card drawing and search text parsing. ShellIntents builds the adapters, hands
 * them to the intents, installs those in a registry and puts the registry on the session bus.
 * Drawing a card and parsing a text answer through callbacks that may come late, so both bring
 * their work to the main thread and check a shared flag there before going on. The flag outlives
 * its adapter because the callbacks hold it too.
 */
#include "app/shell/links/ShellIntents.h"

#include "app/activity/detail/ActivityDetailServices.h"
#include "app/activity/share/ActivityShareInputs.h"
#include "app/activity/share/RouteMapSnapshot.h"
#include "app/presentation/share/ShareOptions.h"
#include "app/settings/Settings.h"
#include "app/shell/links/TrodboardBoard.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/tabs/MainTabController.h"
#include "app/steps/DataStore.h"
#include "app/workouts/search/WorkoutSearchParser.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/maps/MapCoordinate.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/style/Appearance.h"

#include <QDBusConnection>

namespace vexlo {

namespace {
const QUrl cardViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityTransparentShareExportView.qml"));
}

std::optional<QUuid> NavigatorIntentNavigation::workoutToShowId() const
{
    if (!navigation_.workoutToShow())
        return std::nullopt;
    return navigation_.workoutToShow()->id;
}

void NavigatorIntentNavigation::showWorkout(const WorkoutData& workout)
{
    navigation_.showWorkout(workout);
}

void NavigatorIntentNavigation::clearWorkoutToShow()
{
    navigation_.clearWorkoutToShow();
}

void NavigatorIntentNavigation::selectWorkoutListTab()
{
    // The workout list has another number in each tab layout: the number comes from the layout on show.
    navigation_.setSelectedTab(MainTabController::activitiesTab(SystemVersion::majorVersion()));
}

void NavigatorIntentNavigation::setPendingSearchTerm(const QString& term)
{
    navigation_.setPendingSearchTerm(term);
}

// A key that is not "group:" with a valid UUID still sets a pending board: fromKey turns it into
// the world board.
void NavigatorIntentNavigation::setPendingTrodboardBoard(const QString& boardKey)
{
    navigation_.setPendingTrodboardBoard(TrodboardBoard::fromKey(boardKey));
}

void NavigatorIntentNavigation::bringToFront()
{
    // The QPointer is null until setWindow is called and again once the window is destroyed; an
    // intent then leaves the windows alone.
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->requestActivate();
}

QList<StepDailyRecord> StoreStepDays::stepRecords() const
{
    return store_.stepDailyRecords();
}

std::pair<QString, QString> ActivityCardTexts::titleAndDate(const WorkoutData& workout) const
{
    // The unit system is read at each call, so a changed setting shows in the next card's texts.
    const activity::WorkoutShareCardFields fields = activity::shareCardFields(workout, Settings::unitSystem().read());
    return {fields.workoutName, fields.workoutDate};
}

ActivityCardRendering::ActivityCardRendering(QQmlEngine& engine, activity::WorkoutDetailRecords& records,
                                             const ui::Appearance& appearance)
    : renderer_(std::make_unique<ui::ViewRenderer>(engine)), records_(records), appearance_(appearance)
{
}

// A route answer may still be on its way. It shares this flag, and its drawing step then answers
// with an empty image instead of touching the renderer and the other members.
ActivityCardRendering::~ActivityCardRendering()
{
    *alive_ = false;
}

QVariantMap ActivityCardRendering::cardProperties(const WorkoutData& workout,
                                                  const std::vector<health::Location>& route, bool dark)
{
    const activity::WorkoutShareCardFields fields = activity::shareCardFields(workout, Settings::unitSystem().read());
    QList<maps::Coordinate> coordinates;
    for (const health::Location& location : activity::displayedRoute(route))
        coordinates.append({location.latitude, location.longitude});
    return {
        {QStringLiteral("workoutName"), fields.workoutName},
        {QStringLiteral("distanceValue"), fields.distanceValue},
        {QStringLiteral("distanceUnit"), fields.distanceUnit},
        {QStringLiteral("paceOrElevationValue"), fields.paceOrElevationValue},
        {QStringLiteral("paceOrElevationLabel"), fields.paceOrElevationLabel},
        {QStringLiteral("paceOrElevationUnit"), fields.paceOrElevationUnit},
        {QStringLiteral("durationValue"), fields.durationValue},
        {QStringLiteral("routeCoordinates"), QVariant::fromValue(coordinates)},
        // The fixed orange, whatever route colour the person chose elsewhere.
        {QStringLiteral("routeColor"), activity::routeAccentColor()},
        {QStringLiteral("appearance"), int(dark ? presentation::Appearance::dark : presentation::Appearance::light)},
    };
}

// Fetches the route first and draws when it arrives. The callback gets a null image when drawing
// fails or this object is gone, so the caller must expect one.
void ActivityCardRendering::render(const WorkoutData& workout, std::function<void(QImage)> done)
{
    // The route's answer may come more than once or on another thread: only the first one draws.
    auto claimed = std::make_shared<std::atomic_bool>(false);
    auto finish = [this, alive = alive_, workout, claimed,
                   done = std::move(done)](const std::optional<std::vector<health::Location>>& route) {
        // The atomic exchange lets one answer through even when two threads arrive together; a
        // later answer returns without calling done a second time.
        if (claimed->exchange(true))
            return;
        // Everything is captured by value because the drawing may run after this callback has
        // returned. The flag is tested inside the step, at the moment of drawing, since the object
        // can go while the step waits in the queue.
        const auto draw = [this, alive, workout, route, done] {
            if (!*alive)
                return done({});
            // No route is treated like an empty one: the card is still drawn, with an empty list
            // of coordinates.
            const ui::ViewRenderer::Result result = renderer_->renderAtIdealSize(
                cardViewUrl, ui::ViewRenderer::screenScale(),
                cardProperties(workout, route.value_or(std::vector<health::Location>{}), appearance_.isDark()));
            if (result.image.isNull())
                Log::line(u"ShareCard", QStringLiteral("the workout card could not be drawn: %1").arg(result.error));
            done(result.image);
        };
        // On the main thread the drawing happens at once, so done can run before render returns if
        // the route is answered in place.
        if (MainThread::isCurrent())
            draw();
        else
            MainThread::dispatch(draw);
    };
    records_.fetchRoute(workout, std::move(finish));
}

// Unlike render, an answer that arrives after this object is gone is dropped and done is not
// called, so a caller cannot count on hearing back.
void ParserWorkoutTextParsing::parse(const QString& text, std::function<void(std::optional<WorkoutSearchQuery>)> done)
{
    parser_.parse(text, [alive = alive_, done = std::move(done)](const std::optional<WorkoutSearchQuery>& query) {
        MainThread::dispatch([alive, done, query] {
            if (*alive)
                done(query);
        });
    });
}

// Members are built in the order the struct declares them, not the order written here. The query
// needs textParsing, the share cards need cardTexts and cardRendering, and the intents need most
// of the others, so moving a declaration could hand over an object that is not built yet.
ShellIntents::ShellIntents(const ShellIntentsDependencies& d)
    : navigation(d.navigation), stepDays(d.store), cardRendering(d.engine, d.records, d.appearance),
      textParsing(d.searchParser), workoutQuery(d.workouts, textParsing),
      shareCards(d.shareCards, d.workouts, cardTexts, cardRendering),
      appIntents({d.workouts, stepDays, navigation, shareCards, workoutQuery})
{
    // Installed before the bus is registered, so a call from the session bus finds the intents in
    // the registry.
    appIntents.install(registry);
    bus.registerOn(QDBusConnection::sessionBus());
}

} // namespace vexlo
