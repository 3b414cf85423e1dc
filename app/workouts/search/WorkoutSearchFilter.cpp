/*
 * Carries a search request from generated JSON to a WorkoutSearchQuery in two stages.
 * generationSchema describes the expected object, fromGeneratedContent reads it strictly into a
 * filter or an error text, and generatedContent writes a filter back. makeQuery then resolves the
 * filter against an Environment that holds the time, calendar and unit system. This second stage
 * drops an unusable distance or duration bound with a log line, but gives no query at all when a
 * stated date cannot be resolved. Property names are literals in the schema, the reader and the
 * writer, so they have to change together with propertyNames.
 */
#include "app/workouts/search/WorkoutSearchFilter.h"

#include "app/settings/Settings.h"
#include "platform/core/Log.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace vexlo {

namespace {

constexpr auto logTag = u"WorkoutSearchParser";

/// Why reading failed; the first problem wins.
struct ReadFailure
{
    QString text;
};

// Reads a required property as one of the raw texts of `E`. Absent, null, non-text and unlisted
// values all end in a ReadFailure, so a return value is always a real enumerator.
template <RawTextEnum E> E readChoice(const QJsonObject& content, const QString& key)
{
    const QJsonValue value = content.value(key);
    if (value.isUndefined() || value.isNull())
        throw ReadFailure{QStringLiteral("Missing value for property \"%1\"").arg(key)};
    // Only for the message: a value that is not a text is shown as compact JSON. QJsonDocument
    // takes an array or an object, so the value is wrapped in an array and the brackets are cut
    // off again: 5 becomes [5], then 5.
    const QString text =
        value.isString()
            ? value.toString()
            : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    const auto choice = value.isString() ? fromRawValue<E>(text) : std::nullopt;
    if (!choice)
        throw ReadFailure{QStringLiteral("Unexpected value \"%1\" for %2").arg(text, enumName<E>())};
    return *choice;
}

// Treats an absent key and an explicit null alike, which leaves callers only the type to check.
QJsonValue required(const QJsonObject& content, const QString& key)
{
    QJsonValue value = content.value(key);
    if (value.isUndefined() || value.isNull())
        throw ReadFailure{QStringLiteral("Missing value for property \"%1\"").arg(key)};
    return value;
}

double readNumber(const QJsonObject& content, const QString& key)
{
    const QJsonValue value = required(content, key);
    // Whole numbers pass too, since isDouble holds for JSON numbers in general. A quoted "5" is a
    // text and fails; nothing is converted.
    if (!value.isDouble())
        throw ReadFailure{QStringLiteral("Property \"%1\" is not a number").arg(key)};
    return value.toDouble();
}

// Absent and null both mean "not given", while a value of another type is still an error. A blank
// text counts as given, so with a custom period it reaches parseCustomDate and is refused there.
std::optional<QString> readOptionalText(const QJsonObject& content, const QString& key)
{
    const QJsonValue value = content.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ReadFailure{QStringLiteral("Property \"%1\" is not a text").arg(key)};
    return value.toString();
}

// Takes the allowed texts from the same enumeration that readChoice reads with, so the schema and
// the reader cannot drift apart when an enumerator is added.
template <RawTextEnum E> QJsonObject choiceSchema()
{
    return QJsonObject{
        {"title", enumName<E>()}, {"type", "string"}, {"enum", QJsonArray::fromStringList(rawValues<E>())}};
}

/// The raw texts of the one enumeration among `E` whose name is `name`; empty when none is.
template <RawTextEnum... E> QStringList rawValuesOfEnumNamed(QLatin1StringView name)
{
    // The fold compares the name with each `E` in turn and assigns on a match. Both branches are
    // void so that the conditional has a single type.
    QStringList found;
    ((name == QLatin1StringView(EnumInfo<E>::context) ? void(found = rawValues<E>()) : void()), ...);
    return found;
}

QJsonObject withGuide(QJsonObject schema, const char* guide)
{
    schema.insert("description", QLatin1String(guide));
    return schema;
}

} // namespace

QStringList caseNames(const char* typeName)
{
    // Only enumerations listed here can be found by name; one that the schema starts to use has to
    // be added, or its name gives an empty list.
    return rawValuesOfEnumNamed<SearchActivityScope, SearchPeriod, SearchTimeOfDay, SearchDayFilter, SearchWeekday,
                                SearchBound, SearchDistanceUnit, SearchDurationUnit, SearchSort>(
        QLatin1StringView(typeName));
}

