// The search filter schema, its conversion into a query, and the parser over fake language models.
#include "app/workouts/search/WorkoutSearchParser.h"

#include "tests/app/workouts/WorkoutTestSupport.h"

#include <QJsonArray>

using namespace vexlo;
using namespace vexlo::test;
using WorkoutSearchConversion::Environment;
using WorkoutSearchConversion::makeQuery;

namespace {

// Zone, locale and first weekday are fixed so that the expected ranges don't depend on the
// machine. The Sunday start decides where thisWeek and lastWeek begin.
const CalendarSettings utcCalendar{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};

// The conversion takes the current time as an argument, so each case can choose its own day
// without touching the clock.
Environment on(const QDateTime& now, UnitSystem units = UnitSystem::metric)
{
    return {now, utcCalendar, units};
}

QDateTime midnight(int y, int m, int d)
{
    return utc(y, m, d, 0);
}

} // namespace

TEST(WorkoutSearchFilterSchema, SixteenPropertiesInOrderWithGuidesAndChoices)
{
    const QJsonObject schema = GeneratedWorkoutSearchFilter::generationSchema();
    EXPECT_EQ(schema.value("title").toString(), QStringLiteral("GeneratedWorkoutSearchFilter"));
    const QStringList order = GeneratedWorkoutSearchFilter::propertyNames();
    // An assertion that stops the test, because the later checks walk this list and compare the
    // schema with it.
    ASSERT_EQ(order.size(), 16);
    EXPECT_EQ(schema.value("propertyOrder").toArray().toVariantList(), QVariant(order).toList());
    const QJsonObject properties = schema.value("properties").toObject();
    EXPECT_EQ(properties.size(), 16);
    for (const QString& name : order)
        EXPECT_FALSE(properties.value(name).toObject().value("description").toString().isEmpty()) << name;
    // These limits are part of the schema handed to the model; seven allows each weekday once.
    EXPECT_EQ(properties.value("activityTypes").toObject().value("maxItems").toInt(), 6);
    EXPECT_EQ(properties.value("daysOfWeek").toObject().value("maxItems").toInt(), 7);
    EXPECT_EQ(properties.value("period").toObject().value("enum").toArray().size(), 12);
    // These names are the exact words a model has to answer with. Renaming an enum case therefore
    // changes the schema and makes answers that use the old word unreadable.
    EXPECT_EQ(caseNames("SearchSort"),
              (QStringList{"newest", "longestDuration", "longestDistance", "fastestPace", "mostCalories"}));
    EXPECT_EQ(caseNames("SearchDistanceUnit"), (QStringList{"unspecified", "kilometers", "miles", "meters"}));
    // Three of the sixteen properties may be missing: limit, customStartDate and customEndDate.
    // Everything else has to be present, even when it only says that nothing was asked for.
    EXPECT_EQ(schema.value("required").toArray().size(), 13);
    EXPECT_EQ(properties.value("limit").toObject().value("description").toString(),
              QStringLiteral("How many workouts to return, only when they asked for a count of results such as top 3. "
                             "A distance like 5k is not a count, and singular wording like a run is not a count. "
                             "Null otherwise"));
}

