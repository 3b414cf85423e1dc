#include "app/coach/models/CoachModels.h"

#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "app/notifications/ReplyLanguage.h"
#include "platform/core/MainThread.h"

namespace vexlo {

namespace {

lm::LanguageModel noModel(lm::LanguageModel::Kind kind)
{
    lm::LanguageModel none;
    none.kind = kind;
    return none;
}

} // namespace

lm::LanguageModel NoCoachModels::onDevice() const
{
    return noModel(lm::LanguageModel::Kind::onDevice);
}

lm::LanguageModel NoCoachModels::privateCloud() const
{
    return noModel(lm::LanguageModel::Kind::privateCloud);
}

bool NoCoachModels::isPrivateCloudAvailable() const
{
    return PrivateCloudComputeAvailability::isPrivateCloudModelAvailable();
}

void NoCoachModels::checkPrivateCloudAvailable(std::function<void(bool)> answer) const
{
    // Without a model of its own there is none to ask: the private cloud is not used.
    MainThread::dispatch([answer = std::move(answer)] { answer(false); });
}

QLocale NoCoachModels::appLocale() const
{
    return ReplyLanguage::appLocale();
}

} // namespace vexlo
