/*
 * Lends out at most `size_` PostgreSQL connections, opened on demand and reused last-in first-out.
 * A lease hands its connection back when destroyed, which wakes one waiting caller. The mutex
 * guards the idle list, the open count and the last error, and is not held while connecting.
 */
#include "server/gateway/PgPool.h"

#include <QDeadlineTimer>
#include <QString>

#include <libpq-fe.h>
#include <poll.h>

namespace vexlo::server {

PgPool::PgPool(QByteArray connInfo, int size, int connectMs)
    : connInfo_(std::move(connInfo)), size_(size), connectMs_(connectMs)
{
}

// Returns a ready connection, or null with `error` set and nothing left to free. With `connectMs_`
// at zero or below it blocks in libpq without a deadline of its own.
pg_conn* PgPool::connect(QString* error) const
{
    if (connectMs_ <= 0) {
        pg_conn* connection = PQconnectdb(connInfo_.constData());
        if (PQstatus(connection) == CONNECTION_OK)
            return connection;
        *error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        PQfinish(connection);
        return nullptr;
    }
    QDeadlineTimer deadline(connectMs_);
    pg_conn* connection = PQconnectStart(connInfo_.constData());
    // libpq asks that the first wait be for writing, before PQconnectPoll has been called.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (connection != nullptr && PQstatus(connection) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        // The socket is fetched anew each round, since libpq may change it between attempts, for
        // instance when it tries another host.
        pollfd ready{PQsocket(connection), short(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || ::poll(&ready, 1, int(left)) == 0) {
            *error = QStringLiteral("the database did not answer in time");
            PQfinish(connection);
            return nullptr;
        }
        polling = PQconnectPoll(connection);
    }
    if (connection != nullptr && PQstatus(connection) == CONNECTION_OK)
        return connection;
    *error = connection != nullptr ? QString::fromUtf8(PQerrorMessage(connection)).trimmed()
                                   : QStringLiteral("out of memory");
    PQfinish(connection);
    return nullptr;
}

// Closes idle connections only. Leases call back into the pool, so they must be gone before it is.
PgPool::~PgPool()
{
    QMutexLocker lock(&mutex_);
    for (pg_conn* connection : std::as_const(idle_))
        PQfinish(connection);
    idle_.clear();
}

PgPool::Lease::~Lease()
{
    if (connection_ != nullptr)
        pool_->release(connection_);
}

// `waitMs` bounds the wait for a free slot, not the connecting, which has its own limit. On
// failure the lease holds null and `lastError` tells why.
PgPool::Lease PgPool::acquire(int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    QMutexLocker lock(&mutex_);
    while (true) {
        if (!idle_.isEmpty())
            return Lease(this, idle_.takeLast());
        if (open_ < size_) {
            // The slot is claimed before unlocking, so callers connecting at the same time cannot
            // exceed `size_`.
            ++open_;
            lock.unlock();
            QString error;
            if (pg_conn* connection = connect(&error))
                return Lease(this, connection);
            lock.relock();
            --open_;
            lastError_ = error;
            // The slot given back may let a waiter try its own connection.
            freed_.wakeOne();
            return Lease(this, nullptr);
        }
        if (!freed_.wait(&mutex_, deadline)) {
            lastError_ = QStringLiteral("no database connection became free");
            return Lease(this, nullptr);
        }
    }
}

QString PgPool::check()
{
    QString error;
    // This connection is outside the pool's count. PQfinish accepts the null of a failed attempt,
    // and an empty result means success.
    PQfinish(connect(&error));
    return error;
}

QString PgPool::lastError() const
{
    QMutexLocker lock(&mutex_);
    return lastError_;
}

void PgPool::release(pg_conn* connection)
{
    // A connection left inside a transaction is closed, so the next borrower does not inherit it.
    const bool reusable = PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
    if (!reusable)
        PQfinish(connection);
    QMutexLocker lock(&mutex_);
    if (reusable)
        idle_.append(connection);
    else
        --open_;
    // Either way a waiter can proceed: with this connection, or by opening one in the freed slot.
    freed_.wakeOne();
}

} // namespace vexlo::server