QStringList GeneratedWorkoutSearchFilter::propertyNames()
{
    // This order is sent as propertyOrder, because QJsonObject sorts its keys and would lose it.
    // The required list is also derived from these names.
    return {"activityScope", "activityTypes", "period",       "customStartDate",
            "customEndDate", "timeOfDay",     "dayFilter",    "daysOfWeek",
            "distanceBound", "distanceValue", "distanceUnit", "durationBound",
            "durationValue", "durationUnit",  "sort",         "limit"};
}

QJsonObject GeneratedWorkoutSearchFilter::generationSchema()
{
    QJsonObject properties;
    properties.insert(
        "activityScope",
        withGuide(choiceSchema<SearchActivityScope>(),
                  "Whether they named an activity at all. The generic words workout, workouts, activity, activities, "
                  "session, training and exercise name no activity, so those are anyActivity"));
    // The limit of six entries is part of the schema only; the reader takes the list at whatever
    // length it has.
    properties.insert(
        "activityTypes",
        withGuide(QJsonObject{{"type", "array"}, {"items", QJsonObject{{"type", "string"}}}, {"maxItems", 6}},
                  "Activity names from the allowed list. Ignored when activityScope is anyActivity"));
    properties.insert(
        "period", withGuide(choiceSchema<SearchPeriod>(), "The period they asked for, or any when they named none"));
    properties.insert("customStartDate",
                      withGuide(QJsonObject{{"type", "string"}},
                                "First day to include, format yyyy-MM-dd. Only when period is custom"));
    properties.insert("customEndDate",
                      withGuide(QJsonObject{{"type", "string"}},
                                "Last day to include, inclusive, format yyyy-MM-dd. Only when period is custom"));
    properties.insert("timeOfDay", withGuide(choiceSchema<SearchTimeOfDay>(),
                                             "The time of day they named, or any when they named none"));
    properties.insert("dayFilter",
                      withGuide(choiceSchema<SearchDayFilter>(),
                                "Which days they asked for, or any when they named none. Never inferred from today's "
                                "date"));
    properties.insert(
        "daysOfWeek",
        withGuide(QJsonObject{{"type", "array"}, {"items", choiceSchema<SearchWeekday>()}, {"maxItems", 7}},
                  "Day names, only when dayFilter is namedDays"));
    properties.insert("distanceBound",
                      withGuide(choiceSchema<SearchBound>(),
                                "Whether a named distance is a lower or an upper bound, or any when they named no "
                                "distance"));
    properties.insert("distanceValue",
                      withGuide(QJsonObject{{"type", "number"}},
                                "The distance number they wrote, in distanceUnit. The k shorthand means kilometers: 5k "
                                "is 5 kilometers. A distance named on its own is a minimum. Ignored when distanceBound "
                                "is any"));
    properties.insert("distanceUnit",
                      withGuide(choiceSchema<SearchDistanceUnit>(),
                                "The unit the distance number is written in, or unspecified when they gave none"));
    properties.insert("durationBound",
                      withGuide(choiceSchema<SearchBound>(),
                                "Whether a named duration is a lower or an upper bound, or any when they named no "
                                "duration"));
    properties.insert("durationValue", withGuide(QJsonObject{{"type", "number"}},
                                                 "The duration number they wrote, in durationUnit. Ignored when "
                                                 "durationBound is any"));
    properties.insert("durationUnit",
                      withGuide(choiceSchema<SearchDurationUnit>(),
                                "The unit the duration number is written in, or unspecified when they gave none"));
    properties.insert("sort", withGuide(choiceSchema<SearchSort>(),
                                        "How to order the results, newest unless they asked for longest, farthest, "
                                        "fastest, or highest calorie"));
    properties.insert("limit",
                      withGuide(QJsonObject{{"type", "integer"}},
                                "How many workouts to return, only when they asked for a count of results such as top "
                                "3. A distance like 5k is not a count, and singular wording like a run is not a count. "
                                "Null otherwise"));
    // Removes the three properties that the reader lets be absent or null, which leaves thirteen
    // of the sixteen. For those thirteen, a missing value makes fromGeneratedContent fail, so a
    // property that becomes optional there has to be removed here as well.
    QStringList required = propertyNames();
    required.removeAll(QStringLiteral("customStartDate"));
    required.removeAll(QStringLiteral("customEndDate"));
    required.removeAll(QStringLiteral("limit"));
    return QJsonObject{{"title", "GeneratedWorkoutSearchFilter"},
                       {"type", "object"},
                       {"properties", properties},
                       {"propertyOrder", QJsonArray::fromStringList(propertyNames())},
                       {"required", QJsonArray::fromStringList(required)}};
}

