#include "app/shell/launch/LaunchPromptCheck.h"

#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

namespace vexlo {

namespace {

bool attributionRulePresents(const QDateTime& now)
{
    if (Settings::attributionPromptHandled().read())
        return false;
    const auto completedAt = Settings::onboardingCompletedAt().read();
    if (!completedAt || !completedAt->isValid())
        return false;
    // Three calendar days in the current time zone: the same clock time three days on.
    const QDateTime due = completedAt->toTimeZone(Calendar::current().timeZone).addDays(attributionPromptDelayDays);
    // The prompt counts as handled once the question is up (attributionPromptPresented), not when it is asked for.
    return due.isValid() && now >= due;
}

bool whatsNewRulePresents(const QVariantMap& bundleInfo)
{
    const QVariant entry = bundleInfo.value(QStringLiteral("CFBundleShortVersionString"));
    const QString current = entry.typeId() == QMetaType::QString ? entry.toString() : QStringLiteral("1.0");
    const auto stored = Settings::lastWhatsNewVersionShown().read();
    const bool present = Settings::hasCompletedOnboarding().read() && (!stored || *stored != current);
    Settings::lastWhatsNewVersionShown().write(current);
    return present;
}

} // namespace

void attributionPromptPresented()
{
    Settings::attributionPromptHandled().write(true);
}

LaunchPrompt runLaunchPromptCheck(const QDateTime& now, const QVariantMap& bundleInfo)
{
    LaunchPrompt prompt;
    if (attributionRulePresents(now))
        prompt.showAttribution = true;
    else
        prompt.showWhatsNew = whatsNewRulePresents(bundleInfo);
    return prompt;
}

} // namespace vexlo
