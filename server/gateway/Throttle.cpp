#include "server/gateway/Throttle.h"

#include <QDeadlineTimer>

namespace vexlo::server {

namespace {

constexpr qsizetype kMaxKeys = 100000; // keys come from requests: never grow without bound
constexpr int kWaitMs = 15000;

} // namespace

HttpResponse AnswerCache::answer(const QString& key, const std::function<HttpResponse()>& compute)
{
    if (keepMs_ <= 0)
        return compute();
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(kWaitMs);
    while (true) {
        const auto it = entries_.find(key);
        if (it == entries_.end())
            break;
        if (!it->computing && !it->age.hasExpired(keepMs_))
            return it->response;
        if (!it->computing)
            break;
        // Another caller computes this very answer: wait for it rather than run the same query twice.
        if (!done_.wait(&mutex_, deadline)) {
            lock.unlock();
            return compute();
        }
    }
    if (entries_.size() >= kMaxKeys)
        entries_.clear();
    entries_[key].computing = true;
    lock.unlock();
    HttpResponse response = compute();
    lock.relock();
    if (response.status == 200) {
        Entry& entry = entries_[key];
        entry.response = response;
        entry.age.start();
        entry.computing = false;
    } else {
        entries_.remove(key);
    }
    done_.wakeAll();
    return response;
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
