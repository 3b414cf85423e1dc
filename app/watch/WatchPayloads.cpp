/*
 * Builds the JSON byte arrays for the watch messages. Step records and workouts are encoded one by
 * one, joined as text and then parsed once as a check, so one record that cannot be encoded
 * withholds the whole list. The goal log and rest days are built as JSON arrays directly and
 * always yield a value.
 */
#include "app/watch/WatchPayloads.h"

#include "app/steps/RecordCoding.h"
#include "app/workouts/model/WorkoutCoding.h"
#include "platform/core/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vexlo::WatchPayloads {

namespace {

/// Our record writers put null where a number is not finite, and write no null otherwise (absent optionals are
/// left out): a null anywhere means the encoder would have refused the record.
bool holdsNull(const QJsonValue& value)
{
    if (value.isNull())
        return true;
    // A null can sit at any depth, so arrays and objects are searched down to their leaves.
    if (value.isArray()) {
        for (const QJsonValue element : value.toArray()) {
            if (holdsNull(element))
                return true;
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (holdsNull(it.value()))
                return true;
        }
    }
    return false;
}

std::optional<QByteArray> checkedArray(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || holdsNull(document.array()))
        return std::nullopt;
    // The parsed document serves only the check; the bytes go out exactly as the encoder wrote
    // them.
    return json;
}

template <typename T> QByteArray joined(const QList<T>& items, qsizetype limit)
{
    QByteArray out = "[";
    // Stops at the shorter of list and limit: three items with a limit of 5 give all three, and no
    // items give "[]".
    for (qsizetype i = 0; i < items.size() && i < limit; ++i) {
        if (i > 0)
            out += ',';
        out += RecordCoding::encode(items[i]);
    }
    out += ']';
    return out;
}

} // namespace

std::optional<QByteArray> stepRecords(const QList<StepDailyRecord>& records)
{
    // Cleared in a copy, so the caller's records keep their hours.
    QList<StepDailyRecord> stripped = records;
    for (StepDailyRecord& record : stripped)
        record.hourlySteps.clear();
    return checkedArray(joined(stripped, stripped.size()));
}

std::optional<QByteArray> goalChangeLog(const QList<GoalChangeEntry>& log)
{
    QJsonArray array;
    for (const GoalChangeEntry& entry : log)
        array.append(entry.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> restDays(const QSet<QString>& days)
{
    QJsonArray array;
    // QSet has no fixed order, so equal sets may give differently ordered arrays.
    for (const QString& day : days)
        array.append(day);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> workouts(const QList<WorkoutData>& workouts, qsizetype limit)
{
    return checkedArray(joined(workouts, limit));
}

double timestamp()
{
    // Dividing as a double keeps the milliseconds: 1500 ms becomes 1.5.
    return static_cast<double>(Clock::now().toMSecsSinceEpoch()) / 1000.0;
}

} // namespace vexlo::WatchPayloads
