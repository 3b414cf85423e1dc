#pragma once
// The appearance events of a screen: it appears when it comes on screen and disappears when it leaves, however
// that happens (a tab chosen or removed, a sheet or cover presented or closed, the window shown or minimised).
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

class PresentationStack;

/// `ScreenAppearance` on a screen's root item. The screen is shown while the item is visible with all its
/// ancestors, its window is on screen (not hidden or minimised) and no full-window cover is presented above it.
/// `appeared` and `disappeared` alternate, starting with `appeared`; each change is reported once the event loop
/// has finished the change that caused it, so a screen made and shown in one go appears once, after its
/// bindings are complete. A screen destroyed while shown disappears first.
class ScreenAppearanceAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit ScreenAppearanceAttached(QObject* attachee);

    bool shown() const { return shown_; }

Q_SIGNALS:
    void shownChanged();
    void appeared();
    void disappeared();

private Q_SLOTS:
    void leaveOnDestruction();

private:
    void scheduleUpdate();
    static void flush();
    void followWindow();
    bool computeShown() const;
    void setShown(bool shown);

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QPointer<PresentationStack> stack_;
    QList<QMetaObject::Connection> windowConnections_;
    bool shown_ = false;
    bool updatePending_ = false;
};

/// Carrier of the attached property (QML name `ScreenAppearance`); not creatable.
class ScreenAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScreenAppearance is read as an attached property.")
    QML_ATTACHED(vexlo::ui::ScreenAppearanceAttached)

public:
    static ScreenAppearanceAttached* qmlAttachedProperties(QObject* object)
    {
        return new ScreenAppearanceAttached(object);
    }
};

} // namespace vexlo::ui
