#pragma once
// What keeps the expensive calls cheap under load: answers that are the same for every caller, kept for a short
// time and within a byte budget, nobody waiting on another's computation (and never an answer begun before the
// asking caller's own last write), and a per-caller budget of calls a minute.
#include "server/gateway/HttpMessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>

#include <deque>
#include <functional>

namespace vexlo::server {

class AnswerCache
{
public:
    /// `keepMs` 0 keeps nothing; every call then computes. Answers past their time go, and the oldest go first
    /// when the kept answers would hold more than `maxBytes`.
    explicit AnswerCache(int keepMs, qint64 maxBytes = 16 * 1024 * 1024) : keepMs_(keepMs), maxBytes_(maxBytes)
    {
        clock_.start();
    }

    /// The kept answer for `key`, or the one `compute` makes. While one caller computes a key afresh, the others
    /// get the answer just past its time, or compute their own: nobody waits. Only 200 answers are kept. For a `caller`
    /// (empty: anyone) who wrote since an answer was begun, that answer is not theirs: they get one computed after
    /// their write.
    HttpResponse answer(const QString& key, const std::function<HttpResponse()>& compute, const QString& caller = {});
    /// `caller` changed what the answers are made from (their day uploaded, their membership): their next answers
    /// are computed afresh.
    void noteWrite(const QString& caller);

    /// What is kept now: answers, and their keys' and bodies' bytes.
    [[nodiscard]] qsizetype size();
    [[nodiscard]] qint64 bytes();

private:
    /// With the lock held: drops what has outlived its time, then the oldest until `incoming` more bytes fit.
    void makeRoom(qint64 incoming);
    static qint64 costOf(const QString& key, const HttpResponse& response);

    struct Entry
    {
        HttpResponse response;  ///< when `storedAt` is set
        qint64 begunAt = 0;     ///< on `clock_`, when the computation of `response` began
        qint64 storedAt = -1;   ///< on `clock_`, when `response` was kept; -1 for none
        bool computing = false; ///< a caller computes it afresh now
    };
    int keepMs_;
    qint64 maxBytes_;
    QElapsedTimer clock_;
    QMutex mutex_;
    QHash<QString, Entry> entries_;
    qint64 bytes_ = 0; ///< of the answers kept (not of those being computed)
    /// Kept answers in the order they were stored, as key and store time on `clock_`: all keep as long, so the
    /// front is the oldest. A key stored again later has a newer pair; its older one is skipped.
    std::deque<std::pair<QString, qint64>> order_;
    QHash<QString, qint64> writes_; ///< each caller's last write on `clock_`, for the time an answer is kept
};

/// Calls a minute per caller, counted in whole minutes.
class CallBudget
{
public:
    explicit CallBudget(int perMinute) : perMinute_(perMinute) { clock_.start(); }
    /// Counts one call of `caller`; false when it is over its budget for this minute.
    bool take(const QString& caller);
    /// Seconds until the current minute ends.
    [[nodiscard]] int secondsLeft() const;

private:
    struct Count
    {
        qint64 minute = -1;
        int calls = 0;
    };
    int perMinute_;
    QElapsedTimer clock_;
    QMutex mutex_;
    QHash<QString, Count> counts_;
};

} // namespace vexlo::server
