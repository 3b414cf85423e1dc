#pragma once

#include "platform/lm/LanguageModel.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vexlo::lm {

/// Where the model servers' keys live. A key is sent only as the request's bearer token; it is never
/// written to a suite or a log.
class ModelKeyStore
{
public:
    virtual ~ModelKeyStore() = default;
    /// Answers on the GUI thread; nothing when no key is stored (the server then gets no key).
    virtual void readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done) = 0;
    /// Stores `key`, or removes it when empty; answers an error text or nothing.
    virtual void writeKey(LanguageModel::Kind kind, const QString& key,
                          std::function<void(std::optional<QString>)> done) = 0;

    /// The store sessions use; the desktop keyring unless one was installed.
    static std::shared_ptr<ModelKeyStore> current();
    static void install(std::shared_ptr<ModelKeyStore> store);
};

/// The desktop keyring through QtKeychain (service "com.korvanel.Vexlo.languageModel").
class KeyringModelKeyStore : public ModelKeyStore
{
public:
    void readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done) override;
    void writeKey(LanguageModel::Kind kind, const QString& key,
                  std::function<void(std::optional<QString>)> done) override;
};

/// Keys in memory, for tests.
class MemoryModelKeyStore : public ModelKeyStore
{
public:
    void readKey(LanguageModel::Kind kind, std::function<void(std::optional<QString>)> done) override;
    void writeKey(LanguageModel::Kind kind, const QString& key,
                  std::function<void(std::optional<QString>)> done) override;

private:
    std::map<LanguageModel::Kind, QString> keys_;
};

} // namespace vexlo::lm