TEST(WorkoutSearchFilterSchema, ContentReadsStrictlyAndWritesOptionalsOnlyWhenSet)
{
    GeneratedWorkoutSearchFilter filter;
    QJsonObject content = filter.generatedContent();
    EXPECT_FALSE(content.contains("limit"));
    EXPECT_FALSE(content.contains("customStartDate"));
    EXPECT_EQ(content.size(), 13);
    // An optional that is set but holds a null string is treated like an unset one, so the key is
    // left out instead of being written with an empty value.
    filter.customStartDate = QString();
    EXPECT_FALSE(filter.generatedContent().contains("customStartDate"));

    // Reading returns either a filter or an error text. Content written by a default filter must
    // read back, with the missing limit staying unset instead of becoming zero.
    auto read = GeneratedWorkoutSearchFilter::fromGeneratedContent(content);
    ASSERT_TRUE(std::holds_alternative<GeneratedWorkoutSearchFilter>(read));
    EXPECT_FALSE(std::get<GeneratedWorkoutSearchFilter>(read).limit);

    QJsonObject miles = content;
    // Enum words are compared with their case, so Miles is refused while miles is accepted. The
    // error names the value and the enum, and the parser later puts that same text in its log.
    miles.insert("distanceUnit", "Miles");
    read = GeneratedWorkoutSearchFilter::fromGeneratedContent(miles);
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    EXPECT_EQ(std::get<QString>(read), QStringLiteral("Unexpected value \"Miles\" for SearchDistanceUnit"));
    miles.insert("distanceUnit", "miles");
    EXPECT_EQ(
        std::get<GeneratedWorkoutSearchFilter>(GeneratedWorkoutSearchFilter::fromGeneratedContent(miles)).distanceUnit,
        SearchDistanceUnit::miles);

    QJsonObject missing = content;
    // An empty list of activities is valid content, but a missing key for it is an error.
    missing.remove("activityTypes");
    EXPECT_TRUE(std::holds_alternative<QString>(GeneratedWorkoutSearchFilter::fromGeneratedContent(missing)));
    QJsonObject fractional = content;
    // A fractional count is refused as a whole, not cut down to 2.
    fractional.insert("limit", 2.5);
    EXPECT_TRUE(std::holds_alternative<QString>(GeneratedWorkoutSearchFilter::fromGeneratedContent(fractional)));
    QJsonObject badDay = content;
    // One unknown entry spoils the whole list. Dropping only Funday would silently turn the
    // request into a different search.
    badDay.insert("daysOfWeek", QJsonArray{"monday", "Funday"});
    EXPECT_EQ(std::get<QString>(GeneratedWorkoutSearchFilter::fromGeneratedContent(badDay)),
              QStringLiteral("Unexpected value \"Funday\" for SearchWeekday"));
}

TEST(WorkoutSearchConversion, PeriodsBecomeDayRanges)
{
    // Ranges include their start and exclude their end, so each end is the midnight after the last
    // day. The dates sit near month and year edges on purpose: yesterday on January 1 is December
    // 31 of the year before, and lastMonth in January is December.
    const struct
    {
        SearchPeriod period;
        QDateTime now;
        QDateTime start;
        QDateTime end;
    } cases[] = {
        {SearchPeriod::today, utc(2026, 1, 15, 9), midnight(2026, 1, 15), midnight(2026, 1, 16)},
        {SearchPeriod::yesterday, utc(2026, 1, 1, 9), midnight(2025, 12, 31), midnight(2026, 1, 1)},
        {SearchPeriod::thisWeek, utc(2026, 1, 15, 9), midnight(2026, 1, 11), midnight(2026, 1, 18)},
        {SearchPeriod::lastWeek, utc(2026, 1, 15, 9), midnight(2026, 1, 4), midnight(2026, 1, 11)},
        {SearchPeriod::thisMonth, utc(2026, 2, 15, 9), midnight(2026, 2, 1), midnight(2026, 3, 1)},
        {SearchPeriod::lastMonth, utc(2026, 1, 15, 9), midnight(2025, 12, 1), midnight(2026, 1, 1)},
        {SearchPeriod::thisYear, utc(2026, 6, 15, 9), midnight(2026, 1, 1), midnight(2027, 1, 1)},
        {SearchPeriod::lastYear, utc(2026, 6, 15, 9), midnight(2025, 1, 1), midnight(2026, 1, 1)},
        {SearchPeriod::last7Days, utc(2026, 1, 15, 9), midnight(2026, 1, 9), midnight(2026, 1, 16)},
        {SearchPeriod::last30Days, utc(2026, 1, 15, 9), midnight(2025, 12, 17), midnight(2026, 1, 16)},
    };
    // The period number is printed with each failure, since otherwise the failing row could not be
    // told from the others.
    for (const auto& c : cases) {
        GeneratedWorkoutSearchFilter filter;
        filter.period = c.period;
        filter.customStartDate = QStringLiteral("2000-01-01"); // ignored outside custom
        const auto query = makeQuery(filter, on(c.now));
        ASSERT_TRUE(query) << int(c.period);
        EXPECT_EQ(query->startDate, c.start) << int(c.period);
        EXPECT_EQ(query->endDate, c.end) << int(c.period);
    }
}

