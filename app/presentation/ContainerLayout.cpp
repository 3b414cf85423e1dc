#include "app/presentation/ContainerLayout.h"

#include "platform/core/Assign.h"

namespace vexlo::presentation {

bool offerContainerSize(QSizeF& stored, QSizeF offered)
{
    if (!(offered.width() > 0) || !(offered.height() > 0))
        return false;
    return assign(stored, offered);
}

ContainerLayoutReader::ContainerLayoutReader(QQuickItem* parent) : QQuickItem(parent) {}

void ContainerLayoutReader::offer(QSizeF size)
{
    if (offerContainerSize(m_layout.containerSize, size))
        Q_EMIT containerLayoutChanged();
}

void ContainerLayoutReader::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (isComponentComplete() && newGeometry.size() != oldGeometry.size())
        offer(newGeometry.size());
}

void ContainerLayoutReader::componentComplete()
{
    QQuickItem::componentComplete();
    offer(size());
}

ContainerLayoutAttached::ContainerLayoutAttached(QObject* attachee)
    : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee))
{
    // Attached objects are made before the item has its parent: look the reader up once the tree is built.
    QMetaObject::invokeMethod(this, &ContainerLayoutAttached::resolve, Qt::QueuedConnection);
    resolve();
}

QSizeF ContainerLayoutAttached::containerSize() const
{
    return m_size;
}

void ContainerLayoutAttached::resolve()
{
    for (const auto& connection : std::as_const(m_ancestorConnections))
        disconnect(connection);
    m_ancestorConnections.clear();

    ContainerLayoutReader* reader = nullptr;
    for (QQuickItem* item = m_item ? m_item->parentItem() : nullptr; item; item = item->parentItem()) {
        // A move of any ancestor may put the item under another reader.
        m_ancestorConnections.append(
            connect(item, &QQuickItem::parentChanged, this, &ContainerLayoutAttached::resolve));
        // Not qobject_cast: while a reader made in QML is destroyed, its children are unparented from its
        // QQuickItem base, and the QML meta-object still names the reader type there.
        if (!reader)
            reader = dynamic_cast<ContainerLayoutReader*>(item);
        if (reader)
            break;
    }
    if (m_item)
        m_ancestorConnections.append(
            connect(m_item, &QQuickItem::parentChanged, this, &ContainerLayoutAttached::resolve));

    m_reader = reader;
    auto update = [this] {
        const QSizeF size = m_reader ? m_reader->containerLayout().containerSize : ContainerLayout{}.containerSize;
        if (size == m_size)
            return;
        m_size = size;
        Q_EMIT containerSizeChanged();
    };
    if (reader)
        m_ancestorConnections.append(connect(reader, &ContainerLayoutReader::containerLayoutChanged, this, update));
    update();
}

} // namespace vexlo::presentation
