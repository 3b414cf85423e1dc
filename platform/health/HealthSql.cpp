/*
 * Turns health predicates into numbered SQL conditions, together with the values those conditions
 * refer to. baseConditions and appendPredicate append to the same two lists, so the texts in where
 * and the values in binds grow together. A value's 1-based position in binds is the number in its
 * ?N placeholder, so binds may only be appended to, and a statement must bind the list in that
 * order. bindValue picks the SQLite storage class for one such value.
 */
#include "platform/health/HealthSql.h"

namespace vexlo::health::sql {

qint64 integerOf(SQLite::Database& db, const char* sql)
{
    SQLite::Statement query(db, sql);
    // A query that yields no row is an error here, not a 0.
    if (!query.executeStep())
        throw Sqlite::ColumnError(std::string("no row from ") + sql);
    return integerFrom(query, 0);
}

void bindValue(SQLite::Statement& statement, int index, const QVariant& value)
{
    // The exact stored type decides, not convertibility: a bool or an unsigned integer matches no
    // case and binds NULL.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
        statement.bind(index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    case QMetaType::QString:
        statement.bind(index, value.toString().toStdString());
        break;
    default:
        statement.bind(index);
    }
}

QVariant uuidVariant(const QUuid& uuid)
{
    // The QByteArray makes bindValue take its blob case, which is how UUID columns are stored.
    return uuid.toRfc4122();
}

const char* tableOf(ObjectType type)
{
    if (type == ObjectType::workout)
        return "workouts";
    if (type == ObjectType::workoutRoute)
        return "workout_routes";
    return "quantity_samples";
}

QStringList baseConditions(ObjectType type, std::vector<QVariant>& binds)
{
    QStringList where;
    if (quantityType(type)) {
        binds.emplace_back(static_cast<int>(type));
        where << QStringLiteral("type = ?%1").arg(binds.size());
    }
    return where;
}

void appendPredicate(const Predicate& predicate, qint64 longest, bool hasWorkoutColumn, QStringList& where,
                     std::vector<QVariant>& binds)
{
    const bool strictStart = predicate.options & Predicate::strictStartDate;
    const bool strictEnd = predicate.options & Predicate::strictEndDate;
    // Pushes first, so the new size is the placeholder's number: with two values in the list, the
    // next one becomes ?3.
    const auto bind = [&](const QVariant& value) {
        binds.push_back(value);
        return QStringLiteral("?%1").arg(binds.size());
    };
    if (predicate.startDate) {
        const qint64 start = ms(*predicate.startDate);
        // A sample that began before the range can still reach into it, but by no more than
        // longest. With start 10000 and longest 3000 the scan begins at 7000, and the end_ms
        // condition then drops a sample from 7500 to 9000. A longest that is too small would lose
        // overlapping samples.
        if (strictStart) {
            where << QStringLiteral("start_ms >= %1").arg(bind(start));
        } else {
            where << QStringLiteral("start_ms >= %1").arg(bind(start - longest));
            if (strictEnd)
                where << QStringLiteral("end_ms > %1").arg(bind(start));
            else // overlaps the range; an instant counts at the range's start too
                where << QStringLiteral("(end_ms > %1 OR start_ms >= %1)").arg(bind(start));
        }
    }
    if (predicate.endDate) {
        const qint64 end = ms(*predicate.endDate);
        if (strictEnd) {
            where << QStringLiteral("end_ms <= %1").arg(bind(end));
            where << QStringLiteral("start_ms <= %1").arg(bind(end));
        } else {
            where << QStringLiteral("start_ms < %1").arg(bind(end));
        }
    }
    if (predicate.uuids) {
        // An empty set selects nothing, while an absent one sets no condition; the constant 0
        // makes the whole AND false.
        if (predicate.uuids->isEmpty()) {
            where << QStringLiteral("0");
        } else {
            QStringList marks;
            for (const auto& uuid : *predicate.uuids)
                marks << bind(uuidVariant(uuid));
            where << QStringLiteral("uuid IN (%1)").arg(marks.join(u','));
        }
    }
    if (predicate.workoutUuid) {
        if (hasWorkoutColumn)
            where << QStringLiteral("workout_uuid = %1").arg(bind(uuidVariant(*predicate.workoutUuid)));
        else
            where << QStringLiteral("0"); // a workout is not recorded for a workout
    }
}

} // namespace vexlo::health::sql
