#pragma once

#include <QDateTime>
#include <QVariantMap>

namespace vexlo {

/// Which launch presentation the root view raises; at most one is true.
struct LaunchPrompt
{
    bool showAttribution = false;
    bool showWhatsNew = false;
    bool operator==(const LaunchPrompt&) const = default;
};

/// Days after finishing onboarding at which the attribution questionnaire is due.
inline constexpr int attributionPromptDelayDays = 3;

/// The launch prompt check: the attribution questionnaire once, three days after onboarding, else the What's New
/// sheet for a version not shown yet. Reads and writes "attributionPromptHandled", "onboardingCompletedAt",
/// "lastWhatsNewVersionShown" and reads "hasCompletedOnboarding" in the settings suite. `bundleInfo` is the app's
/// information dictionary ("CFBundleShortVersionString").
LaunchPrompt runLaunchPromptCheck(const QDateTime& now, const QVariantMap& bundleInfo);

} // namespace vexlo