TEST(WorkoutSearchConversion, CustomDatesAndTheirFailures)
{
    // Wraps the two dates in a filter whose period is custom, the one setting under which they are
    // read.
    const auto custom = [](std::optional<QString> start, std::optional<QString> end) {
        GeneratedWorkoutSearchFilter filter;
        filter.period = SearchPeriod::custom;
        filter.customStartDate = std::move(start);
        filter.customEndDate = std::move(end);
        return makeQuery(filter, on(utc(2026, 5, 1)));
    };
    // The end date a person states is included in the search, so March 31 becomes midnight on
    // April 1.
    auto query = custom("2026-03-01", "2026-03-31");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->startDate, midnight(2026, 3, 1));
    EXPECT_EQ(query->endDate, midnight(2026, 4, 1));
    // Spaces around the date are ignored and a month without a day means its first day. With no
    // end date the range stays open instead of ending today.
    query = custom(" 2026-03 ", std::nullopt);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->startDate, midnight(2026, 3, 1));
    EXPECT_FALSE(query->endDate);
    // Times of day are dropped and whole days are searched: 23:30 on March 5 moves back to the
    // start of that day, and 08:00 on March 6 moves on to the start of March 7.
    query = custom("2026-03-05T23:30:00.250Z", "2026-03-06T08:00:00+02:00");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->startDate, midnight(2026, 3, 5));
    EXPECT_EQ(query->endDate, midnight(2026, 3, 7));

    // Capturing starts only after the successful conversions, so the list below holds exactly one
    // line for each of the three failures.
    LogCapture log;
    EXPECT_FALSE(custom("March 2026", std::nullopt));
    EXPECT_FALSE(custom(std::nullopt, "'; DROP TABLE workouts; --"));
    // A date that cannot be read or is missing fails the whole conversion. A query without its
    // range would return workouts from all time as if they answered the question.
    EXPECT_FALSE(custom(std::nullopt, std::nullopt));
    EXPECT_EQ(log.lines(),
              (QStringList{"[WorkoutSearchParser] Unreadable custom start date: March 2026",
                           "[WorkoutSearchParser] Unreadable custom end date: '; DROP TABLE workouts; --",
                           "[WorkoutSearchParser] Custom period with no dates, so the stated date was dropped"}));
}