std::variant<GeneratedWorkoutSearchFilter, QString>
GeneratedWorkoutSearchFilter::fromGeneratedContent(const QJsonObject& content)
{
    // The helpers throw ReadFailure and it is caught below, so callers see a filter or a text and
    // never that exception. Properties are read in the order of propertyNames, which settles the
    // problem that is reported when there are several. Unknown keys are ignored.
    try {
        GeneratedWorkoutSearchFilter filter;
        filter.activityScope = readChoice<SearchActivityScope>(content, "activityScope");
        const QJsonValue types = required(content, "activityTypes");
        if (!types.isArray())
            throw ReadFailure{QStringLiteral("Property \"activityTypes\" is not a list")};
        for (const QJsonValue entry : types.toArray()) {
            if (!entry.isString())
                throw ReadFailure{QStringLiteral("Property \"activityTypes\" holds a value that is not a text")};
            filter.activityTypes.append(entry.toString());
        }
        filter.period = readChoice<SearchPeriod>(content, "period");
        filter.customStartDate = readOptionalText(content, "customStartDate");
        filter.customEndDate = readOptionalText(content, "customEndDate");
        filter.timeOfDay = readChoice<SearchTimeOfDay>(content, "timeOfDay");
        filter.dayFilter = readChoice<SearchDayFilter>(content, "dayFilter");
        const QJsonValue days = required(content, "daysOfWeek");
        if (!days.isArray())
            throw ReadFailure{QStringLiteral("Property \"daysOfWeek\" is not a list")};
        const QJsonArray dayArray = days.toArray();
        // Each entry is wrapped in an object with one key so that readChoice can check it like a
        // property. A null entry is therefore reported as a missing "day".
        for (qsizetype i = 0; i < dayArray.size(); ++i)
            filter.daysOfWeek.append(readChoice<SearchWeekday>(QJsonObject{{"day", dayArray[i]}}, "day"));
        filter.distanceBound = readChoice<SearchBound>(content, "distanceBound");
        // Needed even when distanceBound is any, although makeQuery then ignores the number. The
        // same holds for durationValue.
        filter.distanceValue = readNumber(content, "distanceValue");
        filter.distanceUnit = readChoice<SearchDistanceUnit>(content, "distanceUnit");
        filter.durationBound = readChoice<SearchBound>(content, "durationBound");
        filter.durationValue = readNumber(content, "durationValue");
        filter.durationUnit = readChoice<SearchDurationUnit>(content, "durationUnit");
        filter.sort = readChoice<SearchSort>(content, "sort");
        const QJsonValue limit = content.value("limit");
        if (!limit.isUndefined() && !limit.isNull()) {
            // NaN stands in for anything that is not a number, so the finiteness test below
            // refuses it together with fractions such as 3.5.
            const double number = limit.isDouble() ? limit.toDouble() : qQNaN();
            // 3.0 passes as 3. The cap lies below 2^53, so whole numbers up to it are exact as
            // doubles and the cast to qint64 cannot overflow. Zero and negative numbers pass here
            // and are clamped in makeQuery.
            if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 9.0e15)
                throw ReadFailure{QStringLiteral("Property \"limit\" is not a whole number")};
            filter.limit = qint64(number);
        }
        return filter;
    } catch (const ReadFailure& failure) {
        return failure.text;
    }
}

