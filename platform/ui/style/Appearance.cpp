/*
 * Decides between light and dark from the chosen mode and the lightness of the palette's window
 * colour. An event filter on the application catches palette changes; these and setMode both end
 * in update, which signals isDark only when the outcome differs.
 */
#include "platform/ui/style/Appearance.h"

#include "platform/ui/QmlInstance.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

namespace vexlo::ui {

Appearance* Appearance::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Appearance>::create();
}

Appearance::Appearance(QObject* parent) : QObject(parent)
{
    // Qt 6.4 has no colour-scheme hint; the platform theme's window colour tells light from dark.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    readSystemScheme();
    isDark_ = systemIsDark_;
}

void Appearance::setMode(int mode)
{
    const int normalised = (mode == Light || mode == Dark) ? mode : System;
    if (normalised == mode_)
        return;
    mode_ = normalised;
    Q_EMIT modeChanged();
    update();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        // The desktop's scheme is read first because update decides from systemIsDark_.
        readSystemScheme();
        update();
    }
    return QObject::eventFilter(watched, event);
}

void Appearance::readSystemScheme()
{
    // Without a GUI application there is no palette to ask, so the last value stands.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark == systemIsDark_)
        return;
    systemIsDark_ = dark;
    Q_EMIT systemIsDarkChanged();
}

void Appearance::update()
{
    // A forced mode ignores the desktop: Light stays light even while systemIsDark_ is true.
    const bool dark = mode_ == Dark || (mode_ == System && systemIsDark_);
    if (dark == isDark_)
        return;
    isDark_ = dark;
    Q_EMIT isDarkChanged();
}

} // namespace vexlo::ui
