#pragma once
// Titles and bodies of local notifications, written by the on-device language model in the person's language,
// with the fixed catalogue texts whenever the model cannot be used or answers in another language.

#include "app/foundation/Units.h"
#include "app/notifications/NotificationContext.h"
#include "app/settings/NotificationHumorLevel.h"

#include <QJsonObject>
#include <QLocale>

#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

/// The options of a generation request; empty means the model's defaults.
struct GenerationOptions
{
    std::optional<QString> sampling = std::nullopt;
    std::optional<double> temperature = std::nullopt;
    std::optional<int> maximumResponseTokens = std::nullopt;
    bool operator==(const GenerationOptions&) const = default;
};

/// The on-device language model as notification texts use it: one session per request, no tools.
class NotificationLanguageModel
{
public:
    using Completion = std::function<void(std::optional<QJsonObject> content, QString error)>;
    virtual ~NotificationLanguageModel() = default;
    virtual bool supportsLocale(const QLocale& locale) const = 0;
    /// Opens a session with `instructions`, asks `prompt` for content of `schema` (included in the prompt),
    /// and calls `completion` once, later, with the generated properties or an error.
    virtual void respond(const QString& instructions, const QString& prompt, const QJsonObject& schema,
                         const GenerationOptions& options, Completion completion) = 0;
};

/// The structured output asked of the model: type "GeneratedNotification" with "title" and "body".
QJsonObject generatedNotificationSchema();
/// Reads "title", then "body"; nothing when either is missing or not text.
std::optional<GeneratedNotification> generatedNotificationFromContent(const QJsonObject& content);
/// The two properties "title" and "body", in that order.
QList<std::pair<QString, QString>> generatedContentProperties(const GeneratedNotification& notification);

/// The event description that ends the prompt. Reads the unit system for workouts.
QString notificationContextPrompt(const NotificationContext& context);
QString notificationContextPrompt(const NotificationContext& context, UnitSystem unitSystem);
/// The session's instructions for `locale` and the humour level.
QString notificationInstructions(const QLocale& locale, NotificationHumorLevel level);
GenerationOptions notificationGenerationOptions();
/// True when the trimmed, non-empty title and body, joined by one blank, are in the locale's language.
bool isGeneratedNotificationAcceptable(const QString& title, const QString& body, const QLocale& locale);

/// Writes a notification's texts. Never fails: every problem ends in the catalogue's texts.
class NotificationContentGenerator
{
public:
    using Completion = std::function<void(GeneratedNotification)>;

    /// Without a model every text comes from the catalogue.
    void setLanguageModel(std::shared_ptr<NotificationLanguageModel> model) { model_ = std::move(model); }
    const std::shared_ptr<NotificationLanguageModel>& languageModel() const { return model_; }

    /// Calls `completion` once, later, on the GUI thread.
    void generate(const NotificationContext& context, const Completion& completion) const;
    /// The catalogue's texts, at once.
    static GeneratedNotification fallback(const NotificationContext& context);

private:
    std::shared_ptr<NotificationLanguageModel> model_;
};

} // namespace vexlo
