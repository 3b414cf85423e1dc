#pragma once
// Applies the numbered schema migrations that a database lacks, each once and in order.
#include <QString>
#include <QStringList>

struct pg_conn;

namespace vexlo::server {

/// What one run of `applyMigrations` did.
struct MigrationOutcome
{
    bool ok = false;
    QStringList applied; ///< versions applied by this run, in order ("0001_roles_and_auth", ...)
    QString error;       ///< what failed, when `ok` is false; the failed file changed nothing
};

/// The migration files of `directory`: names of the form NNNN_words.sql, sorted by name.
QStringList migrationFiles(const QString& directory);

/// Applies every migration of `directory` that `schema_migrations` does not record yet. Each file runs in its
/// own transaction together with its record, under an advisory lock, so concurrent runners apply it once.
/// A recorded migration whose text changed since it was applied stops the run: a schema is never silently
/// out of step with its files. The connection must belong to the role that owns the schema.
MigrationOutcome applyMigrations(pg_conn* connection,
                                 const QString& directory = QStringLiteral(VEXLO_SQL_MIGRATIONS_DIR));

} // namespace vexlo::server
