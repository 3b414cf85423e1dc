#pragma once
// What a window's first frame does not show is made after it: a gate opens once its window has put a frame on
// screen, and stays open. A gate made later in a window that has shown one is open from the start.
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

class FirstFrameGate : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The window this gate is in has swapped a frame since the gate, or an earlier one, watched it.
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    explicit FirstFrameGate(QQuickItem* parent = nullptr);
    ~FirstFrameGate() override;

    bool isOpen() const { return open_; }

    /// True once a gate saw `window` swap a frame.
    static bool hasShownFrame(const QQuickWindow* window);

Q_SIGNALS:
    void openChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void watch(QQuickWindow* window);
    void frameSwapped();

    QPointer<QQuickWindow> window_;
    QMetaObject::Connection swapped_;
    bool open_ = false;
};

} // namespace vexlo::presentation
