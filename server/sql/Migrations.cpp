/*
 * Brings a database's schema up to the migration files of a folder, one transaction per file. For
 * each file the run takes a lock, makes sure the record table exists, and compares the file's
 * checksum with the recorded one; it then either skips the file or executes it and records it. The
 * first failure rolls back the current file and ends the run, while files committed before it stay
 * applied. The connection is borrowed: it is used for every statement and left open for the
 * caller.
 */
#include "server/sql/Migrations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <memory>

namespace vexlo::server {

namespace {

struct ResultDeleter
{
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Any number that other users of advisory locks in this database are unlikely to pick.
constexpr const char* kLockKey = "7305861204418620";

// libpq gives a null result when it could not send the statement or ran out of memory; the reason
// is then found only on the connection.
QString errorOf(pg_conn* connection, const PGresult* result)
{
    const char* message = result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    return QString::fromUtf8(message).trimmed();
}

// A null result reads as a fatal error, so callers need no null check of their own. An empty query
// is no success either: a migration file without any statement stops the run.
bool succeeded(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

Result exec(pg_conn* connection, const char* sql)
{
    return Result(PQexec(connection, sql));
}

// The pointers refer into `values`, which outlives the call. Parameters go as text, so each ends
// at its terminating zero and no lengths are passed.
Result execParams(pg_conn* connection, const char* sql, const QList<QByteArray>& values)
{
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const QByteArray& value : values)
        pointers.push_back(value.constData());
    return Result(PQexecParams(connection, sql, int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0));
}

} // namespace

// Four fixed digits make the order by name the order by number. A name such as "1_users.sql" or
// "0001_Users.sql" is passed over without an error, and a folder that does not exist gives an
// empty list.
QStringList migrationFiles(const QString& directory)
{
    static const QRegularExpression name(QStringLiteral("^[0-9]{4}_[a-z0-9_]+\\.sql$"));
    QStringList files;
    const QStringList entries = QDir(directory).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        if (name.match(entry).hasMatch())
            files.append(entry);
    }
    return files;
}

// Call it with no transaction open: BEGIN inside one only warns, and the first COMMIT here would
// then commit the caller's work too.
MigrationOutcome applyMigrations(pg_conn* connection, const QString& directory)
{
    MigrationOutcome outcome;
    if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
        outcome.error = QStringLiteral("no database connection");
        return outcome;
    }
    const QStringList files = migrationFiles(directory);
    if (files.isEmpty()) {
        outcome.error = QStringLiteral("no migrations in ") + directory;
        return outcome;
    }

    const QByteArray lock = QByteArrayLiteral("SELECT pg_advisory_xact_lock(") + kLockKey + ')';
    for (const QString& file : files) {
        QFile source(QDir(directory).filePath(file));
        if (!source.open(QIODevice::ReadOnly)) {
            outcome.error = QStringLiteral("cannot read ") + source.fileName();
            return outcome;
        }
        const QByteArray text = source.readAll();
        // Drops ".sql": "0001_roles_and_auth.sql" is recorded as "0001_roles_and_auth". Renaming
        // an applied file therefore makes it a new migration.
        const QByteArray version = file.chopped(4).toUtf8();
        // Taken over the raw bytes, so even a changed comment or line ending in an applied file
        // counts as a change.
        const QByteArray checksum = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();

        // The message is read before ROLLBACK, which would replace the connection's error text.
        // `ok` stays false, and `applied` still lists the files committed earlier.
        const auto fail = [&](const QString& what, const PGresult* result) {
            outcome.error = file + QStringLiteral(": ") + what + QStringLiteral(": ") + errorOf(connection, result);
            PQclear(PQexec(connection, "ROLLBACK"));
            return outcome;
        };

        Result step = exec(connection, "BEGIN");
        if (!succeeded(step.get()))
            return fail(QStringLiteral("begin"), step.get());
        // The lock lasts until the transaction ends, so it is taken again for each file. A second
        // runner waits here, then finds the record and skips the file. It comes before CREATE
        // TABLE because two sessions creating the same table at once can collide despite IF NOT
        // EXISTS.
        step = exec(connection, lock.constData());
        if (!succeeded(step.get()))
            return fail(QStringLiteral("lock"), step.get());
        step = exec(connection, "CREATE TABLE IF NOT EXISTS public.schema_migrations ("
                                "version text PRIMARY KEY, checksum text NOT NULL, "
                                "applied_at timestamptz NOT NULL DEFAULT now());"
                                "ALTER TABLE public.schema_migrations ENABLE ROW LEVEL SECURITY");
        if (!succeeded(step.get()))
            return fail(QStringLiteral("record table"), step.get());
        step = execParams(connection, "SELECT checksum FROM public.schema_migrations WHERE version = $1", {version});
        if (!succeeded(step.get()))
            return fail(QStringLiteral("read record"), step.get());
        if (PQntuples(step.get()) == 1) {
            if (QByteArray(PQgetvalue(step.get(), 0, 0)) != checksum) {
                outcome.error = file + QStringLiteral(": changed since it was applied");
                PQclear(PQexec(connection, "ROLLBACK"));
                return outcome;
            }
            // Nothing is left to do for this file; ending the transaction frees the lock before
            // the next BEGIN.
            step = exec(connection, "COMMIT");
            if (!succeeded(step.get()))
                return fail(QStringLiteral("commit"), step.get());
            continue;
        }
        // PQexec runs all the statements of the text and stops at the first that fails, whose
        // error it returns.
        step = exec(connection, text.constData());
        if (!succeeded(step.get()))
            return fail(QStringLiteral("apply"), step.get());
        step = execParams(connection, "INSERT INTO public.schema_migrations (version, checksum) VALUES ($1, $2)",
                          {version, checksum});
        if (!succeeded(step.get()))
            return fail(QStringLiteral("record"), step.get());
        step = exec(connection, "COMMIT");
        if (!succeeded(step.get()))
            return fail(QStringLiteral("commit"), step.get());
        // Listed only after COMMIT succeeded, so `applied` names no version that was rolled back.
        outcome.applied.append(QString::fromUtf8(version));
    }
    outcome.ok = true;
    return outcome;
}

} // namespace vexlo::server
