#pragma once
// The app's intents in the running Vexlo: what they read and change of the shell (navigation, stored step days,
// the share cards, the workout card drawn off screen), the registry that performs them for later launches, and
// the same intents on the session bus.
#include "app/intents/AppIntents.h"
#include "app/presentation/share/ShareCardContext.h"
#include "platform/health/HealthTypes.h"
#include "platform/intents/IntentBus.h"
#include "platform/intents/IntentRegistry.h"

#include <QPointer>
#include <QWindow>

#include <memory>

class QQmlEngine;

namespace vexlo {

class DataStore;
class NavigationManager;
class WorkoutRepository;
class WorkoutSearchParser;

namespace activity {
class WorkoutDetailRecords;
}
namespace ui {
class Appearance;
class ViewRenderer;
} // namespace ui

/// The navigation state the screens observe; the workout list is chosen by what the tab shows, not by a number.
class NavigatorIntentNavigation final : public intents::IntentNavigation
{
public:
    explicit NavigatorIntentNavigation(NavigationManager& navigation) : navigation_(navigation) {}
    void setWindow(QWindow* window) { window_ = window; }

    std::optional<QUuid> workoutToShowId() const override;
    void showWorkout(const WorkoutData& workout) override;
    void clearWorkoutToShow() override;
    void selectWorkoutListTab() override;
    void setPendingSearchTerm(const QString& term) override;
    void setPendingTrodboardBoard(const QString& boardKey) override;
    void bringToFront() override;

private:
    NavigationManager& navigation_;
    QPointer<QWindow> window_;
};

class StoreStepDays final : public intents::StoredStepDays
{
public:
    explicit StoreStepDays(const DataStore& store) : store_(store) {}
    QList<StepDailyRecord> stepRecords() const override;

private:
    const DataStore& store_;
};

/// The title and date line of a workout's share card in the user's units.
class ActivityCardTexts final : public intents::WorkoutCardTexts
{
public:
    std::pair<QString, QString> titleAndDate(const WorkoutData& workout) const override;
};

/// The transparent workout card with its route, drawn off screen at the scale of saved pictures.
class ActivityCardRendering final : public intents::WorkoutCardRendering
{
public:
    ActivityCardRendering(QQmlEngine& engine, activity::WorkoutDetailRecords& records,
                          const ui::Appearance& appearance);
    ~ActivityCardRendering() override;
    void render(const WorkoutData& workout, std::function<void(QImage)> done) override;

    /// The view's properties for `workout` and its route as the card draws it.
    static QVariantMap cardProperties(const WorkoutData& workout, const std::vector<health::Location>& route,
                                      bool dark);

private:
    std::unique_ptr<ui::ViewRenderer> renderer_;
    activity::WorkoutDetailRecords& records_;
    const ui::Appearance& appearance_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The workout search's parser, its answer brought back to the GUI thread.
class ParserWorkoutTextParsing final : public intents::WorkoutTextParsing
{
public:
    explicit ParserWorkoutTextParsing(const WorkoutSearchParser& parser) : parser_(parser) {}
    ~ParserWorkoutTextParsing() override { *alive_ = false; }
    void parse(const QString& text, std::function<void(std::optional<WorkoutSearchQuery>)> done) override;

private:
    const WorkoutSearchParser& parser_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct ShellIntentsDependencies
{
    QQmlEngine& engine;
    NavigationManager& navigation;
    const DataStore& store;
    WorkoutRepository& workouts;
    presentation::ShareCardContext& shareCards;
    activity::WorkoutDetailRecords& records;
    const WorkoutSearchParser& searchParser;
    const ui::Appearance& appearance;
};

struct ShellIntents
{
    explicit ShellIntents(const ShellIntentsDependencies& d);

    NavigatorIntentNavigation navigation;
    StoreStepDays stepDays;
    ActivityCardTexts cardTexts;
    ActivityCardRendering cardRendering;
    ParserWorkoutTextParsing textParsing;
    intents::WorkoutEntityQuery workoutQuery;
    intents::ShareCards shareCards;
    intents::AppIntents appIntents;
    intents::IntentRegistry registry{intents::AppIntents::descriptions(), intents::AppIntents::shortcuts()};
    intents::IntentBus bus{registry, QStringLiteral("Vexlo")};
};

} // namespace vexlo
