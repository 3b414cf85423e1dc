#include "server/gateway/Throttle.h"

namespace vexlo::server {

namespace {

constexpr qsizetype kMaxKeys = 100000; // keys come from requests: never grow without bound

} // namespace

HttpResponse AnswerCache::answer(const QString& key, const std::function<HttpResponse()>& compute,
                                 const QString& caller)
{
    if (keepMs_ <= 0)
        return compute();
    QMutexLocker lock(&mutex_);
    // An answer begun before the caller's own write may lack it: a person who just uploaded their day would not
    // find it on the board.
    const qint64 wroteAt = caller.isEmpty() ? -1 : writes_.value(caller, -1);
    const qint64 keptNs = qint64(keepMs_) * 1000000;
    if (const auto it = entries_.constFind(key); it != entries_.cend()) {
        const qint64 age = clock_.nsecsElapsed() - it->storedAt;
        const bool usable = it->storedAt >= 0 && it->begunAt > wroteAt;
        if (usable && age <= keptNs)
            return it->response;
        // Another caller is computing it afresh: the answer just past its time serves meanwhile, and nobody
        // waits on another's computation (a wait would hold this thread's other connections too).
        if (it->computing) {
            if (usable && age <= 2 * keptNs)
                return it->response;
            lock.unlock();
            return compute();
        }
    }
    if (entries_.size() >= kMaxKeys)
        makeRoom(0);
    const qint64 begunAt = clock_.nsecsElapsed();
    entries_[key].computing = true;
    lock.unlock();
    HttpResponse response = compute();
    lock.relock();
    const qint64 cost = costOf(key, response);
    Entry& entry = entries_[key]; // made again when it was dropped meanwhile
    entry.computing = false;
    if (response.status == 200 && cost <= maxBytes_) {
        if (entry.storedAt >= 0)
            bytes_ -= costOf(key, entry.response);
        entry.storedAt = -1; // out of the order until stored again, so that making room cannot drop it
        makeRoom(cost);
        Entry& kept = entries_[key];
        kept.response = response;
        kept.begunAt = begunAt;
        kept.storedAt = clock_.nsecsElapsed();
        bytes_ += cost;
        order_.emplace_back(key, kept.storedAt);
    } else if (entry.storedAt < 0) {
        entries_.remove(key);
    }
    return response;
}

qint64 AnswerCache::costOf(const QString& key, const HttpResponse& response)
{
    qint64 cost = key.size() * qint64(sizeof(QChar)) + response.body.size() + response.contentType.size();
    for (const auto& [name, value] : response.headers)
        cost += name.size() + value.size();
    return cost;
}

void AnswerCache::makeRoom(qint64 incoming)
{
    const qint64 now = clock_.nsecsElapsed();
    const qint64 keptNs = qint64(keepMs_) * 1000000;
    // The oldest first: past their time, or for room; an answer being computed is not in the order.
    while (!order_.empty()) {
        const auto& [key, storedAt] = order_.front();
        const bool expired = now - storedAt > keptNs;
        if (!expired && bytes_ + incoming <= maxBytes_ && entries_.size() < kMaxKeys)
            break;
        const auto it = entries_.find(key);
        if (it != entries_.end() && it->storedAt == storedAt) {
            bytes_ -= costOf(key, it->response);
            if (it->computing) // its computation stores its answer afresh
                it->storedAt = -1;
            else
                entries_.erase(it);
        }
        order_.pop_front();
    }
}

qsizetype AnswerCache::size()
{
    QMutexLocker lock(&mutex_);
    makeRoom(0);
    return entries_.size();
}

qint64 AnswerCache::bytes()
{
    QMutexLocker lock(&mutex_);
    makeRoom(0);
    return bytes_;
}

void AnswerCache::noteWrite(const QString& caller)
{
    if (keepMs_ <= 0 || caller.isEmpty())
        return;
    const qint64 now = clock_.nsecsElapsed();
    QMutexLocker lock(&mutex_);
    // A write older than the keeping time is older than every kept answer: it no longer needs remembering.
    if (writes_.size() >= kMaxKeys) {
        const qint64 kept = qint64(keepMs_) * 1000000;
        for (auto it = writes_.begin(); it != writes_.end();)
            it = now - it.value() > kept ? writes_.erase(it) : std::next(it);
        // Every one of them recent: forgetting them is safe only with the answers they are newer than.
        if (writes_.size() >= kMaxKeys) {
            writes_.clear();
            entries_.clear();
            order_.clear();
            bytes_ = 0;
        }
    }
    writes_[caller] = now;
}

bool CallBudget::take(const QString& caller)
{
    if (perMinute_ <= 0)
        return true;
    const qint64 minute = clock_.elapsed() / 60000;
    QMutexLocker lock(&mutex_);
    if (counts_.size() >= kMaxKeys) {
        for (auto it = counts_.begin(); it != counts_.end();)
            it = it->minute < minute ? counts_.erase(it) : std::next(it);
    }
    Count& count = counts_[caller];
    if (count.minute != minute)
        count = Count{minute, 0};
    if (count.calls >= perMinute_)
        return false;
    ++count.calls;
    return true;
}

int CallBudget::secondsLeft() const
{
    return int(60 - (clock_.elapsed() / 1000) % 60);
}

} // namespace vexlo::server
