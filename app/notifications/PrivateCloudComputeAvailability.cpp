/*
 * Callers queue in one process-wide State; the first starts run(), and finish() stores the result
 * and answers the whole queue. A definite yes or no is remembered and answers later calls without
 * a new check. The state has no lock, so it must be touched on the main thread only.
 */
#include "app/notifications/PrivateCloudComputeAvailability.h"

#include "app/notifications/ReplyLanguage.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/ui/SystemVersion.h"

#include <QList>

namespace vexlo::PrivateCloudComputeAvailability {
namespace {

/// The one check of the process: callers that arrive while it runs wait for its answer.
struct State
{
    std::function<std::unique_ptr<PrivateCloudModel>()> factory;
    bool running = false;
    std::optional<bool> remembered;
    QList<std::function<void(bool)>> waiting;
    std::unique_ptr<PrivateCloudModel> model;
    bool available = false;
};

State& state()
{
    // Allocated once and never deleted, so a callback that arrives during process exit still finds
    // a live state.
    static auto* s = new State;
    return *s;
}

void finish(std::optional<bool> result)
{
    auto& s = state();
    s.running = false;
    s.model.reset();
    // A failed check is not remembered, so the next call asks again.
    s.remembered = result;
    s.available = result.value_or(false);
    // The queue is emptied before the completions run: one that calls checkAvailability again may
    // append to it, which must not disturb this loop.
    const auto waiting = std::exchange(s.waiting, {});
    for (const auto& completion : waiting)
        completion(s.available);
}

void run()
{
    auto& s = state();
    // The false from these early exits is remembered like a real answer, so a factory has to be
    // set before the first check; one set later is not consulted until resetForTesting.
    if (!SystemVersion::isAtLeast(27) || !s.factory)
        return MainThread::dispatch([] { finish(false); });
    // Kept in the state because the locale answer comes after run() has returned; finish()
    // releases it.
    s.model = s.factory();
    if (!s.model || !s.model->isAvailable())
        return MainThread::dispatch([] { finish(false); });
    s.model->supportsLocale(ReplyLanguage::appLocale(), [](std::optional<bool> supported, const QString& error) {
        // The answer is brought to the main thread before any state is touched.
        MainThread::dispatch([supported, error] {
            if (!supported) {
                Log::line(u"PrivateCloudComputeAvailability", QStringLiteral("Locale check failed: ") + error);
                finish(std::nullopt);
                return;
            }
            finish(*supported);
        });
    });
}

} // namespace

void setModelFactory(std::function<std::unique_ptr<PrivateCloudModel>()> factory)
{
    state().factory = std::move(factory);
}

void checkAvailability(std::function<void(bool available)> completion)
{
    auto& s = state();
    if (s.remembered) {
        // Copied now and delivered through dispatch, the same way a caller that had to wait gets
        // its answer.
        const bool answer = *s.remembered;
        MainThread::dispatch([completion, answer] { completion(answer); });
        return;
    }
    s.waiting.append(std::move(completion));
    if (s.running)
        return;
    s.running = true;
    run();
}

bool isPrivateCloudModelAvailable()
{
    return state().available;
}

void resetForTesting()
{
    auto& s = state();
    s.factory = nullptr;
    s.running = false;
    s.remembered.reset();
    s.waiting.clear();
    s.model.reset();
    s.available = false;
}

} // namespace vexlo::PrivateCloudComputeAvailability