// Writes the thirteen required properties even when a bound or scope makes them irrelevant, so
// that fromGeneratedContent can read the result back.
QJsonObject GeneratedWorkoutSearchFilter::generatedContent() const
{
    QJsonObject content;
    content.insert("activityScope", rawValue(activityScope));
    content.insert("activityTypes", QJsonArray::fromStringList(activityTypes));
    content.insert("period", rawValue(period));
    // An empty date is left out, so reading the object back gives no date where the filter held an
    // empty one.
    if (customStartDate && !customStartDate->isEmpty())
        content.insert("customStartDate", *customStartDate);
    if (customEndDate && !customEndDate->isEmpty())
        content.insert("customEndDate", *customEndDate);
    content.insert("timeOfDay", rawValue(timeOfDay));
    content.insert("dayFilter", rawValue(dayFilter));
    QJsonArray days;
    for (SearchWeekday day : daysOfWeek)
        days.append(rawValue(day));
    content.insert("daysOfWeek", days);
    content.insert("distanceBound", rawValue(distanceBound));
    content.insert("distanceValue", distanceValue);
    content.insert("distanceUnit", rawValue(distanceUnit));
    content.insert("durationBound", rawValue(durationBound));
    content.insert("durationValue", durationValue);
    content.insert("durationUnit", rawValue(durationUnit));
    content.insert("sort", rawValue(sort));
    if (limit)
        content.insert("limit", double(*limit));
    return content;
}

// Conversion -------------------------------------------------------------------------------------------------

