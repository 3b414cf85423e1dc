/*
 * Turns named text arguments into an outcome for each intent: a factory function wraps a lambda in
 * a performer, and install hands the performers to a registry under the same names that the
 * descriptions and shortcuts list. A run reads the stores or writes the navigation state through
 * references, then passes its outcome to the completion it was given. Where a workout is looked up
 * by words or a picture is exported, that happens in a callback, so a run may still be unfinished
 * when perform returns. The argument names are plain literals here, and those declared in
 * descriptions have to match those the lambdas read.
 */
#include "app/intents/AppIntents.h"
#include "app/foundation/CountText.h"

#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdio>

namespace vexlo::intents {

namespace {

#ifndef NDEBUG
// Exists in debug builds only, so any use of it has to sit inside the same NDEBUG condition, as in
// diagnose.
Q_LOGGING_CATEGORY(intentsLog, "vexlo.intents")
#endif

QString tr(const char* source, const char* comment = nullptr)
{
    // The context is fixed to "AppIntents"; the step count dialog passes the same name to
    // countText, so that its text is looked up beside these.
    return QCoreApplication::translate("AppIntents", source, comment);
}

// QUuid writes lower-case digits and, by default, braces. Board keys handed to the navigation need
// the upper-case form without braces, so both are changed here.
QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

/// One intent's run, as a small callable the registry holds.
template <typename Run> class Performer final : public IntentPerformer
{
public:
    explicit Performer(Run run) : run_(std::move(run)) {}
    // Most lambdas take the completion by const reference, which is good only during this call.
    // One that finishes in a callback has to copy or move the completion into that callback, as
    // the workout and share card lambdas do.
    void perform(const IntentArguments& arguments, IntentCompletion done) override { run_(arguments, std::move(done)); }

private:
    Run run_;
};

// A lambda's type cannot be written out, so this function deduces it and returns the performer
// through its base type.
template <typename Run> std::unique_ptr<IntentPerformer> performer(Run run)
{
    return std::make_unique<Performer<Run>>(std::move(run));
}

// An outcome without value, dialog or picture that still counts as success. The intents that open
// the app end with it, even when they had nothing to open.
IntentOutcome nothing()
{
    return {};
}

/// The kind a parameter names: its stored name or its display name, in any case.
std::optional<WorkoutType> workoutTypeNamed(const QString& text)
{
    // The first kind in allCases order wins when a text fits more than one. The stored name is
    // accepted beside the localized one, so a stored name works in any display language.
    for (const WorkoutType type : WorkoutTypes::allCases()) {
        if (rawValue(type).compare(text, Qt::CaseInsensitive) == 0 ||
            localizedName(type).compare(text, Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

QString workoutTypeChoices()
{
    QStringList names;
    for (const WorkoutType type : WorkoutTypes::allCases())
        names << rawValue(type);
    return names.join(QStringLiteral(", "));
}

/// The board an entity identifier names: "world", or "group:" and a valid UUID.
std::optional<QString> boardKey(const QString& entityId)
{
    // The match is exact and case-sensitive, as is the prefix test below: "World" gives no board.
    if (entityId == QLatin1String("world"))
        return entityId;
    static const QString groupPrefix = QStringLiteral("group:");
    if (!entityId.startsWith(groupPrefix))
        return std::nullopt;
    const QUuid group = QUuid::fromString(QStringView(entityId).mid(groupPrefix.size()));
    if (group.isNull())
        return std::nullopt;
    // The key is rebuilt from the parsed UUID instead of returned as typed, so that differently
    // written identifiers of one group give one key: lower-case digits after "group:" come out in
    // upper case.
    return groupPrefix + uuidText(group);
}

/// Debug builds only: what the open-workout intent found and what the navigation held before and after, on the
/// standard output and in the log.
void diagnose(const QString& line, const QString& logLine)
{
#ifndef NDEBUG
    std::fputs(qPrintable(line + u'\n'), stdout);
    // Standard output is buffered in blocks when it goes to a pipe or a file; without the flush
    // the line could reach its reader much later.
    std::fflush(stdout);
    qCDebug(intentsLog).noquote() << logLine;
#else
    Q_UNUSED(line);
    Q_UNUSED(logLine);
#endif
}

QString shownText(const std::optional<QUuid>& id)
{
    return id ? uuidText(*id) : QStringLiteral("nil");
}

} // namespace

QString workoutEntityFileName(const WorkoutEntity& entity)
{
    return safeFileName(entity.activityName + u' ' + entity.subtitle(), QStringLiteral(".png"));
}

QString workoutLookupErrorText()
{
    //: Siri error when a requested workout has been deleted
    return tr("That workout is no longer in Vexlo.");
}

// The first text of each parameter is the key its performer reads with arguments.value, and the
// "${...}" in a summary repeats it. Renaming one means changing all three places, since a missing
// key reads as an empty text and not as an error.
QList<IntentDescription> AppIntents::descriptions()
{
    const IntentParameterDescription lookedUpWorkout{QStringLiteral("workout"), tr("Workout"),
                                                     QStringLiteral("workout"), true, tr("Which workout?")};
    const IntentParameterDescription openedWorkout{
        QStringLiteral("target"), tr("Workout"), QStringLiteral("workout"), true, {}};
    const IntentParameterDescription board{
        QStringLiteral("target"), tr("Trodboard"), QStringLiteral("board"), true, {}};
    // The only parameter declared with false in fourth place: the last-workout performer takes an
    // empty value to mean any type.
    const IntentParameterDescription kind{
        QStringLiteral("workoutType"), tr("Workout Type"), QStringLiteral("workoutType"), false, {}};
    const IntentParameterDescription criteria{
        QStringLiteral("criteria"), tr("Search"), QStringLiteral("text"), true, {}};
    // The flag after the title is true for exactly the four intents whose performers call
    // bringToFront, and false for the three that answer with data. Keep the two in step when
    // adding an intent.
    return {
        {IntentNames::getShareCard, tr("Get Share Card"), false, {}, {}, tr("the share card on screen, as PNG")},
        {IntentNames::getTodaySteps, tr("Get Today's Steps"), false, {}, {}, tr("today's steps and a dialog")},
        {IntentNames::openLastWorkout, tr("Open last workout"), true, {}, {kind}, tr("nothing")},
        {IntentNames::getWorkout,
         tr("Get Workout"),
         false,
         tr("Get ") + QStringLiteral("${workout}"),
         {lookedUpWorkout},
         tr("the workout and a dialog")},
        {IntentNames::openTrodboard,
         tr("Open Trodboard"),
         true,
         tr("Open ") + QStringLiteral("${target}"),
         {board},
         tr("nothing")},
        {IntentNames::openWorkout,
         tr("Open Workout"),
         true,
         tr("Open ") + QStringLiteral("${target}"),
         {openedWorkout},
         tr("nothing")},
        {IntentNames::searchWorkouts, tr("Search Workouts"), true, {}, {criteria}, tr("nothing")},
    };
}

// The titles are translated, the phrases are fixed English. Each phrase ends in a preposition and
// a space, left open for a name to follow.
QList<AppShortcut> AppIntents::shortcuts()
{
    return {
        {IntentNames::getTodaySteps,
         tr("Today's Steps"),
         QStringLiteral("figure.walk"),
         {
             QStringLiteral("Get my steps from "),
             QStringLiteral("Show my steps from "),
             QStringLiteral("How many steps in "),
             QStringLiteral("Today's steps from "),
             QStringLiteral("Check my steps in "),
             QStringLiteral("What's my step count in "),
             QStringLiteral("How many steps today in "),
             QStringLiteral("Step count from "),
             QStringLiteral("My steps in "),
             QStringLiteral("Steps today in "),
             QStringLiteral("How am I doing in "),
             QStringLiteral("Show step count from "),
             QStringLiteral("Get step count from "),
             QStringLiteral("Check steps in "),
             QStringLiteral("How far have I walked in "),
             QStringLiteral("Daily steps from "),
         }},
        {IntentNames::openLastWorkout,
         tr("Open last workout"),
         QStringLiteral("figure.walk"),
         {QStringLiteral("Show my last workout in ")}},
    };
}

namespace {

/// A workout parameter is a UUID, or words that find one (the first of the text query's answer).
void resolveWorkout(WorkoutEntityQuery& query, const QString& text, std::function<void(std::optional<QUuid>)> resolved)
{
    // A valid UUID is passed on at once, without asking whether such a workout is stored; the
    // callers find that out from the repository. Empty text and the all-zero UUID both parse as
    // null and therefore go to the text query.
    const QUuid id = QUuid::fromString(text.trimmed());
    if (!id.isNull())
        return resolved(id);
    query.entitiesMatching(text, [resolved = std::move(resolved)](const QList<WorkoutEntity>& found) {
        resolved(found.isEmpty() ? std::nullopt : std::optional<QUuid>(found.first().id));
    });
}

IntentOutcome noMatch(const QString& text)
{
    return IntentOutcome::failure(QStringLiteral("No workout matches \u201c%1\u201d.").arg(text.trimmed()));
}

/// The share card on screen, as a PNG.
std::unique_ptr<IntentPerformer> shareCardPerformer(ShareCards& cards)
{
    return performer([&cards](const IntentArguments&, IntentCompletion done) {
        const std::optional<presentation::ShareCardContext::Card>& current = cards.context().current();
        if (!current)
            return done(IntentOutcome::failure(shareCardErrorText(ShareCardError::cardUnavailable)));
        // The card is copied into an entity before the export starts, and the callback holds its
        // own copy. The value and file name thus describe the card that was exported, even if
        // another is on screen by then.
        const ShareCardEntity entity = ShareCardEntity::fromCard(*current);
        cards.exportPNG(entity, [entity, done = std::move(done)](const ShareCards::Export& exported) {
            if (const auto* error = std::get_if<ShareCardError>(&exported))
                return done(IntentOutcome::failure(shareCardErrorText(*error)));
            IntentOutcome outcome;
            outcome.value = entity.toJson();
            outcome.transfer = IntentTransfer{QStringLiteral("public.png"), std::get<QByteArray>(exported),
                                              entity.suggestedFileName()};
            done(outcome);
        });
    });
}

/// Today's steps.
std::unique_ptr<IntentPerformer> todayStepsPerformer(StoredStepDays& days)
{
    return performer([&days](const IntentArguments&, const IntentCompletion& done) {
        // Both sides are reduced to a calendar day, so a record dated 00:00 matches a run at 18:30
        // on the same day. Today is worked out on each run and not kept, or the answer would go
        // stale at midnight.
        const QDate today = Calendar::dayOf(Clock::now());
        // Stays 0 when no record is dated today, which gives an ordinary answer of zero steps and
        // no failure.
        qint64 steps = 0;
        for (const StepDailyRecord& record : days.stepRecords()) {
            if (Calendar::dayOf(record.date) == today) {
                // The first match in stored order decides; further records of the same day are not
                // added to it.
                steps = record.stepCount;
                break;
            }
        }
        IntentOutcome outcome;
        outcome.value = steps;
        //: Siri answer with today's step count
        outcome.dialog = countText("AppIntents", "You have %1 step(s) today", "Siri answer with today's step count",
                                   steps, LocaleFormat::integer(steps));
        done(outcome);
    });
}

/// Opens the last workout, of a type when one is named.
std::unique_ptr<IntentPerformer> lastWorkoutPerformer(WorkoutRepository& workouts, IntentNavigation& navigation)
{
    return performer([&workouts, &navigation](const IntentArguments& arguments, const IntentCompletion& done) {
        std::optional<WorkoutType> type;
        if (const QString named = arguments.value(QStringLiteral("workoutType")); !named.isEmpty()) {
            type = workoutTypeNamed(named);
            // An unknown type ends the run before the window is raised. Both texts go into one arg
            // call, which fills the places in a single pass, so a "%2" typed by the user is shown
            // as it is and not replaced by the list.
            if (!type)
                return done(IntentOutcome::failure(
                    QStringLiteral("\u201c%1\u201d is no workout type (one of %2).").arg(named, workoutTypeChoices())));
        }
        // Without a type the newest workout of any kind is asked for. If there is none, the window
        // still comes forward and the run succeeds.
        const QList<WorkoutData> last = workouts.recentWorkouts(1, type);
        if (!last.isEmpty())
            navigation.showWorkout(last.first());
        navigation.bringToFront();
        done(nothing());
    });
}

/// One workout, with its picture when it has one.
std::unique_ptr<IntentPerformer> workoutPerformer(AppIntentDependencies& d)
{
    return performer([&workouts = d.workouts, &query = d.workoutQuery,
                      &cards = d.shareCards](const IntentArguments& arguments, const IntentCompletion& done) {
        const QString text = arguments.value(QStringLiteral("workout"));
        // Two failures are kept apart: words that find nothing give the "No workout matches" text,
        // while a well-formed UUID without a stored record gets past this step and gives the
        // lookup error below.
        resolveWorkout(query, text, [&workouts, &query, &cards, text, done](std::optional<QUuid> id) {
            if (!id)
                return done(noMatch(text));
            // The stored record, not what the parameter carried.
            const std::optional<WorkoutData> workout = workouts.get(*id);
            if (!workout)
                return done(IntentOutcome::failure(workoutLookupErrorText()));
            const WorkoutEntity entity = query.entity(*workout);
            // The outcome is complete but for the picture before the export begins. The callback
            // owns a copy and is mutable so that it can add the transfer; an export error is
            // dropped and the same answer goes out without one.
            IntentOutcome outcome;
            outcome.value = workoutEntityJson(entity);
            //: Siri answer about one workout: its activity, its date and its distance
            outcome.dialog = tr("%1 on %2, %3")
                                 .arg(entity.activityName, LocaleFormat::dateSkeleton(entity.startDate, u"yMMMd"),
                                      WorkoutEntityTexts::defaultDistanceText(entity.distanceMeters));
            // The entity's picture goes with it; without one the answer still stands.
            cards.exportWorkoutPNG(entity.id, [entity, outcome, done](const ShareCards::Export& exported) mutable {
                if (const auto* png = std::get_if<QByteArray>(&exported))
                    outcome.transfer =
                        IntentTransfer{QStringLiteral("public.png"), *png, workoutEntityFileName(entity)};
                done(outcome);
            });
        });
    });
}

/// Opens a board.
std::unique_ptr<IntentPerformer> trodboardPerformer(IntentNavigation& navigation)
{
    return performer([&navigation](const IntentArguments& arguments, const IntentCompletion& done) {
        // An identifier that names no board, such as "group:abc", leaves the pending board as it
        // was; the app is opened all the same.
        if (const std::optional<QString> key = boardKey(arguments.value(QStringLiteral("target"))))
            navigation.setPendingTrodboardBoard(*key);
        navigation.bringToFront();
        done(nothing());
    });
}

/// Opens a workout.
std::unique_ptr<IntentPerformer> openWorkoutPerformer(AppIntentDependencies& d)
{
    return performer([&workouts = d.workouts, &navigation = d.navigation,
                      &query = d.workoutQuery](const IntentArguments& arguments, const IntentCompletion& done) {
        const QString text = arguments.value(QStringLiteral("target"));
        resolveWorkout(query, text, [&workouts, &navigation, done](std::optional<QUuid> id) {
            // Navigating intents succeed when they find nothing.
            const std::optional<WorkoutData> workout = id ? workouts.get(*id) : std::nullopt;
            const QString target = id ? uuidText(*id) : QStringLiteral("nil");
            // The navigation state has to be read here, before showWorkout changes it, and again
            // after, or the two lines could not show what the run did. The texts are built in
            // every build; only their printing depends on the build type.
            diagnose(QStringLiteral("VEXLODIAG perform ran target=%1 found=%2 before=%3")
                         .arg(target, workout ? QStringLiteral("true") : QStringLiteral("false"),
                              shownText(navigation.workoutToShowId())),
                     QStringLiteral("VEXLODIAG perform ran target=%1 found=%2")
                         .arg(target, workout ? QStringLiteral("yes") : QStringLiteral("nil")));
            if (workout)
                navigation.showWorkout(*workout);
            const QString after = shownText(navigation.workoutToShowId());
            diagnose(QStringLiteral("VEXLODIAG after=") + after, QStringLiteral("VEXLODIAG after=") + after);
            navigation.bringToFront();
            done(nothing());
        });
    });
}

/// Opens the workout list on a search.
std::unique_ptr<IntentPerformer> searchPerformer(IntentNavigation& navigation)
{
    return performer([&navigation](const IntentArguments& arguments, const IntentCompletion& done) {
        // The open workout is cleared first, since the search is meant for the list and not for a
        // detail screen. The term is passed on untrimmed, and a missing argument sets an empty
        // one.
        navigation.clearWorkoutToShow();
        navigation.selectWorkoutListTab();
        navigation.setPendingSearchTerm(arguments.value(QStringLiteral("criteria")));
        navigation.bringToFront();
        done(nothing());
    });
}

} // namespace

// Only references are stored, so the five services have to outlive this object and any callback
// still pending from a run.
AppIntents::AppIntents(AppIntentDependencies dependencies) : dependencies_(dependencies) {}

AppIntents::~AppIntents() = default;

void AppIntents::install(IntentRegistry& registry)
{
    AppIntentDependencies& d = dependencies_;
    // The registry gets a bare pointer and performers_ keeps the ownership, so this object must
    // live as long as the registry may run an intent. The pointer has to be taken before the move,
    // which leaves run empty. Growth of the vector moves the owning pointers but not the
    // performers, so addresses already registered stay valid.
    const auto add = [&](const char* name, std::unique_ptr<IntentPerformer> run) {
        registry.setPerformer(QLatin1String(name), run.get());
        performers_.push_back(std::move(run));
    };
    add(IntentNames::getShareCard, shareCardPerformer(d.shareCards));
    add(IntentNames::getTodaySteps, todayStepsPerformer(d.stepDays));
    add(IntentNames::openLastWorkout, lastWorkoutPerformer(d.workouts, d.navigation));
    add(IntentNames::getWorkout, workoutPerformer(d));
    add(IntentNames::openTrodboard, trodboardPerformer(d.navigation));
    add(IntentNames::openWorkout, openWorkoutPerformer(d));
    add(IntentNames::searchWorkouts, searchPerformer(d.navigation));
}

} // namespace vexlo::intents
