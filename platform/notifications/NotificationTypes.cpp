/*
 * Converts notification contents, triggers and requests to JSON and back, and works out when a
 * trigger fires next. Reading goes from the outside in: a request reads its content and trigger,
 * and a calendar trigger reads its date fields. Unreadable content or an unreadable trigger comes
 * back as nullopt and makes the whole request nullopt. Parsing checks shape only; ranges are
 * tested when a firing date is asked for. That path runs from the trigger to the calendar search,
 * which tries days and then times in ascending order and takes the first moment later than the
 * base.
 */
#include "platform/notifications/NotificationTypes.h"

#include <QJsonValue>

#include <array>
#include <vector>

namespace vexlo::notifications {
namespace {

std::optional<int> optionalInt(const QJsonObject& object, const QString& key)
{
    const auto value = object.value(key);
    // A missing key yields an undefined value, so this one test covers both an absent field and
    // one of another type.
    if (!value.isDouble())
        return std::nullopt;
    return value.toInt();
}

void putInt(QJsonObject& object, const QString& key, const std::optional<int>& value)
{
    // Tests presence, not the number: hour 0 is written, while an absent field leaves no key and
    // so reads back as absent.
    if (value)
        object.insert(key, *value);
}

/// The values one field may take on a day: the fixed one, its minimum when it lies below the smallest
/// field given, or its whole range.
std::vector<int> candidates(const std::optional<int>& fixed, bool belowSmallest, int first, int last)
{
    if (fixed)
        return {*fixed};
    if (belowSmallest)
        return {first};
    std::vector<int> all;
    // Ascending order matters: `nextMatch` returns the first hit, which is the earliest only if
    // smaller values come first.
    for (int v = first; v <= last; ++v)
        all.push_back(v);
    return all;
}

/// A local time that the zone skips (the spring-forward gap) becomes the next time that exists; one that it
/// repeats (the fall-back hour) takes its first occurrence.
QDateTime localMoment(QDate date, QTime time, const QTimeZone& zone)
{
    QDateTime moment(date, time, zone);
    // Steps a minute at a time, for at most four hours, and keeps the seconds. With a gap from
    // 02:00 to 03:00, an invalid 02:30 reaches 03:00 after 30 steps.
    for (int step = 0; !moment.isValid() && step < 4 * 60; ++step) {
        time = time.addSecs(60);
        // `addSecs` wraps at midnight. Without a wrap the sum is at least 00:01, so a smaller one
        // means the day ran out; the invalid result makes `nextMatch` pass over this candidate.
        if (time < QTime(0, 1))
            return {};
        moment = QDateTime(date, time, zone);
    }
    // Looks for the same clock reading one hour, then half an hour, earlier. If clocks go back
    // from 03:00 to 02:00, the second 02:30 has another 02:30 an hour before it, and that one is
    // returned. On an ordinary day an hour earlier reads 01:30, so `moment` stands.
    for (const int shift : {3600, 1800}) {
        QDateTime earlier = moment.addSecs(-shift).toTimeZone(zone);
        if (earlier.date() == date && earlier.time() == time)
            return earlier;
    }
    return moment;
}

} // namespace

QString toString(AuthorizationStatus status)
{
    switch (status) {
    case AuthorizationStatus::NotDetermined:
        return QStringLiteral("notDetermined");
    case AuthorizationStatus::Denied:
        return QStringLiteral("denied");
    case AuthorizationStatus::Authorized:
        return QStringLiteral("authorized");
    case AuthorizationStatus::Provisional:
        return QStringLiteral("provisional");
    case AuthorizationStatus::Ephemeral:
        return QStringLiteral("ephemeral");
    }
    // Reached only by a value that matches no enumerator, such as one cast from an arbitrary int.
    return QStringLiteral("unknown");
}

QJsonObject NotificationContent::toJson() const
{
    // Title and body are written even when empty, because `fromJson` refuses an object without
    // them. The other fields may be left out: a missing one reads back as empty.
    QJsonObject object{{QStringLiteral("title"), title}, {QStringLiteral("body"), body}};
    if (!sound.isEmpty())
        object.insert(QStringLiteral("sound"), sound);
    if (!categoryIdentifier.isEmpty())
        object.insert(QStringLiteral("categoryIdentifier"), categoryIdentifier);
    if (!userInfo.isEmpty())
        object.insert(QStringLiteral("userInfo"), QJsonObject::fromVariantMap(userInfo));
    return object;
}

std::optional<NotificationContent> NotificationContent::fromJson(const QJsonObject& object)
{
    if (!object.value(QStringLiteral("title")).isString() || !object.value(QStringLiteral("body")).isString())
        return std::nullopt;
    NotificationContent content;
    content.title = object.value(QStringLiteral("title")).toString();
    content.body = object.value(QStringLiteral("body")).toString();
    content.sound = object.value(QStringLiteral("sound")).toString();
    content.categoryIdentifier = object.value(QStringLiteral("categoryIdentifier")).toString();
    content.userInfo = object.value(QStringLiteral("userInfo")).toObject().toVariantMap();
    return content;
}

bool DateComponents::isValid() const
{
    // An absent field passes. Each field is judged alone, so 31 February counts as valid here;
    // `nextMatch` then finds no such date and returns nullopt.
    auto within = [](const std::optional<int>& v, int lo, int hi) { return !v || (*v >= lo && *v <= hi); };
    return within(year, 1, 9999) && within(month, 1, 12) && within(day, 1, 31) && within(hour, 0, 23) &&
           within(minute, 0, 59) && within(second, 0, 59) && within(weekday, 1, 7);
}

QJsonObject DateComponents::toJson() const
{
    QJsonObject object;
    putInt(object, QStringLiteral("year"), year);
    putInt(object, QStringLiteral("month"), month);
    putInt(object, QStringLiteral("day"), day);
    putInt(object, QStringLiteral("hour"), hour);
    putInt(object, QStringLiteral("minute"), minute);
    putInt(object, QStringLiteral("second"), second);
    putInt(object, QStringLiteral("weekday"), weekday);
    return object;
}

DateComponents DateComponents::fromJson(const QJsonObject& object)
{
    DateComponents c;
    c.year = optionalInt(object, QStringLiteral("year"));
    c.month = optionalInt(object, QStringLiteral("month"));
    c.day = optionalInt(object, QStringLiteral("day"));
    c.hour = optionalInt(object, QStringLiteral("hour"));
    c.minute = optionalInt(object, QStringLiteral("minute"));
    c.second = optionalInt(object, QStringLiteral("second"));
    c.weekday = optionalInt(object, QStringLiteral("weekday"));
    return c;
}

// Walks the days from the local date of `after`, filters them by year, month, day and weekday,
// then tries the remaining times of each day. Weekday 2 with hour 8 leaves month and day free,
// fixes minute and second at 0, and so gives the next Monday at 08:00:00.
std::optional<QDateTime> DateComponents::nextMatch(const QDateTime& after, const QTimeZone& zone) const
{
    if (isEmpty() || !isValid() || !after.isValid())
        return std::nullopt;
    // Units from the largest down; the smallest one given decides which free fields take their minimum.
    enum Unit { Year, Month, Day, Hour, Minute, Second };
    int smallest = Year;
    // A weekday counts as a day. Otherwise a weekday given alone would leave Year as the smallest
    // unit and pin the date to 1 January.
    const std::array<bool, 6> given{bool(year), bool(month),  bool(day) || bool(weekday),
                                    bool(hour), bool(minute), bool(second)};
    // The last unit given wins. At least one is set, since empty components were turned away
    // above.
    for (int u = Year; u <= Second; ++u)
        if (given[static_cast<size_t>(u)])
            smallest = u;
    const auto below = [&](int unit) { return unit > smallest; };

    const QDateTime local = after.toTimeZone(zone);
    // 0 stands for any day or month (a valid one is never 0); plain ints, because GCC cannot follow optionals
    // through this loop and warns of an uninitialised read.
    const int fixedDay = day ? *day : (below(Day) ? 1 : 0);
    // Month 12 alone has Month as its smallest unit, so the day becomes 1 and the time 00:00:00.
    // Second 30 alone leaves everything above it free and matches once in each minute.
    const int fixedMonth = month ? *month : (below(Month) ? 1 : 0);
    const auto hours = candidates(hour, below(Hour), 0, 23);
    const auto minutes = candidates(minute, below(Minute), 0, 59);
    const auto seconds = candidates(second, below(Second), 0, 59);

    // Eight years cover every leap day; a date in the past ends the search early.
    QDate date = local.date();
    // The last date is included: from 29 February 2096 the next leap day is 29 February 2104,
    // exactly eight years on, as 2100 is not a leap year.
    const QDate lastDate = date.addYears(8);
    for (; date <= lastDate; date = date.addDays(1)) {
        if (year && date.year() > *year)
            return std::nullopt;
        // Qt numbers Monday 1 to Sunday 7; `% 7 + 1` turns Sunday into 1, Monday into 2 and
        // Saturday into 7. Day and weekday must both match, so day 13 with weekday 6 means a
        // Friday the 13th.
        if ((year && date.year() != *year) || (fixedMonth != 0 && date.month() != fixedMonth) ||
            (fixedDay != 0 && date.day() != fixedDay) || (weekday && date.dayOfWeek() % 7 + 1 != *weekday))
            continue;
        for (int h : hours)
            for (int m : minutes)
                for (int s : seconds) {
                    const QDateTime moment = localMoment(date, QTime(h, m, s), zone);
                    // The strict comparison keeps a repeating trigger moving: with hour 8 and a
                    // base of 08:00:00, today's candidate equals the base and tomorrow's is taken.
                    if (moment.isValid() && moment > after)
                        return moment;
                }
    }
    return std::nullopt;
}

NotificationTrigger NotificationTrigger::afterInterval(double seconds, bool repeats)
{
    NotificationTrigger trigger;
    trigger.kind = Kind::TimeInterval;
    trigger.timeInterval = seconds;
    trigger.repeats = repeats;
    return trigger;
}

NotificationTrigger NotificationTrigger::calendar(DateComponents components, bool repeats)
{
    NotificationTrigger trigger;
    trigger.kind = Kind::Calendar;
    trigger.dateComponents = components;
    trigger.repeats = repeats;
    return trigger;
}

QJsonObject NotificationTrigger::toJson() const
{
    QJsonObject object{{QStringLiteral("repeats"), repeats}};
    // Only the value that belongs to the kind is stored; the other one reads back as its default.
    if (kind == Kind::TimeInterval) {
        object.insert(QStringLiteral("kind"), QStringLiteral("timeInterval"));
        object.insert(QStringLiteral("timeInterval"), timeInterval);
    } else {
        object.insert(QStringLiteral("kind"), QStringLiteral("calendar"));
        object.insert(QStringLiteral("dateComponents"), dateComponents.toJson());
    }
    return object;
}

std::optional<NotificationTrigger> NotificationTrigger::fromJson(const QJsonObject& object)
{
    const QString kind = object.value(QStringLiteral("kind")).toString();
    const bool repeats = object.value(QStringLiteral("repeats")).toBool();
    // The kind and its value must agree; an unknown kind or a missing value gives nullopt, while a
    // missing `repeats` reads as false.
    if (kind == QLatin1String("timeInterval") && object.value(QStringLiteral("timeInterval")).isDouble())
        return afterInterval(object.value(QStringLiteral("timeInterval")).toDouble(), repeats);
    if (kind == QLatin1String("calendar") && object.value(QStringLiteral("dateComponents")).isObject())
        return calendar(DateComponents::fromJson(object.value(QStringLiteral("dateComponents")).toObject()), repeats);
    return std::nullopt;
}

std::optional<QDateTime> NotificationTrigger::nextFireDate(const QDateTime& base, const QTimeZone& zone) const
{
    if (kind == Kind::TimeInterval) {
        // Written as a negation so that NaN is refused too; `timeInterval <= 0` would be false for
        // it and let it reach the integer cast.
        if (!(timeInterval > 0))
            return std::nullopt;
        // Counts elapsed time, so the zone plays no part and a clock change does not stretch the
        // interval. 2.5 seconds become 2500 ms; fractions of a millisecond are dropped.
        return base.addMSecs(static_cast<qint64>(timeInterval * 1000.0));
    }
    return dateComponents.nextMatch(base, zone);
}

QJsonObject NotificationRequest::toJson() const
{
    QJsonObject object{{QStringLiteral("identifier"), identifier}, {QStringLiteral("content"), content.toJson()}};
    if (trigger)
        object.insert(QStringLiteral("trigger"), trigger->toJson());
    return object;
}

std::optional<NotificationRequest> NotificationRequest::fromJson(const QJsonObject& object)
{
    // Missing content becomes an empty object here, which the content's own `fromJson` refuses for
    // want of a title.
    const auto content = NotificationContent::fromJson(object.value(QStringLiteral("content")).toObject());
    const QString identifier = object.value(QStringLiteral("identifier")).toString();
    if (!content || identifier.isEmpty())
        return std::nullopt;
    NotificationRequest request{identifier, *content, std::nullopt};
    // No key means deliver at once. A key whose trigger cannot be read rejects the request;
    // leaving the trigger empty instead would turn a scheduled notification into an immediate one.
    if (object.contains(QStringLiteral("trigger"))) {
        request.trigger = NotificationTrigger::fromJson(object.value(QStringLiteral("trigger")).toObject());
        if (!request.trigger)
            return std::nullopt;
    }
    return request;
}

} // namespace vexlo::notifications
