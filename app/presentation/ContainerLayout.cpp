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
    if (offerContainerSize(layout_.containerSize, size))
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
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee))
{
    // Attached objects are made before the item has its parent: look the reader up once the tree is built.
    QMetaObject::invokeMethod(this, &ContainerLayoutAttached::resolve, Qt::QueuedConnection);
    resolve();
}

QSizeF ContainerLayoutAttached::containerSize() const
{
    return size_;
}

void ContainerLayoutAttached::resolve()
{
    for (const auto& connection : std::as_const(ancestorConnections_))
        disconnect(connection);
    ancestorConnections_.clear();

    ContainerLayoutReader* reader = nullptr;
    for (QQuickItem* item = item_ ? item_->parentItem() : nullptr; item; item = item->parentItem()) {
        // A move of any ancestor may put the item under another reader.
        ancestorConnections_.append(connect(item, &QQuickItem::parentChanged, this, &ContainerLayoutAttached::resolve));
        // Not qobject_cast: while a reader made in QML is destroyed, its children are unparented from its
        // QQuickItem base, and the QML meta-object still names the reader type there.
        if (!reader)
            reader = dynamic_cast<ContainerLayoutReader*>(item);
        if (reader)
            break;
    }
    if (item_)
        ancestorConnections_.append(
            connect(item_, &QQuickItem::parentChanged, this, &ContainerLayoutAttached::resolve));

    reader_ = reader;
    auto update = [this] {
        const QSizeF size = reader_ ? reader_->containerLayout().containerSize : ContainerLayout{}.containerSize;
        if (size == size_)
            return;
        size_ = size;
        Q_EMIT containerSizeChanged();
    };
    if (reader)
        ancestorConnections_.append(connect(reader, &ContainerLayoutReader::containerLayoutChanged, this, update));
    update();
}

} // namespace vexlo::presentation