TEST(WorkoutSearchConversion, HoursDaysBoundsSortAndLimit)
{
    GeneratedWorkoutSearchFilter filter;
    filter.activityScope = SearchActivityScope::namedActivities;
    // Names are trimmed and blank ones removed before they reach the query, which leaves two of
    // these three.
    filter.activityTypes = {" Running ", "", "Hiking"};
    filter.timeOfDay = SearchTimeOfDay::night;
    filter.dayFilter = SearchDayFilter::namedDays;
    filter.daysOfWeek = {SearchWeekday::saturday, SearchWeekday::sunday};
    filter.distanceBound = SearchBound::atLeast;
    filter.distanceValue = 5;
    filter.distanceUnit = SearchDistanceUnit::miles;
    filter.durationBound = SearchBound::atMost;
    filter.durationValue = 1.5;
    filter.durationUnit = SearchDurationUnit::hours;
    filter.sort = SearchSort::fastestPace;
    filter.limit = 500;
    auto query = makeQuery(filter, on(utc(2026, 5, 1)));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->activityTypes, (QStringList{"Running", "Hiking"}));
    // Night runs past midnight, so the start hour is greater than the end hour. Code that uses the
    // pair must treat 22 to 4 as wrapping around, not as an empty range.
    EXPECT_EQ(query->startHour, 22);
    EXPECT_EQ(query->endHour, 4);
    // Days are numbered from Sunday as 1 to Saturday as 7, unlike Qt, where Monday is 1. The order
    // of the filter is kept.
    EXPECT_EQ(query->daysOfWeek, (QList<int>{7, 1}));
    // The expected value fixes the factor at 1609.34 metres per mile. The exact 1609.344 would
    // give 8046.72, far outside this tolerance.
    EXPECT_NEAR(*query->minDistanceMeters, 8046.7, 1e-9);
    EXPECT_FALSE(query->maxDistanceMeters);
    // Durations end up in seconds: 1.5 hours times 3600 is 5400.
    EXPECT_EQ(query->maxDuration, 5400);
    EXPECT_EQ(query->sort, WorkoutSearchQuery::Sort::fastestPace);
    // The limit is held between 1 and 50: 500 comes down to 50 here, and 0 is raised to 1 further
    // on.
    EXPECT_EQ(query->limit, 50);

    // The same filter is reused with its old lists still filled in. The scope and day settings
    // decide whether those lists count, so the names must vanish and the named weekend days must
    // give way to Monday to Friday.
    filter.activityScope = SearchActivityScope::anyActivity;
    // Without a stated unit the number is read in the user's own system, so 5 under imperial
    // settings is again five miles.
    filter.distanceUnit = SearchDistanceUnit::unspecified;
    filter.limit = 0;
    filter.dayFilter = SearchDayFilter::weekdays;
    query = makeQuery(filter, on(utc(2026, 5, 1), UnitSystem::imperial));
    EXPECT_TRUE(query->activityTypes.isEmpty());
    EXPECT_NEAR(*query->minDistanceMeters, 8046.7, 1e-9);
    EXPECT_EQ(query->limit, 1);
    EXPECT_EQ(query->daysOfWeek, (QList<int>{2, 3, 4, 5, 6}));

    LogCapture log;
    filter.durationBound = SearchBound::atLeast;
    // A bound that makes no sense is dropped and logged, but the query survives. This is milder
    // than the handling of dates, where an unreadable value ends the conversion.
    filter.durationValue = 0;
    filter.distanceValue = qInf();
    query = makeQuery(filter, on(utc(2026, 5, 1)));
    ASSERT_TRUE(query);
    EXPECT_FALSE(query->minDuration);
    EXPECT_FALSE(query->minDistanceMeters);
    EXPECT_EQ(log.linesContaining("Dropped duration bound that is not a finite positive number: 0").size(), 1);
    EXPECT_EQ(log.linesContaining("Dropped distance bound").size(), 1);

    // A filter that asks for nothing still converts, into a query that reports itself empty. The
    // parser relies on this to tell a useless answer from a usable one.
    EXPECT_TRUE(makeQuery(GeneratedWorkoutSearchFilter{}, on(utc(2026, 5, 1)))->isEmpty());
}

TEST(WorkoutSearchQuery, ActivityMatchingIgnoresCaseAndBlankEntries)
{
    WorkoutSearchQuery query;
    // No names at all means no restriction on activity.
    EXPECT_TRUE(query.matchesActivity(u"Anything"));
    // A name matches as a part of the stored kind, regardless of case: run is found in Running,
    // and Strength in the middle of a longer name.
    query.activityTypes = {"run"};
    EXPECT_TRUE(query.matchesActivity(u"Running"));
    query.activityTypes = {"Strength"};
    EXPECT_TRUE(query.matchesActivity(u"Traditional Strength Training"));
    // A list holding only blanks matches nothing, unlike an empty list. Treating both alike would
    // turn a broken filter into a search over everything.
    query.activityTypes = {"   "};
    EXPECT_FALSE(query.matchesActivity(u"Running"));
    query.activityTypes = {"walk"};
    EXPECT_FALSE(query.matchesActivity(u""));
}

// Parser -----------------------------------------------------------------------------------------------------

namespace {

// Replies from a prepared queue and records each request, so a test can check which model was
// asked, in what order and with which options. All callbacks run before the call returns, which
// lets the tests go without an event loop.
class FakeModels : public WorkoutSearchLanguageModels
{
public:
    bool systemAvailable = true;
    bool supportsLocale = true;
    bool cloudUsable = false;
    bool canReason = true;
    /// Answers, in order: content or a failure.
    QList<std::variant<QJsonObject, Failure>> answers;
    QList<Model> asked;
    QList<ContextOptions> contexts;
    QString lastPrompt;
    QString lastInstructions;