namespace WorkoutSearchConversion {

namespace {

// Both days belong to the range. makeQuery adds one day to `last` to get the exclusive end that
// the query uses.
struct Range
{
    QDate first;
    QDate last;
};

QDate weekStart(QDate day, Qt::DayOfWeek firstDay)
{
    // Qt numbers Monday 1 to Sunday 7. For a Wednesday in weeks that start on Sunday, (3 - 7 + 7)
    // % 7 = 3 days back. Adding 7 keeps the remainder from going negative, which would move the
    // start past the day.
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

std::optional<Range> periodRange(SearchPeriod period, const Environment& environment)
{
    // Today is the day in the calendar's zone, which near midnight can differ from the UTC day.
    const QDate today = environment.now.toTimeZone(environment.calendar.timeZone).date();
    if (!today.isValid())
        return std::nullopt;
    const Qt::DayOfWeek firstDay = environment.calendar.firstDayOfWeek;
    const auto week = [&](QDate day) {
        const QDate start = weekStart(day, firstDay);
        return Range{start, start.addDays(6)};
    };
    const auto month = [](QDate day) {
        const QDate start(day.year(), day.month(), 1);
        // Finds the last day without knowing the month's length: from 1 February 2026 to 1 March,
        // then back to 28 February.
        return Range{start, start.addMonths(1).addDays(-1)};
    };
    const auto year = [](QDate day) {
        const QDate start(day.year(), 1, 1);
        return Range{start, start.addYears(1).addDays(-1)};
    };
    switch (period) {
    case SearchPeriod::today:
        return Range{today, today};
    case SearchPeriod::yesterday:
        return Range{today.addDays(-1), today.addDays(-1)};
    case SearchPeriod::thisWeek:
        // Runs to the end of the current week, so it can include days still to come; the month and
        // year cases do the same.
        return week(today);
    case SearchPeriod::thisMonth:
        return month(today);
    case SearchPeriod::thisYear:
        return year(today);
    case SearchPeriod::lastWeek:
        return week(today.addDays(-7));
    case SearchPeriod::lastMonth:
        // addMonths falls back to the last valid day, so 31 March gives 28 or 29 February and not
        // a day in March. month() then widens that to the whole of February.
        return month(today.addMonths(-1));
    case SearchPeriod::lastYear:
        return year(today.addYears(-1));
    case SearchPeriod::last7Days:
        // Today counts as one of the days: six days back plus today makes seven, and 29 back plus
        // today makes thirty.
        return Range{today.addDays(-6), today};
    case SearchPeriod::last30Days:
        return Range{today.addDays(-29), today};
    // makeQuery resolves custom itself and does not call this for any, so it can treat an empty
    // result as a failure.
    case SearchPeriod::any:
    case SearchPeriod::custom:
        break;
    }
    return std::nullopt;
}

/// The bound's value in the query's unit; none (and a line) for a value that is no finite positive number.
std::optional<double> boundValue(SearchBound bound, double value, const char* name)
{
    // No bound was asked for, so the number means nothing and is skipped without a log line.
    if (bound == SearchBound::any)
        return std::nullopt;
    // Tests the number as written, before the unit factor is applied: 0.5 is kept, while 0, -3 and
    // NaN are dropped.
    if (!std::isfinite(value) || !(value > 0) || !(value < 9223372036854775808.0)) {
        Log::line(logTag, QStringLiteral("Dropped %1 bound that is not a finite positive number: %2")
                              .arg(QLatin1String(name), QString::number(value)));
        return std::nullopt;
    }
    return value;
}

} // namespace

Environment Environment::present(UnitSystem unitSystem)
{
    // Takes the time and calendar once, so every date in a conversion is worked out from the same
    // moment.
    return {Clock::now(), Calendar::current(), unitSystem};
}

// Tries three forms in turn: a plain day, a date-time with an offset, then a year and month. The
// zone matters only for the second; an empty result means that none fitted.
std::optional<QDate> parseCustomDate(const QString& text, const QTimeZone& zone)
{
    const QString trimmed = text.trimmed();
    const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid())
        return day;
    // An internet date-time carries its offset (or Z); the day is the one it falls on here.
    if (trimmed.contains(u'T') &&
        (trimmed.endsWith(u'Z') || trimmed.lastIndexOf(u'+') > 10 || trimmed.lastIndexOf(u'-') > 10)) {
        // The sign tests look past index 10, where the T stands, because the date has hyphens of
        // its own at 4 and 7. In 2026-03-01T23:30:00-05:00 the last hyphen is at 19, so it is an
        // offset; that moment is 04:30 UTC, which makes the day 2 March in a UTC calendar.
        const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        // A local time spec means that no offset was read. Accepting it would bring in the
        // machine's own zone in place of the calendar's.
        if (moment.isValid() && moment.timeSpec() != Qt::LocalTime)
            return moment.toTimeZone(zone).date();
    }
    // The missing day is taken as the first, so 2026-03 gives 1 March.
    const QDate month = QDate::fromString(trimmed, QStringLiteral("yyyy-MM"));
    if (month.isValid())
        return month;
    return std::nullopt;
}

std::optional<WorkoutSearchQuery> makeQuery(const GeneratedWorkoutSearchFilter& filter, const Environment& environment)
{
    WorkoutSearchQuery query;
    const QTimeZone& zone = environment.calendar.timeZone;

    // With any other scope the listed names are ignored. Names are trimmed and blank ones skipped,
    // but they are not checked against the known kinds here.
    if (filter.activityScope == SearchActivityScope::namedActivities) {
        for (const QString& entry : filter.activityTypes) {
            const QString trimmed = entry.trimmed();
            if (!trimmed.isEmpty())
                query.activityTypes.append(trimmed);
        }
    }

    if (filter.period == SearchPeriod::custom) {
        // One date is enough and leaves the other side open. With neither, going on would search
        // all dates although a period was stated.
        if (!filter.customStartDate && !filter.customEndDate) {
            Log::line(logTag, QStringLiteral("Custom period with no dates, so the stated date was dropped"));
            return std::nullopt;
        }
        if (filter.customStartDate) {
            const auto day = parseCustomDate(*filter.customStartDate, zone);
            // Uses startOfDay because a clock change can skip midnight in some zones; it then
            // gives the first moment that exists. An unreadable text becomes an invalid date-time,
            // so one check covers both failures.
            const QDateTime start = day ? day->startOfDay(zone) : QDateTime();
            if (!start.isValid()) {
                Log::line(logTag, QStringLiteral("Unreadable custom start date: ") + *filter.customStartDate);
                return std::nullopt;
            }
            query.startDate = start;
        }
        if (filter.customEndDate) {
            const auto day = parseCustomDate(*filter.customEndDate, zone);
            // The end is exclusive: a last day of 2026-03-31 gives the start of 1 April, so the
            // whole of the 31st is included.
            const QDateTime end = day ? day->addDays(1).startOfDay(zone) : QDateTime();
            if (!end.isValid()) {
                Log::line(logTag, QStringLiteral("Unreadable custom end date: ") + *filter.customEndDate);
                return std::nullopt;
            }
            query.endDate = end;
        }
    } else if (filter.period != SearchPeriod::any) {
        const auto range = periodRange(filter.period, environment);
        // An empty range also turns into invalid date-times, so the check below catches it along
        // with a day whose start cannot be found.
        const QDateTime start = range ? range->first.startOfDay(zone) : QDateTime();
        const QDateTime end = range ? range->last.addDays(1).startOfDay(zone) : QDateTime();
        if (!start.isValid() || !end.isValid()) {
            Log::line(logTag, QStringLiteral("Calendar arithmetic failed for period ") + rawValue(filter.period));
            return std::nullopt;
        }
        query.startDate = start;
        query.endDate = end;
    }

    // Both hours are inclusive, so morning covers 5:00 to 11:59. The four windows meet without gap
    // or overlap and have to be moved together to stay that way.
    switch (filter.timeOfDay) {
    case SearchTimeOfDay::any:
        break;
    case SearchTimeOfDay::morning:
        query.startHour = 5;
        query.endHour = 11;
        break;
    case SearchTimeOfDay::afternoon:
        query.startHour = 12;
        query.endHour = 17;
        break;
    case SearchTimeOfDay::evening:
        query.startHour = 18;
        query.endHour = 21;
        break;
    case SearchTimeOfDay::night:
        // The start is greater than the end: this window wraps past midnight, from 22:00 to 4:59,
        // and whatever applies the query has to allow for that.
        query.startHour = 22;
        query.endHour = 4;
        break;
    }

    switch (filter.dayFilter) {
    case SearchDayFilter::any:
        break;
    case SearchDayFilter::weekends:
        // Days are numbered from 1 for Sunday to 7 for Saturday, unlike Qt's Monday-first numbers.
        query.daysOfWeek = {1, 7};
        break;
    case SearchDayFilter::weekdays:
        query.daysOfWeek = {2, 3, 4, 5, 6};
        break;
    case SearchDayFilter::namedDays:
        // Adding 1 fits this numbering only while SearchWeekday counts from 0 at Sunday, so its
        // order matters. Repeated days are kept as they come.
        for (SearchWeekday day : filter.daysOfWeek)
            query.daysOfWeek.append(int(day) + 1);
        break;
    }

    double metresPerUnit = 1000.0;
    switch (filter.distanceUnit) {
    case SearchDistanceUnit::kilometers:
        metresPerUnit = 1000.0;
        break;
    case SearchDistanceUnit::miles:
        metresPerUnit = 1609.34;
        break;
    case SearchDistanceUnit::meters:
        metresPerUnit = 1.0;
        break;
    case SearchDistanceUnit::unspecified:
        // A bare number follows the user's units: 5 means 5 × 1609.34 = 8046.7 m with imperial
        // units and 5000 m otherwise.
        metresPerUnit = environment.unitSystem == UnitSystem::imperial ? 1609.34 : 1000.0;
        break;
    }
    if (const auto value = boundValue(filter.distanceBound, filter.distanceValue, "distance")) {
        // boundValue returns nothing for any, so the else branch is left to the upper bound. One
        // filter sets a minimum or a maximum, never both.
        if (filter.distanceBound == SearchBound::atLeast)
            query.minDistanceMeters = *value * metresPerUnit;
        else
            query.maxDistanceMeters = *value * metresPerUnit;
    }

    // Everything but hours counts as minutes, an unspecified unit included: 45 gives 2700 s, while
    // 2 hours give 7200 s.
    const double secondsPerUnit = filter.durationUnit == SearchDurationUnit::hours ? 3600.0 : 60.0;
    if (const auto value = boundValue(filter.durationBound, filter.durationValue, "duration")) {
        if (filter.durationBound == SearchBound::atLeast)
            query.minDuration = *value * secondsPerUnit;
        else
            query.maxDuration = *value * secondsPerUnit;
    }

    // Converts by number, so SearchSort and WorkoutSearchQuery::Sort must list their cases in the
    // same order. Reordering one alone would still compile but change the sorting.
    query.sort = WorkoutSearchQuery::Sort(int(filter.sort));
    // Without a limit the query has none. Otherwise 0 and -2 become 1, and 200 becomes 50;
    // clamping before the cast to int keeps a very large number from wrapping.
    if (filter.limit)
        query.limit = int(std::clamp<qint64>(*filter.limit, 1, 50));
    return query;
}

} // namespace WorkoutSearchConversion

} // namespace vexlo
