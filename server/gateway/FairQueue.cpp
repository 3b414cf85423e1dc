/*
 * Holds a queue of jobs per key and a line of keys allowed to run one, so turns rotate between
 * keys. Pushing or finishing can put a key in line; take serves the front one. Each taken job
 * needs one finish, or its key's running count stays up.
 */
#include "server/gateway/FairQueue.h"

namespace vexlo::server {

bool FairQueue::push(const QString& key, Job job)
{
    Key& state = keys_[key];
    if (int(state.jobs.size()) >= waitingPerKey_) {
        // With waitingPerKey_ at 0, the lookup above may have just created this entry.
        if (state.jobs.empty() && state.running == 0)
            keys_.remove(key);
        return false;
    }
    state.jobs.push_back(std::move(job));
    ++waiting_;
    enterTurn(key, state);
    return true;
}

void FairQueue::enterTurn(const QString& key, Key& state)
{
    if (state.inTurn || state.jobs.empty() || state.running >= runningPerKey_)
        return;
    state.inTurn = true;
    turn_.push_back(key);
}

std::optional<std::pair<QString, FairQueue::Job>> FairQueue::take()
{
    if (turn_.empty())
        return std::nullopt;
    const QString key = turn_.front();
    turn_.pop_front();
    Key& state = keys_[key];
    state.inTurn = false;
    // A key in line has a job waiting, so front() exists.
    Job job = std::move(state.jobs.front());
    state.jobs.pop_front();
    --waiting_;
    ++state.running;
    // Back of the line: every other key waiting is served before this one's next job.
    enterTurn(key, state);
    return std::make_pair(key, std::move(job));
}

void FairQueue::finish(const QString& key)
{
    const auto it = keys_.find(key);
    if (it == keys_.end())
        return;
    --it->running;
    if (it->running <= 0 && it->jobs.empty()) {
        keys_.erase(it);
        return;
    }
    // With runningPerKey_ 2, a key with 2 running and 1 waiting is out of line; this finish leaves
    // 1 running, so it rejoins.
    enterTurn(key, *it);
}

int FairQueue::runningOf(const QString& key) const
{
    const auto it = keys_.constFind(key);
    return it == keys_.cend() ? 0 : it->running;
}

int FairQueue::waitingOf(const QString& key) const
{
    const auto it = keys_.constFind(key);
    return it == keys_.cend() ? 0 : int(it->jobs.size());
}

} // namespace vexlo::server
