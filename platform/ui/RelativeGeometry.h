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

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    QQuickItem* reference() const { return m_reference; }
    void setReference(QQuickItem* reference);
    QRectF rect() const { return m_rect; }

    /// Maps now (the per-frame check calls this too).
    Q_INVOKABLE void update();

Q_SIGNALS:
    void itemChanged();
    void referenceChanged();
    void rectChanged();

private:
    void watchWindow();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_reference;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
    QRectF m_rect;
};

} // namespace vexlo::ui
