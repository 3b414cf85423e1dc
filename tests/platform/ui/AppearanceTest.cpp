// Light/dark: the stored mode wins, the desktop's scheme decides when the mode is "system".
#include "platform/ui/style/Appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

using vexlo::ui::Appearance;

namespace {

/// Sets the application palette's window colour for the scope of a test, then restores it.
class DesktopScheme
{
public:
    // Saves the palette it finds before changing it, so nested instances unwind in reverse order,
    // each putting back what it saw.
    explicit DesktopScheme(bool dark) : saved_(QGuiApplication::palette())
    {
        QPalette palette = saved_;
        palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xf0, 0xf0, 0xf0));
        QGuiApplication::setPalette(palette);
    }
    // Restoring is a palette change of its own and can flip the appearance back;
    // SignalsOnlyRealChanges counts on that.
    ~DesktopScheme() { QGuiApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

} // namespace

TEST(Appearance, ModeDecidesUnlessItFollowsTheDesktop)
{
    Appearance instance(nullptr);
    auto* appearance = &instance;
    struct Case
    {
        int mode;
        bool desktopDark;
        int storedMode;
        bool isDark;
    };
    // Mode 0 follows the desktop, 1 is light and 2 is dark. Numbers outside that range are stored
    // as 0, so {5, true} comes out dark only because the desktop is.
    const Case cases[] = {
        {0, false, 0, false}, {0, true, 0, true}, {1, true, 1, false}, {1, false, 1, false},
        {2, false, 2, true},  {2, true, 2, true}, {5, true, 0, true},  {-1, false, 0, false},
    };
    for (const auto& c : cases) {
        DesktopScheme desktop(c.desktopDark);
        appearance->setMode(c.mode);
        EXPECT_EQ(appearance->mode(), c.storedMode) << "mode " << c.mode;
        EXPECT_EQ(appearance->systemIsDark(), c.desktopDark) << "mode " << c.mode;
        EXPECT_EQ(appearance->isDark(), c.isDark) << "mode " << c.mode << " desktop dark " << c.desktopDark;
    }
}

TEST(Appearance, SignalsOnlyRealChanges)
{
    Appearance instance(nullptr);
    auto* appearance = &instance;
    // Declared after the appearance, so the palette is restored while the appearance still exists.
    DesktopScheme desktop(false);
    appearance->setMode(Appearance::Light);
    // The spies attach after the first setMode, so nothing it emits is counted.
    QSignalSpy darkSpy(appearance, &Appearance::isDarkChanged);
    QSignalSpy modeSpy(appearance, &Appearance::modeChanged);

    appearance->setMode(Appearance::Light);
    EXPECT_EQ(modeSpy.count(), 0);
    appearance->setMode(Appearance::System); // desktop is light too: the style does not change
    EXPECT_EQ(modeSpy.count(), 1);
    EXPECT_EQ(darkSpy.count(), 0);
    {
        // The mode is System by now, so the palette decides; under Light this change would leave
        // isDark alone.
        DesktopScheme night(true);
        EXPECT_EQ(darkSpy.count(), 1);
        EXPECT_TRUE(appearance->isDark());
    }
    EXPECT_EQ(darkSpy.count(), 2);
    EXPECT_FALSE(appearance->isDark());
}
