#pragma once
// Where an item lies in another item's coordinates, kept up to date while either moves (scrolling too).
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

/// `rect` is `item`'s bounds mapped into `reference`. It is checked once per frame while both are in a
/// window, so a material over scrolling content samples the right part of its backdrop. Changes only
/// signal when the rectangle really moved.
class RelativeGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem* reference READ reference WRITE setReference NOTIFY referenceChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)

public:
    explicit RelativeGeometry(QObject* parent = nullptr);

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    QQuickItem* reference() const { return reference_; }
    void setReference(QQuickItem* reference);
    QRectF rect() const { return rect_; }

    /// Maps now (the per-frame check calls this too).
    Q_INVOKABLE void update();

Q_SIGNALS:
    void itemChanged();
    void referenceChanged();
    void rectChanged();

private:
    void watchWindow();

    QPointer<QQuickItem> item_;
    QPointer<QQuickItem> reference_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection frameConnection_;
    QRectF rect_;
};

} // namespace vexlo::ui
