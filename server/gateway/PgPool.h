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
    /// `connectMs` bounds how long a new connection may take to open (0: libpq's own connect_timeout only): a
    /// server that accepts the connection but never answers (a stopped one) holds a caller no longer.
    PgPool(QByteArray connInfo, int size, int connectMs = 0);
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    /// A connection held for one request; given back when destroyed (closed when it broke or is mid-transaction).
    class Lease
    {
    public:
        Lease(PgPool* pool, pg_conn* connection) : pool_(pool), connection_(connection) {}
        ~Lease();
        Lease(Lease&& other) noexcept : pool_(other.pool_), connection_(other.connection_)
        {
            other.connection_ = nullptr;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        [[nodiscard]] pg_conn* get() const { return connection_; }
        explicit operator bool() const { return connection_ != nullptr; }

    private:
        PgPool* pool_;
        pg_conn* connection_;
    };

    /// An idle connection, a new one while the pool is below its size, or one freed within `waitMs`;
    /// an empty lease when none could be had (`lastError()` says why).
    Lease acquire(int waitMs = 10000);
    /// Opens one connection and closes it again; the error text, or empty when it worked.
    QString check();
    [[nodiscard]] QString lastError() const;

private:
    void release(pg_conn* connection);
    /// A new connection, open or null with `error` set.
    pg_conn* connect(QString* error) const;

    QByteArray connInfo_;
    int size_;
    int connectMs_;
    mutable QMutex mutex_;
    QWaitCondition freed_;
    QList<pg_conn*> idle_;
    int open_ = 0;
    QString lastError_;
};

} // namespace vexlo::server
