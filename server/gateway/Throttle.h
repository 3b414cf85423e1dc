#pragma once
// What keeps the expensive calls cheap under load: answers that are the same for every caller, kept for a short
// time with one computation at a time per answer (but never one begun before the asking caller's own last write),
// and a per-caller budget of calls a minute.
#include "server/gateway/HttpMessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>

namespace vexlo::server {

class AnswerCache
{
public:
    /// `keepMs` 0 keeps nothing; every call then computes.
    explicit AnswerCache(int keepMs) : keepMs_(keepMs) { clock_.start(); }

    /// The kept answer for `key`, or the one `compute` makes. Callers that ask for a key being computed wait
    /// for that answer instead of computing it again. Only 200 answers are kept. For a `caller` (empty: anyone)
    /// who wrote since an answer was begun, that answer is not theirs: they get one computed after their write.
    HttpResponse answer(const QString& key, const std::function<HttpResponse()>& compute, const QString& caller = {});
    /// `caller` changed what the answers are made from (their day uploaded, their membership): their next answers
    /// are computed afresh.
    void noteWrite(const QString& caller);

private:
    struct Entry
    {
        HttpResponse response;
        QElapsedTimer age;
        qint64 begunAt = 0; ///< on `clock_`, when its computation began
        bool computing = false;
    };
    int keepMs_;
    QElapsedTimer clock_;
    QMutex mutex_;
    QWaitCondition done_;
    QHash<QString, Entry> entries_;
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
