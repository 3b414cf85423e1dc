#include "platform/ui/PopupOrder.h"

#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <optional>

namespace vexlo::ui {
namespace {

/// The window's overlay item, which holds the item of every open popup.
QQuickItem* overlayOf(QQuickWindow* window)
{
    if (!window || !window->contentItem())
        return nullptr;
    const auto children = window->contentItem()->childItems();
    const auto overlay = std::find_if(children.cbegin(), children.cend(),
                                      [](const QQuickItem* item) { return item->inherits("QQuickOverlay"); });
    return overlay == children.cend() ? nullptr : *overlay;
}

/// Sets the z of `popup` above every visible popup (and dimmer) of `overlay` but its own item.
void lift(QQuickItem* overlay, QObject* popup)
{
    std::optional<qreal> top;
    qreal own = popup->property("z").toReal();
    for (const QQuickItem* item : overlay->childItems()) {
        if (item->parent() == popup)
            own = item->z();
        else if (item->isVisible())
            top = std::max(top.value_or(item->z()), item->z());
    }
    if (top && own <= *top)
        popup->setProperty("z", *top + 1);
}

} // namespace

PopupOrder* PopupOrder::create(QQmlEngine*, QJSEngine*)
{
    static auto* instance = new PopupOrder;
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

bool PopupOrder::isQtFileDialog(QObject* fileDialog)
{
    // Qt's own dialog comes with a handle of this class; the desktop's with one of the platform theme.
    if (!fileDialog)
        return false;
    const auto handles = fileDialog->findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    return std::any_of(handles.cbegin(), handles.cend(),
                       [](const QObject* child) { return child->inherits("QQuickPlatformFileDialog"); });
}

void PopupOrder::raise(QObject* popupOrDialog)
{
    if (!popupOrDialog)
        return;
    if (isQtFileDialog(popupOrDialog)) {
        auto* window = qobject_cast<QQuickWindow*>(popupOrDialog->property("parentWindow").value<QWindow*>());
        QQuickItem* overlay = overlayOf(window);
        if (!overlay)
            return;
        for (QQuickItem* item : overlay->childItems()) {
            // The popup owns its item.
            if (item->isVisible() && item->parent() && item->parent()->inherits("QQuickFileDialogImpl"))
                lift(overlay, item->parent());
        }
        return;
    }
    if (!popupOrDialog->inherits("QQuickPopup"))
        return;
    // Before it opens, too: its dimmer takes the popup's z when it comes.
    auto* parentItem = popupOrDialog->property("parent").value<QQuickItem*>();
    if (QQuickItem* overlay = overlayOf(parentItem ? parentItem->window() : nullptr))
        lift(overlay, popupOrDialog);
}

} // namespace vexlo::ui
