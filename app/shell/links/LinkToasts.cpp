/*
 * Shows a refusal as a toast at once when a window is active, and otherwise keeps the newest text
 * in waiting_ until a window gains focus or the time runs out.
 */
#include "app/shell/links/LinkToasts.h"

#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/core/Log.h"
#include "platform/ui/style/Colors.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace vexlo {

LinkToasts::~LinkToasts() = default;

void LinkToasts::show(const QString& text)
{
    toasts_.show(text, QStringLiteral("exclamationmark.triangle.fill"), colors_.systemOrange(), seconds);
}

void LinkToasts::showLinkRefused(const QString& text)
{
    if (presentation::ToastWindowManager::activeWindow()) {
        show(text);
        return;
    }
    // A non-empty waiting_ means the connection below is already in place, so a later refusal only
    // replaces the text.
    const bool listening = !waiting_.isEmpty();
    waiting_ = text; // the newest link's reason, if several come before the window does
    if (listening)
        return;
    // waiter_ is the context of both the connection and the timer, so destroying this object drops
    // them and neither lambda runs on a dead object.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &waiter_, [this] {
        if (waiting_.isEmpty() || !presentation::ToastWindowManager::activeWindow())
            return;
        QObject::disconnect(qGuiApp, nullptr, &waiter_, nullptr);
        show(std::exchange(waiting_, QString()));
    });
    QTimer::singleShot(waitMs, &waiter_, [this] {
        if (waiting_.isEmpty())
            return;
        QObject::disconnect(qGuiApp, nullptr, &waiter_, nullptr);
        Log::line(u"DeepLink", QStringLiteral("no window came to the front to tell why the link was turned away"));
        waiting_.clear();
    });
}

} // namespace vexlo
