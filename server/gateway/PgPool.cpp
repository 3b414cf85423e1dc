#include "server/gateway/PgPool.h"

#include <QDeadlineTimer>
#include <QString>

#include <libpq-fe.h>

namespace vexlo::server {

PgPool::PgPool(QByteArray connInfo, int size) : connInfo_(std::move(connInfo)), size_(size) {}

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

PgPool::Lease PgPool::acquire(int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    QMutexLocker lock(&mutex_);
    while (true) {
        if (!idle_.isEmpty())
            return Lease(this, idle_.takeLast());
        if (open_ < size_) {
            ++open_;
            lock.unlock();
            pg_conn* connection = PQconnectdb(connInfo_.constData());
            if (PQstatus(connection) == CONNECTION_OK)
                return Lease(this, connection);
            const QString error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
            PQfinish(connection);
            lock.relock();
            --open_;
            lastError_ = error;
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
    pg_conn* connection = PQconnectdb(connInfo_.constData());
    QString error =
        PQstatus(connection) == CONNECTION_OK ? QString() : QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    PQfinish(connection);
    return error;
}

QString PgPool::lastError() const
{
    QMutexLocker lock(&mutex_);
    return lastError_;
}

void PgPool::release(pg_conn* connection)
{
    const bool reusable = PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
    if (!reusable)
        PQfinish(connection);
    QMutexLocker lock(&mutex_);
    if (reusable)
        idle_.append(connection);
    else
        --open_;
    freed_.wakeOne();
}

} // namespace vexlo::server
