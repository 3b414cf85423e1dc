// Authorization answers and background delivery, one row per type.
#include "platform/health/HealthDatabase.h"

#include "platform/health/HealthSql.h"

#include <algorithm>

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::health {

using namespace sql;

namespace {

// The read and the share answers are two columns of one row per type; these serve both.
AuthorizationStatus storedStatus(SQLite::Database& db, const char* select, ObjectType type)
{
    SQLite::Statement query(db, select);
    query.bind(1, static_cast<int>(type));
    // A type has no row before its first answer is stored and again after resetAuthorization, and
    // both readers then report notDetermined.
    if (!query.executeStep())
        return AuthorizationStatus::notDetermined;
    // The number is forced into 0 to 2 before the cast, so a stored 7 reads as 2 and a stored -1
    // as 0.
    return static_cast<AuthorizationStatus>(std::clamp<qint64>(integerFrom(query, 0), 0, 2));
}

void storeStatus(SQLite::Database& db, const char* upsertSql, const TypeSet& types, AuthorizationStatus status)
{
    // The whole set is written in one transaction, so no reader sees some of its types updated and
    // others not; beginning it as immediate takes the write lock before the first row.
    Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
        SQLite::Statement upsert(db, upsertSql);
        for (ObjectType type : types) {
            upsert.bind(1, static_cast<int>(type));
            upsert.bind(2, static_cast<int>(status));
            upsert.exec();
            // SQLite needs a finished statement reset before it can be bound and run for the next
            // type.
            upsert.reset();
        }
    });
}

} // namespace

AuthorizationStatus HealthDatabase::readStatus(ObjectType type)
{
    return storedStatus(*db_, "SELECT read_status FROM authorization WHERE type = ?1", type);
}

AuthorizationStatus HealthDatabase::shareStatus(ObjectType type)
{
    return storedStatus(*db_, "SELECT share_status FROM authorization WHERE type = ?1", type);
}

void HealthDatabase::setReadStatus(const TypeSet& types, AuthorizationStatus status)
{
    // Only read_status is named, so a type that already has a row keeps its share answer.
    storeStatus(*db_,
                "INSERT INTO authorization (type, read_status) VALUES (?1, ?2) "
                "ON CONFLICT (type) DO UPDATE SET read_status = excluded.read_status",
                types, status);
}

void HealthDatabase::setShareStatus(const TypeSet& types, AuthorizationStatus status)
{
    // The mirror of setReadStatus: the conflict clause leaves read_status of an existing row
    // alone.
    storeStatus(*db_,
                "INSERT INTO authorization (type, share_status) VALUES (?1, ?2) "
                "ON CONFLICT (type) DO UPDATE SET share_status = excluded.share_status",
                types, status);
}

void HealthDatabase::setEveryStatus(AuthorizationStatus status)
{
    TypeSet all;
    for (ObjectType type : allObjectTypes())
        all.insert(type);
    setReadStatus(all, status);
    setShareStatus(all, status);
}

// Removing the rows takes both answers of every type back to notDetermined. Background delivery
// lives in its own table and is kept.
void HealthDatabase::resetAuthorization()
{
    db_->exec("DELETE FROM authorization");
}

void HealthDatabase::setBackgroundDelivery(ObjectType type, std::optional<UpdateFrequency> frequency)
{
    // A frequency replaces the type's earlier one; nullopt deletes the row, which does nothing
    // when there is none.
    if (frequency) {
        SQLite::Statement upsert(*db_, "INSERT INTO background_delivery (type, frequency) VALUES (?1, ?2) "
                                       "ON CONFLICT (type) DO UPDATE SET frequency = excluded.frequency");
        upsert.bind(1, static_cast<int>(type));
        upsert.bind(2, static_cast<int>(*frequency));
        upsert.exec();
    } else {
        SQLite::Statement remove(*db_, "DELETE FROM background_delivery WHERE type = ?1");
        remove.bind(1, static_cast<int>(type));
        remove.exec();
    }
}

std::optional<UpdateFrequency> HealthDatabase::backgroundDelivery(ObjectType type)
{
    SQLite::Statement query(*db_, "SELECT frequency FROM background_delivery WHERE type = ?1");
    query.bind(1, static_cast<int>(type));
    if (!query.executeStep())
        return std::nullopt;
    // The enum's number is what the table holds, so renumbering UpdateFrequency would change the
    // meaning of rows already stored.
    return static_cast<UpdateFrequency>(integerFrom(query, 0));
}

} // namespace vexlo::health
