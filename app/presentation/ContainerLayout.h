#pragma once
// The size of the whole space the root view is given, measured once at the root and read by any view below it.
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// What views below a reader see; 402 x 800 before the first measurement and outside any reader.
struct ContainerLayout
{
    Q_GADGET
    QML_VALUE_TYPE(containerLayout)
    Q_PROPERTY(QSizeF containerSize MEMBER containerSize)

public:
    QSizeF containerSize{402, 800};
    friend bool operator==(const ContainerLayout&, const ContainerLayout&) = default;
};

/// Keeps the measured size: a pass with no area (a transition, a hidden window) never replaces a real size,
/// and an equal size changes nothing. Returns true when the stored size changed.
bool offerContainerSize(QSizeF& stored, QSizeF offered);

/// Measures its own size (lay it out to fill the space the content is offered) and publishes it to the items
/// inside it. Draws nothing. QML: `ContainerLayoutReader { anchors.fill: parent; RootContent {} }`.
class ContainerLayoutReader : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::presentation::ContainerLayout containerLayout READ containerLayout NOTIFY containerLayoutChanged)

public:
    explicit ContainerLayoutReader(QQuickItem* parent = nullptr);
    ContainerLayout containerLayout() const { return layout_; }
    /// The update step; the geometry handler calls it with each new size.
    void offer(QSizeF size);

Q_SIGNALS:
    void containerLayoutChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;

private:
    ContainerLayout layout_;
};

/// `ContainerLayout.containerSize` on any item: the size of the nearest enclosing reader, else 402 x 800.
class ContainerLayoutAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QSizeF containerSize READ containerSize NOTIFY containerSizeChanged)

public:
    explicit ContainerLayoutAttached(QObject* attachee);
    QSizeF containerSize() const;

Q_SIGNALS:
    void containerSizeChanged();

private:
    void resolve();
    QPointer<QQuickItem> item_;
    QPointer<ContainerLayoutReader> reader_;
    QSizeF size_{402, 800};
    QList<QMetaObject::Connection> ancestorConnections_;
};

/// Carrier of the attached property (QML name `ContainerLayout`); not creatable.
class ContainerLayoutEnvironment : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ContainerLayout)
    QML_UNCREATABLE("ContainerLayout is read as an attached property.")
    QML_ATTACHED(vexlo::presentation::ContainerLayoutAttached)

public:
    static ContainerLayoutAttached* qmlAttachedProperties(QObject* object)
    {
        return new ContainerLayoutAttached(object);
    }
};

} // namespace vexlo::presentation
