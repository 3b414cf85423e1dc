#pragma once

#include "platform/lm/LanguageModel.h"

#include "platform/core/Keyring.h"

#include <functional>
#include <memory>
#include <optional>

namespace vexlo::lm {

/// Where the model servers' keys live: a keyring, one entry per kind of model (`LanguageModel::kindName`). A key
/// is sent only as the request's bearer token; it is never written to a suite or a log.
class ModelKeyStore
{
public:
    /// `keyring` is the service `keyringService()` of the desktop's keyring, or a test's.
    explicit ModelKeyStore(std::shared_ptr<Keyring> keyring) : keyring_(std::move(keyring)) {}
    /// A store of its own that holds no key, for a caller given none: its servers are asked without a key.
    static std::shared_ptr<ModelKeyStore> empty()
    {
        return std::make_shared<ModelKeyStore>(std::make_shared<MemoryKeyring>());
    }

    /// The keyring service the keys are kept under (the key tool writes there too).
    static QString keyringService() { return QStringLiteral("com.korvanel.Vexlo.languageModel"); }

    /// Answers on the GUI thread; nothing when no key is stored or the keyring cannot be read (the server then
    /// gets no key).
    void readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done);
    /// Stores `key`, or removes it when empty; answers an error text or nothing.
    void writeKey(LanguageModel::Kind kind, const QString& key, std::function<void(std::optional<QString>)> done);

private:
    std::shared_ptr<Keyring> keyring_;
};

} // namespace vexlo::lm
