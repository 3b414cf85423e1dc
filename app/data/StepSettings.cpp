/*
 * Reads and writes the step settings as typed values over one defaults suite, fetched through
 * suite() on each call. Readers check the stored type and fall back to a default, so callers get
 * no error to handle. The goal log is kept as a list of JSON texts, written by setGoalChangeLog()
 * and decoded entry by entry. goalInForce() touches no storage and works only on the log it is
 * given.
 */
#include "app/data/StepSettings.h"

#include "platform/defaults/DefaultsSuite.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vexlo::StepSettings {
namespace {

// Gives nothing unless the element is text holding a JSON object with a text date and a
// whole-number goal; other keys are ignored.
std::optional<GoalChange> decodeGoalChange(const QVariant& element)
{
    if (element.typeId() != QMetaType::QString)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(element.toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    const QJsonValue date = object.value(QLatin1String("date"));
    const QJsonValue goal = object.value(QLatin1String("goal"));
    if (!date.isString() || !goal.isDouble())
        return std::nullopt;
    const double raw = goal.toDouble();
    // A fraction such as 8000.5 is refused here because toInteger() would turn it into its
    // default, 0.
    if (raw != std::trunc(raw))
        return std::nullopt;
    return GoalChange{date.toString(), goal.toInteger()};
}

} // namespace

DefaultsSuite& suite()
{
    return DefaultsSuite::appGroupOrStandard();
}

qint64 stepGoal()
{
    const QVariant value = suite().value(QStringLiteral("stepGoal"));
    // The type must match exactly: a goal stored as text or as a floating-point number reads as
    // 10000 and is not converted.
    if (value.typeId() != QMetaType::LongLong)
        return 10000;
    return value.toLongLong();
}

QList<GoalChange> goalChangeLog()
{
    QList<GoalChange> log;
    const auto list = suite().listValue(QStringLiteral("goalChangeLog"));
    if (!list)
        return log;
    for (const QVariant& element : *list) {
        // A list with an unreadable entry reads as the default, as every typed key does.
        auto entry = decodeGoalChange(element);
        if (!entry)
            return {};
        log.append(*entry);
    }
    return log;
}

void setGoalChangeLog(const QList<GoalChange>& log)
{
    QVariantList list;
    for (const GoalChange& entry : log) {
        QJsonObject object{{QStringLiteral("date"), entry.date}, {QStringLiteral("goal"), entry.goal}};
        list.append(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    suite().setValue(QStringLiteral("goalChangeLog"), list);
}

QSet<QString> restDays()
{
    QSet<QString> days;
    const auto list = suite().listValue(QStringLiteral("restDays"));
    if (!list)
        return days;
    for (const QVariant& element : *list) {
        // One entry that is not text empties the whole result, including days already collected.
        if (element.typeId() != QMetaType::QString)
            return {};
        days.insert(element.toString());
    }
    return days;
}

QString weekStartsOn()
{
    return suite().stringValue(QStringLiteral("weekStartsOn")).value_or(QStringLiteral("Sunday"));
}

CalendarViewMode calendarViewMode()
{
    const QString raw = suite().stringValue(QStringLiteral("calendarViewMode")).value_or(QString());
    if (raw == QLatin1String("weekly"))
        return CalendarViewMode::weekly;
    if (raw == QLatin1String("monthly"))
        return CalendarViewMode::monthly;
    // A missing value and an unknown word both end up here, as does "daily" itself.
    return CalendarViewMode::daily;
}

bool appLockEnabled()
{
    const QVariant value = suite().value(QStringLiteral("appLockEnabled"));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<QDateTime> dateValue(const QString& key)
{
    return suite().dateValue(key);
}

void setDateValue(const QString& key, const std::optional<QDateTime>& value)
{
    // Stored in UTC; an empty optional removes the key.
    if (value)
        suite().setValue(key, value->toUTC());
    else
        suite().remove(key);
}

std::optional<QString> textValue(const QString& key)
{
    return suite().stringValue(key);
}

void setTextValue(const QString& key, const std::optional<QString>& value)
{
    if (value)
        suite().setValue(key, *value);
    else
        suite().remove(key);
}

qint64 goalInForce(const QString& dayKey, const QList<GoalChange>& log, qint64 currentGoal)
{
    const GoalChange* best = nullptr;
    for (const GoalChange& entry : log) {
        // Keys are compared as text, so they must sort in date order; the log itself need not be
        // sorted. With 8000 from "2024-01-01" and 9000 from "2024-03-01", "2024-02-10" gives 8000
        // and "2023-12-31" gives currentGoal.
        if (entry.date <= dayKey && (!best || entry.date > best->date))
            best = &entry;
    }
    return best ? best->goal : currentGoal;
}

} // namespace vexlo::StepSettings
