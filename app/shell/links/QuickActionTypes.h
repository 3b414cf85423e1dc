#pragma once
// The home-screen quick actions the app carries out, by type (on the desktop: the actions of vexlo.desktop,
// which start `vexlo --quick-action=TYPE`).

namespace vexlo {

/// Writes to the support address.
inline constexpr char feedbackQuickActionType[] = "com.korvanel.Vexlo.sendFeedback";

/// Every type, and what it does in the words of `vexlo --help`.
struct QuickActionType
{
    const char* type;
    const char* help;
};
inline constexpr QuickActionType quickActionTypes[] = {
    {feedbackQuickActionType, "write feedback to the support address"},
};

} // namespace vexlo