    bool isSystemModelAvailable(QString* description) const override
    {
        if (!systemAvailable && description)
            *description = QStringLiteral("modelNotReady");
        return systemAvailable;
    }
    bool systemModelSupportsLocale(const QLocale&) const override { return supportsLocale; }
    void canUsePrivateCloudCompute(std::function<void(bool)> completion) override { completion(cloudUsable); }
    bool privateCloudComputeCanReason() const override { return canReason; }
    void respond(Model model, const QString& instructions, const ContextOptions& context, const QString& prompt,
                 const QJsonObject&, Response response) override
    {
        asked.append(model);
        contexts.append(context);
        lastPrompt = prompt;
        lastInstructions = instructions;
        // An unexpected extra request gets a failure instead of silence, so the parser still
        // finishes and the test fails on its expectations.
        if (answers.isEmpty())
            return response(std::nullopt, Failure{true, QStringLiteral("no answer")});
        // The answer leaves the queue before the callback runs. A failure can make the parser ask
        // again from inside that callback, and the second request must find the next answer.
        const auto answer = answers.takeFirst();
        if (const auto* content = std::get_if<QJsonObject>(&answer))
            response(*content, std::nullopt);
        else
            response(std::nullopt, std::get<Failure>(answer));
    }
};

QJsonObject runsContent()
{
    GeneratedWorkoutSearchFilter filter;
    filter.activityScope = SearchActivityScope::namedActivities;
    filter.activityTypes = {"Running"};
    return filter.generatedContent();
}

// The callback writes to local variables by reference, which works because the fake models answer
// at once. The check on called catches a parser that drops its completion; a null result alone
// could not show that.
std::optional<WorkoutSearchQuery> parse(WorkoutSearchParser& parser, const QString& text)
{
    std::optional<WorkoutSearchQuery> result;
    bool called = false;
    parser.parse(text, [&](std::optional<WorkoutSearchQuery> query) {
        called = true;
        result = std::move(query);
    });
    EXPECT_TRUE(called);
    return result;
}

} // namespace

TEST(WorkoutSearchParser, BlankTextAsksNoModel)
{
    auto models = std::make_shared<FakeModels>();
    WorkoutSearchParser parser(models);
    LogCapture log;
    // Blank text ends before any model is chosen, so no request is spent on it.
    EXPECT_FALSE(parse(parser, " \n\t "));
    EXPECT_TRUE(models->asked.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutSearchParser] Search text is empty"});
}

TEST(WorkoutSearchParser, NeitherModelCanServe)
{
    auto models = std::make_shared<FakeModels>();
    models->systemAvailable = false;
    WorkoutSearchParser parser(models);
    LogCapture log;
    EXPECT_FALSE(parse(parser, "long runs"));
    EXPECT_TRUE(models->asked.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutSearchParser] Cannot parse: system language model unavailable "
                                       "(modelNotReady)"});

    // A parser built without models must end the same way instead of failing on a null pointer.
    // Only the start of the message is compared, leaving its reason open.
    WorkoutSearchParser withoutModels;
    log.clear();
    EXPECT_FALSE(parse(withoutModels, "long runs"));
    EXPECT_EQ(log.linesContaining("Cannot parse: system language model unavailable").size(), 1);
}

TEST(WorkoutSearchParser, CloudFailureRetriesOnDeviceOnce)
{
    auto models = std::make_shared<FakeModels>();
    models->cloudUsable = true;
    // The cloud answer is well formed but asks for nothing. That counts as a failure and starts
    // the second attempt, which takes the next answer in the queue.
    models->answers = {GeneratedWorkoutSearchFilter{}.generatedContent(), runsContent()};
    WorkoutSearchParser parser(models);
    LogCapture log;
    const auto query = parse(parser, "  runs \"with quotes\" 50% _x_ 🏃 ");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->activityTypes, QStringList{"Running"});
    EXPECT_EQ(models->asked,
              (QList<WorkoutSearchLanguageModels::Model>{WorkoutSearchLanguageModels::Model::privateCloudCompute,
                                                         WorkoutSearchLanguageModels::Model::onDevice}));
    // Deep reasoning is requested from the cloud model only, which here reports that it can
    // reason; the on-device request carries no level.
    EXPECT_EQ(models->contexts[0].reasoningLevel, QStringLiteral("deep"));
    EXPECT_FALSE(models->contexts[1].reasoningLevel);
    // The text is trimmed at both ends and otherwise passed on unchanged, including quotes,
    // percent signs and emoji.
    EXPECT_EQ(models->lastPrompt,
              QStringLiteral("Convert this workout search into filter fields: runs \"with quotes\" 50% _x_ 🏃"));
    EXPECT_EQ(log.lines(),
              (QStringList{"[WorkoutSearchParser] Parse produced no usable filter fields (PCC)",
                           "[WorkoutSearchParser] Retrying on-device after a Private Cloud Compute failure"}));
}

