#pragma once
// The language models the coach may use and the language it answers in: the chat, the written feedback and the
// tools ask them here. The composition root hands in the models of the settings; tests point them at a scripted
// server.

#include "platform/lm/LanguageModel.h"

#include <QLocale>

#include <functional>

namespace vexlo {

class CoachModels
{
public:
    virtual ~CoachModels() = default;

    virtual lm::LanguageModel onDevice() const = 0;
    virtual lm::LanguageModel privateCloud() const = 0;
    /// The remembered answer of whether the private-cloud model may be used, at once.
    virtual bool isPrivateCloudAvailable() const = 0;
    /// Whether the private-cloud model may be used now; answers once, later, on the GUI thread.
    virtual void checkPrivateCloudAvailable(std::function<void(bool available)> answer) const = 0;
    /// The language the person reads the coach in.
    virtual QLocale appLocale() const = 0;
};

/// No models of its own: asking either model finds it unavailable. The private cloud is as the process last
/// found it (PrivateCloudComputeAvailability) and the language is the app's.
class NoCoachModels final : public CoachModels
{
public:
    lm::LanguageModel onDevice() const override;
    lm::LanguageModel privateCloud() const override;
    bool isPrivateCloudAvailable() const override;
    void checkPrivateCloudAvailable(std::function<void(bool)> answer) const override;
    QLocale appLocale() const override;
};

} // namespace vexlo
