#pragma once
// What the app's intents are handed in their tests: a navigation state that records each change, stored step
// days, a card drawer and a text parser that answer as the test sets them.
#include "app/intents/AppIntentServices.h"
#include "app/intents/AppIntents.h"
#include "app/intents/ShareCards.h"
#include "app/workouts/store/WorkoutRepository.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

namespace vexlo::test {

class RecordingNavigation final : public intents::IntentNavigation
{
public:
    std::optional<QUuid> workoutToShowId() const override { return shown; }
    void showWorkout(const WorkoutData& workout) override
    {
        shown = workout.id;
        log << QStringLiteral("show ") + workout.id.toString(QUuid::WithoutBraces).toUpper();
    }
    void clearWorkoutToShow() override
    {
        shown.reset();
        log << QStringLiteral("clear");
    }
    void selectWorkoutListTab() override { log << QStringLiteral("workout list tab"); }
    void setPendingSearchTerm(const QString& term) override { log << QStringLiteral("search ") + term; }
    void setPendingTrodboardBoard(const QString& boardKey) override { log << QStringLiteral("board ") + boardKey; }
    void bringToFront() override { ++raised; }

    std::optional<QUuid> shown;
    QStringList log;
    int raised = 0;
};

class FixedStepDays final : public intents::StoredStepDays
{
public:
    QList<StepDailyRecord> stepRecords() const override { return records; }
    QList<StepDailyRecord> records;
};

/// Draws a small opaque card, or nothing when `fails`; counts its calls.
class FakeCardRendering final : public intents::WorkoutCardRendering
{
public:
    void render(const WorkoutData& workout, std::function<void(QImage)> done) override
    {
        rendered << workout.id;
        if (fails)
            return done({});
        QImage card(30, 20, QImage::Format_ARGB32);
        card.fill(Qt::transparent);
        done(card);
    }
    QList<QUuid> rendered;
    bool fails = false;
};

/// Answers every text with `query`; counts what it was asked.
class FakeTextParsing final : public intents::WorkoutTextParsing
{
public:
    void parse(const QString& text, std::function<void(std::optional<WorkoutSearchQuery>)> done) override
    {
        asked << text;
        done(query);
    }
    std::optional<WorkoutSearchQuery> query;
    QStringList asked;
};

class FakeCardTexts final : public intents::WorkoutCardTexts
{
public:
    std::pair<QString, QString> titleAndDate(const WorkoutData& workout) const override
    {
        return {QStringLiteral("Outdoor ") + workout.workoutType, workout.startDate.toString(Qt::ISODate)};
    }
};

/// The app's intents over a workout database of their own and the fakes above, installed in a registry.
struct AppIntentsUnderTest
{
    AppIntentsUnderTest() { intents.install(registry); }

    QTemporaryDir dir;
    WorkoutRepository repository{dir.path()};
    RecordingNavigation navigation;
    FixedStepDays stepDays;
    FakeCardRendering renderer;
    FakeTextParsing parser;
    FakeCardTexts cardTexts;
    presentation::ShareCardContext context;
    intents::WorkoutEntityQuery query{repository, parser};
    intents::ShareCards cards{context, repository, cardTexts, renderer};
    intents::AppIntents intents{{repository, stepDays, navigation, cards, query}};
    intents::IntentRegistry registry{intents::AppIntents::descriptions(), intents::AppIntents::shortcuts()};
};

/// An identifier as the intents write it.
inline QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace vexlo::test
