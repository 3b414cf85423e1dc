#pragma once
// A small pool of libpq connections shared by the request threads.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QWaitCondition>

struct pg_conn;

namespace vexlo::server {

class PgPool
{
public:
    PgPool(QByteArray connInfo, int size);
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    /// A connection held for one request; given back when destroyed (closed when it broke or is mid-transaction).
    class Lease
    {
    public:
        Lease(PgPool* pool, pg_conn* connection) : m_pool(pool), m_connection(connection) {}
        ~Lease();
        Lease(Lease&& other) noexcept : m_pool(other.m_pool), m_connection(other.m_connection)
        {
            other.m_connection = nullptr;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        [[nodiscard]] pg_conn* get() const { return m_connection; }
        explicit operator bool() const { return m_connection != nullptr; }

    private:
        PgPool* m_pool;
        pg_conn* m_connection;
    };

    /// An idle connection, a new one while the pool is below its size, or one freed within `waitMs`;
    /// an empty lease when none could be had (`lastError()` says why).
    Lease acquire(int waitMs = 10000);
    /// Opens one connection and closes it again; the error text, or empty when it worked.
    QString check();
    [[nodiscard]] QString lastError() const;

private:
    void release(pg_conn* connection);

    QByteArray m_connInfo;
    int m_size;
    mutable QMutex m_mutex;
    QWaitCondition m_freed;
    QList<pg_conn*> m_idle;
    int m_open = 0;
    QString m_lastError;
};

} // namespace vexlo::server
