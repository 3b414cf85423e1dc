/*
 * Shows the notice of a refused link as an orange warning toast for 4 seconds.
 */
#include "app/shell/LinkToasts.h"

#include "app/presentation/toasts/ToastWindowManager.h"
#include "platform/ui/Colors.h"

namespace vexlo {

void LinkToasts::showLinkRefused(const QString& text)
{
    toasts_.show(text, QStringLiteral("exclamationmark.triangle.fill"), colors_.systemOrange(), seconds);
}

} // namespace vexlo
