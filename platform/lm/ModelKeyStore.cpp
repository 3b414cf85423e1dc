#include "platform/lm/ModelKeyStore.h"

namespace vexlo::lm {

void ModelKeyStore::readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done)
{
    keyring_->read(LanguageModel::kindName(kind), [done = std::move(done)](const Keyring::ReadResult& stored) {
        // No keyring, or no entry: the server is asked without a key.
        done(stored.error ? std::nullopt : stored.secret);
    });
}

void ModelKeyStore::writeKey(LanguageModel::Kind kind, const QString& key,
                             std::function<void(std::optional<QString>)> done)
{
    keyring_->write(LanguageModel::kindName(kind), key, std::move(done));
}

} // namespace vexlo::lm
