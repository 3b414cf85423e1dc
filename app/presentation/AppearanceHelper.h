#pragma once
// The user's light/dark override ("appearanceMode") applied to every window, and the two shared surface colours.
#include <QColor>

class QWindow;

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::ui {
class Appearance;
}

namespace vexlo::presentation {

/// The style a window is told to draw in.
enum class InterfaceStyle { Unspecified, Light, Dark };

/// Applies "appearanceMode" to the windows. Holds no state: the one place that draws light or dark is the
/// toolkit's one Appearance (the caller's), which every view binds, so a change switches all windows in the same frame,
/// without a cross-fade.
class AppearanceHelper
{
public:
    /// 2 dark, 1 light, anything else follows the system.
    static InterfaceStyle styleForMode(qint64 mode);
    /// Reads "appearanceMode" from the settings suite (the app group's, or the standard one when it cannot open).
    static InterfaceStyle currentInterfaceStyle();
    static InterfaceStyle currentInterfaceStyle(const DefaultsSuite& settings);
    /// Every window of the application draws in `currentInterfaceStyle`.
    static void applyToAllWindows(ui::Appearance& appearance);
    /// The same for one window (a window opened later calls this when it appears).
    static void apply(ui::Appearance& appearance, QWindow* window);

    /// Tells the toolkit's Appearance to draw `style`. Public for the settings screen's preview and for tests.
    static void applyStyle(ui::Appearance& appearance, InterfaceStyle style);
};

/// The screen background behind content (QML: `Colors.appBackground`), light "#F2F0EF" or dark grey 0.102.
QColor appBackground(bool dark);
/// The card fill on top of `appBackground`: white or dark grey 0.15 (QML: `Colors.cardBackground`).
QColor cardBackground(bool dark);

} // namespace vexlo::presentation