TEST(WorkoutSearchParser, UnsupportedLocaleKeepsTheCloudAnswerAndDoesNotRetry)
{
    auto models = std::make_shared<FakeModels>();
    models->cloudUsable = true;
    // An unsupported language rules out the on-device model but not the cloud, whose answer is
    // used as usual.
    models->supportsLocale = false;
    models->answers = {runsContent()};
    WorkoutSearchParser parser(models);
    EXPECT_TRUE(parse(parser, "Läufe"));

    // The flag on a failure selects the log wording: false reads as a failed session, true as a
    // failed generation.
    models->answers = {WorkoutSearchLanguageModels::Failure{false, QStringLiteral("network down")}};
    LogCapture log;
    EXPECT_FALSE(parse(parser, "Läufe"));
    // The count covers both parses, one request each. A retry on the device would have made it
    // three.
    EXPECT_EQ(models->asked.size(), 2);
    EXPECT_EQ(log.lines(), QStringList{"[WorkoutSearchParser] Session failed (PCC): network down"});
}

TEST(WorkoutSearchParser, OnDeviceErrorsAndMalformedContentEndInNoQuery)
{
    auto models = std::make_shared<FakeModels>();
    QJsonObject bad = runsContent();
    // Fastest is not one of the sort names, so this content fails on reading although the rest is
    // valid.
    bad.insert("sort", "Fastest");
    models->answers = {WorkoutSearchLanguageModels::Failure{true, QStringLiteral("guardrail")}, bad};
    WorkoutSearchParser parser(models);
    LogCapture log;
    EXPECT_FALSE(parse(parser, "x"));
    // A very long text is still sent on: this call must use up the second answer to produce the
    // second log line.
    EXPECT_FALSE(parse(parser, QString(10000, u'x')));
    EXPECT_EQ(log.lines(),
              (QStringList{"[WorkoutSearchParser] Generation failed (on-device): guardrail",
                           "[WorkoutSearchParser] Generation failed (on-device): Unexpected value \"Fastest\" for "
                           "SearchSort"}));
}

TEST(WorkoutSearchParser, InstructionsNameTodayTheLocaleAndTheAllowedKinds)
{
    // Half past eleven at night is a sensitive moment: in a zone east of UTC it can already be
    // March 10, and the model would then work out relative dates from the wrong day.
    ScopedClock clock(utc(2026, 3, 9, 23, 30));
    WorkoutSearchParser parser;
    const QString instructions = parser.searchInstructions();
    EXPECT_TRUE(instructions.startsWith(QStringLiteral("You fill in workout search filter fields. Never write prose. "
                                                       "The search may be in any language, including en_US; always "
                                                       "emit activity names in English from the allowed list. Today is "
                                                       "2026-03-09. ")));
    // The text is compared up to the word after the list, so an added, removed or moved kind fails
    // here. The order is part of the expectation.
    EXPECT_TRUE(instructions.contains(QStringLiteral("Allowed activity names: Walking, Running, Cycling, Swimming, "
                                                     "Hiking, HIIT, Traditional Strength Training, Yoga, Pilates, "
                                                     "Elliptical, Rowing, Dance, Badminton, Cooldown, Core Training, "
                                                     "Functional Strength Training, Jump Rope, Mixed Cardio, "
                                                     "Pickleball, Soccer, Surfing, Table Tennis. Map")));
    EXPECT_TRUE(instructions.endsWith(QStringLiteral("and any, unspecified or empty everywhere else.")));
}
