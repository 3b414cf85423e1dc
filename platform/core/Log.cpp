/*
 * Formats log lines and hands them to one background thread that writes them to standard output.
 * line() queues the text under a mutex; the thread takes the whole queue and writes it with the
 * mutex released, so a caller waits only for the handover. Two running totals, lines queued and
 * lines written, tell flush() and the exit hook when earlier lines are out. A sink, while set,
 * receives new lines on the caller's thread instead.
 */
#include "platform/core/Log.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace vexlo::Log {
namespace {

class Writer
{
public:
    Writer() : thread_([this] { run(); }) { thread_.detach(); }

    void push(QString text)
    {
        std::lock_guard lock(mutex_);
        if (sink_) {
            // Called with the mutex held, so calls to the sink never overlap. The mutex is not
            // recursive: a sink must not log or flush.
            sink_(text);
            return;
        }
        pending_.push_back(std::move(text));
        ++queued_;
        wake_.notify_one();
    }

    void flush()
    {
        std::unique_lock lock(mutex_);
        // Fixes the goal at entry: with 5 queued and 3 written it waits for 5, and a sixth line
        // pushed meanwhile does not prolong the wait.
        const auto target = queued_;
        drained_.wait(lock, [&] { return written_ >= target; });
    }

    /// As flush(), but gives up after `timeout`: a standard output that nobody reads must not hang exit.
    void flushFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        const auto target = queued_;
        drained_.wait_for(lock, timeout, [&] { return written_ >= target; });
    }

    void setSink(std::function<void(const QString&)> sink)
    {
        // Comes before the lock because flush() takes the same mutex; lines already queued go to
        // standard output, not to the new sink.
        flush();
        std::lock_guard lock(mutex_);
        sink_ = std::move(sink);
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return !pending_.empty(); });
            auto batch = std::move(pending_);
            // A moved-from deque has unspecified contents, so it is emptied explicitly.
            pending_.clear();
            lock.unlock();
            for (const auto& text : batch) {
                const QByteArray bytes = text.toUtf8();
                std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
            }
            lock.lock();
            // Added once the whole batch is out, so a flush waiting for its first line waits for
            // the rest of the batch too.
            written_ += batch.size();
            drained_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<QString> pending_;
    std::function<void(const QString&)> sink_;
    size_t queued_ = 0;
    size_t written_ = 0;
    // Declared last because members are initialised in this order: the thread uses the mutex,
    // conditions and queue as soon as it starts.
    std::thread thread_;
};

Writer& writer()
{
    // Never released: lines may still be written while static objects are destroyed.
    static auto* instance = [] {
        auto* created = new Writer;
        // The writer thread is detached: lines still queued when the process exits would be lost.
        std::atexit([] { writer().flushFor(std::chrono::seconds(2)); });
        return created;
    }();
    return *instance;
}

} // namespace

void line(QStringView tag, QStringView message)
{
    QString text;
    // The 3 covers the two brackets and the blank.
    text.reserve(tag.size() + message.size() + 3);
    text += QLatin1Char('[');
    text += tag;
    text += QLatin1String("] ");
    text += message;
    writer().push(std::move(text));
}

void debug(const QLoggingCategory& category, QStringView tag, QStringView message)
{
    if (category.isDebugEnabled())
        line(tag, message);
}

QString address(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

void flush()
{
    writer().flush();
}

void setSinkForTesting(std::function<void(const QString&)> sink)
{
    writer().setSink(std::move(sink));
}

} // namespace vexlo::Log
