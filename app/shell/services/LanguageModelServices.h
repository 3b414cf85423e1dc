#pragma once
// The app's uses of the language models: the workout search parser, the texts of notifications, the private-cloud
// availability check and the coach's models, each over platform/lm.

#include "app/coach/models/CoachModels.h"
#include "app/notifications/NotificationContentGenerator.h"
#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "app/workouts/search/WorkoutSearchParser.h"
#include "platform/lm/GenerationSchema.h"

#include <memory>

namespace vexlo::lm {
class ModelKeyStore;
}

namespace vexlo {

class DefaultsSuite;

/// Each reads its models from `settings` (the addresses and names of the standard suite) and asks them with the
/// keys of `keys`; both outlive it.
class LanguageModelSearchModels : public WorkoutSearchLanguageModels
{
public:
    LanguageModelSearchModels(lm::ModelKeyStore& keys, const DefaultsSuite& settings) : keys_(keys), settings_(settings)
    {
    }
    bool isSystemModelAvailable(QString* availabilityDescription) const override;
    bool systemModelSupportsLocale(const QLocale& locale) const override;
    void canUsePrivateCloudCompute(std::function<void(bool)> completion) override;
    bool privateCloudComputeCanReason() const override;
    void respond(Model model, const QString& instructions, const ContextOptions& context, const QString& prompt,
                 const QJsonObject& schema, Response response) override;

private:
    lm::ModelKeyStore& keys_;
    const DefaultsSuite& settings_;
};

class LanguageModelNotificationModel : public NotificationLanguageModel
{
public:
    LanguageModelNotificationModel(lm::ModelKeyStore& keys, const DefaultsSuite& settings)
        : keys_(keys), settings_(settings)
    {
    }
    bool supportsLocale(const QLocale& locale) const override;
    void respond(const QString& instructions, const QString& prompt, const QJsonObject& schema,
                 const vexlo::GenerationOptions& options, Completion completion) override;

private:
    lm::ModelKeyStore& keys_;
    const DefaultsSuite& settings_;
};

class LanguageModelPrivateCloud : public PrivateCloudModel
{
public:
    explicit LanguageModelPrivateCloud(const DefaultsSuite& settings) : settings_(settings) {}
    bool isAvailable() const override;
    void supportsLocale(const QLocale& locale,
                        std::function<void(std::optional<bool> supported, QString error)> completion) override;

private:
    const DefaultsSuite& settings_;
};

/// The coach's models: those of the settings, the process's private-cloud check and the app's language.
class SettingsCoachModels final : public CoachModels
{
public:
    explicit SettingsCoachModels(const DefaultsSuite& settings) : settings_(settings) {}
    lm::LanguageModel onDevice() const override;
    lm::LanguageModel privateCloud() const override;
    bool isPrivateCloudAvailable() const override;
    void checkPrivateCloudAvailable(std::function<void(bool)> answer) const override;
    QLocale appLocale() const override;

private:
    const DefaultsSuite& settings_;
};

/// The notification schema ({"name", "properties": [{"name", "type", "description"}]}) as a guided schema.
lm::GenerationSchema notificationGenerationSchema(const QJsonObject& schema);

/// Points the search parser, the notification texts and the private-cloud check at the models of `settings`, asked
/// with the keys of `keys`.
void installLanguageModelServices(lm::ModelKeyStore& keys, const DefaultsSuite& settings,
                                  WorkoutSearchParser& searchParser, NotificationContentGenerator& notificationTexts);

} // namespace vexlo
