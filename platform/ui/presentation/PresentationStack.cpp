#include "platform/ui/presentation/PresentationStack.h"

#include "platform/core/Assign.h"

#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <algorithm>

namespace vexlo::ui {

namespace {

const char* const stackProperty = "_vexloPresentationStack";

/// The popup an overlay child belongs to: Qt makes each popup's item a child object of its popup.
QObject* popupOf(const QQuickItem* layer)
{
    QObject* owner = layer ? layer->parent() : nullptr;
    return owner && owner->inherits("QQuickPopup") ? owner : nullptr;
}

} // namespace

PresentationStack* PresentationStack::forWindow(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* existing = window->property(stackProperty).value<PresentationStack*>())
        return existing;
    auto* stack = new PresentationStack(window);
    window->setProperty(stackProperty, QVariant::fromValue(stack));
    return stack;
}

PresentationStack::PresentationStack(QQuickWindow* window) : QObject(window), window_(window)
{
    // Qt makes the overlay when the first popup needs it, as a child of the window's content item; it is known
    // by its class once its constructor has finished.
    connect(window->contentItem(), &QQuickItem::childrenChanged, this, &PresentationStack::findOverlay,
            Qt::QueuedConnection);
    findOverlay();
}

void PresentationStack::findOverlay()
{
    if (overlay_ || !window_)
        return;
    const QList<QQuickItem*> children = window_->contentItem()->childItems();
    for (QQuickItem* child : children) {
        if (child->inherits("QQuickOverlay")) {
            overlay_ = child;
            connect(child, &QQuickItem::childrenChanged, this, &PresentationStack::sync);
            sync();
            return;
        }
    }
}

void PresentationStack::sync()
{
    QList<QPointer<QQuickItem>> layers;
    if (overlay_) {
        // Paint order: by z, then in the order the popups opened.
        QList<QQuickItem*> children = overlay_->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        for (QQuickItem* child : children) {
            if (!popupOf(child))
                continue;
            layers.append(child);
            if (auto* attached = qobject_cast<PresentationAttached*>(
                    qmlAttachedPropertiesObject<Presentation>(popupOf(child), false))) {
                connect(attached, &PresentationAttached::coversChanged, this, &PresentationStack::changed,
                        Qt::UniqueConnection);
                connect(attached, &PresentationAttached::backgroundInteractionChanged, this,
                        &PresentationStack::inputRulesChanged, Qt::UniqueConnection);
            }
        }
    }
    if (layers == layers_)
        return;
    layers_ = layers;
    updateInput();
    Q_EMIT changed();
}

void PresentationStack::inputRulesChanged()
{
    updateInput();
    Q_EMIT changed();
}

void PresentationStack::updateInput()
{
    if (!window_)
        return;
    // Pointer handlers see a press that an item above them took, so whatever lies under the top presentation is
    // switched off, not only covered: the layers under it here, the window's own content by its binding to
    // `Presentation.frontmost`. A panel that leaves the screen beneath in use passes input on to the layer under it.
    takesInput_ = QList<bool>(layers_.size(), false);
    bool passes = true;
    for (int layer = depth() - 1; layer >= 0 && passes; --layer) {
        takesInput_[layer] = true;
        const PresentationAttached* attached = attachedTo(layer);
        passes = attached && attached->backgroundInteraction();
    }
    const bool contentTakesInput = passes;
    for (qsizetype layer = 0; layer < layers_.size(); ++layer) {
        if (layers_[layer])
            layers_[layer]->setEnabled(takesInput_[layer]);
    }
    contentTakesInput_ = contentTakesInput;
    // Keys go to the top presentation; once the last one has gone, back to where they were before.
    QQuickItem* const top = layers_.isEmpty() ? nullptr : layers_.last().data();
    if (!top) {
        focusedLayer_ = nullptr;
        if (focusBeforePresenting_ && focusBeforePresenting_->window() == window_)
            focusBeforePresenting_->forceActiveFocus(Qt::PopupFocusReason);
        focusBeforePresenting_ = nullptr;
        return;
    }
    if (!focusedLayer_)
        focusBeforePresenting_ = window_->activeFocusItem();
    if (QObject* popup = popupOf(top); popup && popup->property("focus").toBool() && top != focusedLayer_) {
        focusedLayer_ = top;
        QMetaObject::invokeMethod(popup, "forceActiveFocus");
    }
}

QList<QObject*> PresentationStack::presentations() const
{
    QList<QObject*> popups;
    for (const QPointer<QQuickItem>& layer : layers_) {
        if (QObject* popup = popupOf(layer))
            popups.append(popup);
    }
    return popups;
}

int PresentationStack::layerOf(const QQuickItem* item) const
{
    for (const QQuickItem* up = item; up; up = up->parentItem()) {
        for (qsizetype layer = 0; layer < layers_.size(); ++layer) {
            if (layers_[layer] == up)
                return static_cast<int>(layer);
        }
    }
    return -1;
}

const PresentationAttached* PresentationStack::attachedTo(int layer) const
{
    QObject* popup = popupOf(layers_.value(layer));
    return popup ? qobject_cast<PresentationAttached*>(qmlAttachedPropertiesObject<Presentation>(popup, false))
                 : nullptr;
}

bool PresentationStack::isCovered(const QQuickItem* item) const
{
    for (int layer = layerOf(item) + 1; layer < depth(); ++layer) {
        const PresentationAttached* attached = attachedTo(layer);
        if (attached && attached->covers())
            return true;
    }
    return false;
}

bool PresentationStack::isFrontmost(const QQuickItem* item) const
{
    const int layer = layerOf(item);
    return layer < 0 ? contentTakesInput_ : takesInput_.value(layer);
}

PresentationAttached::PresentationAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee))
{
    if (!item_)
        return; // a popup: it only says how it presents
    connect(item_, &QQuickItem::windowChanged, this, &PresentationAttached::attachToWindow);
    attachToWindow();
}

void PresentationAttached::setCovers(bool covers)
{
    if (assign(covers_, covers))
        Q_EMIT coversChanged();
}

void PresentationAttached::setBackgroundInteraction(bool backgroundInteraction)
{
    if (assign(backgroundInteraction_, backgroundInteraction))
        Q_EMIT backgroundInteractionChanged();
}

void PresentationAttached::attachToWindow()
{
    PresentationStack* stack = PresentationStack::forWindow(item_ ? item_->window() : nullptr);
    if (stack != stack_) {
        disconnect(stackConnection_);
        stack_ = stack;
        if (stack)
            stackConnection_ = connect(stack, &PresentationStack::changed, this, &PresentationAttached::update);
    }
    update();
}

void PresentationAttached::update()
{
    const bool frontmost = !stack_ || stack_->isFrontmost(item_);
    const int depth = stack_ ? stack_->depth() : 0;
    if (assign(depth_, depth))
        Q_EMIT depthChanged();
    if (assign(frontmost_, frontmost))
        Q_EMIT frontmostChanged();
}

} // namespace vexlo::ui
