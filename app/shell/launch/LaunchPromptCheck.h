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

/// The launch prompt check: the attribution questionnaire three days after onboarding until it has been shown, else
/// the What's New sheet for a version not shown yet. Reads "attributionPromptHandled", "onboardingCompletedAt" and
/// "hasCompletedOnboarding" and writes "lastWhatsNewVersionShown" in the settings suite. `bundleInfo` is the app's
/// information dictionary ("CFBundleShortVersionString").
LaunchPrompt runLaunchPromptCheck(const QDateTime& now, const QVariantMap& bundleInfo);

/// The questionnaire is on screen: it is never asked again, even if the app ends while it is up. A question that
/// never appeared (its screen failed) is asked at the next start instead.
void attributionPromptPresented();

} // namespace vexlo
