#include "server/gateway/PgPool.h"

#include <QDeadlineTimer>
#include <QString>

#include <libpq-fe.h>

namespace vexlo::server {

PgPool::PgPool(QByteArray connInfo, int size) : m_connInfo(std::move(connInfo)), m_size(size) {}

PgPool::~PgPool()
{
    QMutexLocker lock(&m_mutex);
    for (pg_conn* connection : std::as_const(m_idle))
        PQfinish(connection);
    m_idle.clear();
}

PgPool::Lease::~Lease()
{
    if (m_connection != nullptr)
        m_pool->release(m_connection);
}

PgPool::Lease PgPool::acquire(int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    QMutexLocker lock(&m_mutex);
    while (true) {
        if (!m_idle.isEmpty())
            return Lease(this, m_idle.takeLast());
        if (m_open < m_size) {
            ++m_open;
            lock.unlock();
            pg_conn* connection = PQconnectdb(m_connInfo.constData());
            if (PQstatus(connection) == CONNECTION_OK)
                return Lease(this, connection);
            const QString error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
            PQfinish(connection);
            lock.relock();
            --m_open;
            m_lastError = error;
            m_freed.wakeOne();
            return Lease(this, nullptr);
        }
        if (!m_freed.wait(&m_mutex, deadline)) {
            m_lastError = QStringLiteral("no database connection became free");
            return Lease(this, nullptr);
        }
    }
}

QString PgPool::check()
{
    pg_conn* connection = PQconnectdb(m_connInfo.constData());
    QString error =
        PQstatus(connection) == CONNECTION_OK ? QString() : QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    PQfinish(connection);
    return error;
}

QString PgPool::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

void PgPool::release(pg_conn* connection)
{
    const bool reusable = PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
    if (!reusable)
        PQfinish(connection);
    QMutexLocker lock(&m_mutex);
    if (reusable)
        m_idle.append(connection);
    else
        --m_open;
    m_freed.wakeOne();
}

} // namespace vexlo::server
