#include "platform/ui/PresentationStack.h"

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

PresentationStack::PresentationStack(QQuickWindow* window) : QObject(window), m_window(window)
{
    // Qt makes the overlay when the first popup needs it, as a child of the window's content item; it is known
    // by its class once its constructor has finished.
    connect(window->contentItem(), &QQuickItem::childrenChanged, this, &PresentationStack::findOverlay,
            Qt::QueuedConnection);
    findOverlay();
}

void PresentationStack::findOverlay()
{
    if (m_overlay || !m_window)
        return;
    const QList<QQuickItem*> children = m_window->contentItem()->childItems();
    for (QQuickItem* child : children) {
        if (child->inherits("QQuickOverlay")) {
            m_overlay = child;
            connect(child, &QQuickItem::childrenChanged, this, &PresentationStack::sync);
            sync();
            return;
        }
    }
}

void PresentationStack::sync()
{
    QList<QPointer<QQuickItem>> layers;
    if (m_overlay) {
        // Paint order: by z, then in the order the popups opened.
        QList<QQuickItem*> children = m_overlay->childItems();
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
    if (layers == m_layers)
        return;
    m_layers = layers;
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
    if (!m_window)
        return;
    // Pointer handlers see a press that an item above them took, so whatever lies under the top presentation is
    // switched off, not only covered: the layers under it here, the window's own content by its binding to
    // `Presentation.frontmost`. A panel that leaves the screen beneath in use passes input on to the layer under it.
    m_takesInput = QList<bool>(m_layers.size(), false);
    bool passes = true;
    for (int layer = depth() - 1; layer >= 0 && passes; --layer) {
        m_takesInput[layer] = true;
        const PresentationAttached* attached = attachedTo(layer);
        passes = attached && attached->backgroundInteraction();
    }
    const bool contentTakesInput = passes;
    for (qsizetype layer = 0; layer < m_layers.size(); ++layer) {
        if (m_layers[layer])
            m_layers[layer]->setEnabled(m_takesInput[layer]);
    }
    m_contentTakesInput = contentTakesInput;
    // Keys go to the top presentation; once the last one has gone, back to where they were before.
    QQuickItem* const top = m_layers.isEmpty() ? nullptr : m_layers.last().data();
    if (!top) {
        m_focusedLayer = nullptr;
        if (m_focusBeforePresenting && m_focusBeforePresenting->window() == m_window)
            m_focusBeforePresenting->forceActiveFocus(Qt::PopupFocusReason);
        m_focusBeforePresenting = nullptr;
        return;
    }
    if (!m_focusedLayer)
        m_focusBeforePresenting = m_window->activeFocusItem();
    if (QObject* popup = popupOf(top); popup && popup->property("focus").toBool() && top != m_focusedLayer) {
        m_focusedLayer = top;
        QMetaObject::invokeMethod(popup, "forceActiveFocus");
    }
}

QList<QObject*> PresentationStack::presentations() const
{
    QList<QObject*> popups;
    for (const QPointer<QQuickItem>& layer : m_layers) {
        if (QObject* popup = popupOf(layer))
            popups.append(popup);
    }
    return popups;
}

int PresentationStack::layerOf(const QQuickItem* item) const
{
    for (const QQuickItem* up = item; up; up = up->parentItem()) {
        for (qsizetype layer = 0; layer < m_layers.size(); ++layer) {
            if (m_layers[layer] == up)
                return static_cast<int>(layer);
        }
    }
    return -1;
}

const PresentationAttached* PresentationStack::attachedTo(int layer) const
{
    QObject* popup = popupOf(m_layers.value(layer));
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
    return layer < 0 ? m_contentTakesInput : m_takesInput.value(layer);
}

PresentationAttached::PresentationAttached(QObject* attachee)
    : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee))
{
    if (!m_item)
        return; // a popup: it only says how it presents
    connect(m_item, &QQuickItem::windowChanged, this, &PresentationAttached::attachToWindow);
    attachToWindow();
}

void PresentationAttached::setCovers(bool covers)
{
    if (assign(m_covers, covers))
        Q_EMIT coversChanged();
}

void PresentationAttached::setBackgroundInteraction(bool backgroundInteraction)
{
    if (assign(m_backgroundInteraction, backgroundInteraction))
        Q_EMIT backgroundInteractionChanged();
}

void PresentationAttached::attachToWindow()
{
    PresentationStack* stack = PresentationStack::forWindow(m_item ? m_item->window() : nullptr);
    if (stack != m_stack) {
        disconnect(m_stackConnection);
        m_stack = stack;
        if (stack)
            m_stackConnection = connect(stack, &PresentationStack::changed, this, &PresentationAttached::update);
    }
    update();
}

void PresentationAttached::update()
{
    const bool frontmost = !m_stack || m_stack->isFrontmost(m_item);
    const int depth = m_stack ? m_stack->depth() : 0;
    if (assign(m_depth, depth))
        Q_EMIT depthChanged();
    if (assign(m_frontmost, frontmost))
        Q_EMIT frontmostChanged();
}

} // namespace vexlo::ui
