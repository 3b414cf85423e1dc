#pragma once
// Whether the private-cloud language model can be used here, in the app's language: asked once per process and
// kept in a flag that session setup reads without waiting.

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

/// The private-cloud language model as the check uses it.
class PrivateCloudModel
{
public:
    virtual ~PrivateCloudModel() = default;
    virtual bool isAvailable() const = 0;
    /// Calls `completion` once, later, with the answer, or with none and the error when the check failed.
    virtual void supportsLocale(const QLocale& locale,
                                std::function<void(std::optional<bool> supported, QString error)> completion) = 0;
};

namespace PrivateCloudComputeAvailability {

/// How a model is made; without a factory there is no private-cloud model on this machine.
void setModelFactory(std::function<std::unique_ptr<PrivateCloudModel>()> factory);

/// Runs the check, or joins the one under way, or answers from the remembered result; GUI thread only.
void checkAvailability(std::function<void(bool available)> completion);
/// The last answer; false until a check succeeded.
bool isPrivateCloudModelAvailable();

/// Forgets the remembered answer and the factory.
void resetForTesting();

} // namespace PrivateCloudComputeAvailability
} // namespace vexlo
