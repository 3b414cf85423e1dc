/*
 * Turns the stored appearance mode into the mode of the toolkit's shared Appearance. The number
 * read from a settings suite becomes an InterfaceStyle, and that becomes the Appearance mode
 * handed to setMode. The setting is read afresh on each apply and nothing here watches it, so a
 * changed value shows after the next apply call.
 */
#include "app/presentation/AppearanceHelper.h"

#include "platform/defaults/DefaultsSuite.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Colors.h"

#include <QGuiApplication>
#include <QWindow>

namespace vexlo::presentation {

namespace {
const QString appearanceModeKey = QStringLiteral("appearanceMode");

int appearanceModeFor(InterfaceStyle style)
{
    switch (style) {
    case InterfaceStyle::Light:
        return ui::Appearance::Light;
    case InterfaceStyle::Dark:
        return ui::Appearance::Dark;
    case InterfaceStyle::Unspecified:
        break;
    }
    // Unspecified breaks out to here. With no default label in the switch, a compiler can warn
    // when a new style is not handled.
    return ui::Appearance::System;
}
} // namespace

InterfaceStyle AppearanceHelper::styleForMode(qint64 mode)
{
    if (mode == 2)
        return InterfaceStyle::Dark;
    if (mode == 1)
        return InterfaceStyle::Light;
    return InterfaceStyle::Unspecified;
}

InterfaceStyle AppearanceHelper::currentInterfaceStyle()
{
    return currentInterfaceStyle(DefaultsSuite::appGroupOrStandard());
}

InterfaceStyle AppearanceHelper::currentInterfaceStyle(const DefaultsSuite& settings)
{
    // Absent reads as 0, the setting's default.
    return styleForMode(settings.integerValue(appearanceModeKey));
}

void AppearanceHelper::applyStyle(ui::Appearance& appearance, InterfaceStyle style)
{
    appearance.setMode(appearanceModeFor(style));
}

void AppearanceHelper::applyToAllWindows(ui::Appearance& appearance)
{
    applyStyle(appearance, currentInterfaceStyle());
}

void AppearanceHelper::apply(ui::Appearance& appearance, QWindow* window)
{
    // Without a window the shared Appearance keeps its mode.
    if (!window)
        return;
    // Views of every window bind the one Appearance, so one window's style is everyone's.
    applyStyle(appearance, currentInterfaceStyle());
}

QColor appBackground(bool dark)
{
    return ui::Colors::value(ui::Colors::Name::AppBackground, dark);
}

QColor cardBackground(bool dark)
{
    return ui::Colors::value(ui::Colors::Name::CardBackground, dark);
}

} // namespace vexlo::presentation
