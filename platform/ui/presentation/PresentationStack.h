#pragma once
// One window's presentations (sheets, covers, popovers, alerts and permission questions) in the order they were
// presented, and what that order means for the screens beneath: which one takes input, which are covered.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace vexlo::ui {

class PresentationAttached;

/// Every presentation is a Qt Quick Controls `Popup`: while open, its item is a child of the window's overlay,
/// in the order the popups opened, and Qt paints and feeds them in that order. So the last one presented is on
/// top, and a question asked from inside a sheet opens above it. The stack reads that order; it adds only what
/// Qt does not know: which presentations cover the window (`Presentation.covers`), so the screens under them
/// disappear, and that only the top one takes input: the layers under it are switched off while it is up, and
/// the window's own content binds its `enabled` to `Presentation.frontmost`. Keys go to the top one, and back
/// to where they were when the last one goes.
class PresentationStack : public QObject
{
    Q_OBJECT

public:
    /// The window's stack, made with the window's first presentation reader and kept as the window's child.
    static PresentationStack* forWindow(QQuickWindow* window);

    /// The presented popups, bottom first (an exit animation still counts as presented).
    QList<QObject*> presentations() const;
    int depth() const { return static_cast<int>(layers_.size()); }
    /// The layer that holds `item`: the index of its presentation, or -1 for the window's own content.
    int layerOf(const QQuickItem* item) const;
    /// True when a presentation above `item`'s layer covers the whole window.
    bool isCovered(const QQuickItem* item) const;
    /// True when `item`'s layer takes input: nothing is presented above it, or only presentations that leave
    /// the screen beneath them in use (`Presentation.backgroundInteraction`).
    bool isFrontmost(const QQuickItem* item) const;

Q_SIGNALS:
    /// A presentation came or went.
    void changed();

private:
    explicit PresentationStack(QQuickWindow* window);
    void findOverlay();
    void sync();
    /// Which layers take input follows the stack; the callers say the stack changed.
    void updateInput();
    void inputRulesChanged();
    const PresentationAttached* attachedTo(int layer) const;

    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> overlay_;
    /// The popups' items in the overlay, bottom first.
    QList<QPointer<QQuickItem>> layers_;
    /// Per layer, whether it takes input; the window's own content takes it while `contentTakesInput_`.
    QList<bool> takesInput_;
    bool contentTakesInput_ = true;
    /// Where the keys went before the first presentation came up.
    QPointer<QQuickItem> focusBeforePresenting_;
    QPointer<QQuickItem> focusedLayer_;
};

/// `Presentation` on a popup says whether it covers the window and whether the screen beneath stays in use; on
/// any item it tells whether the item's layer takes input (the window's content binds `enabled` to it: pointer
/// handlers under a presentation would otherwise see the touches meant for it).
class PresentationAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// A full-window cover: the screens under it disappear while it is up.
    Q_PROPERTY(bool covers READ covers WRITE setCovers NOTIFY coversChanged)
    /// The screen beneath stays in use while this is up (a panel beside its content, not a question).
    Q_PROPERTY(bool backgroundInteraction READ backgroundInteraction WRITE setBackgroundInteraction NOTIFY
                   backgroundInteractionChanged)
    /// No presentation is above the item's layer.
    Q_PROPERTY(bool frontmost READ frontmost NOTIFY frontmostChanged)
    /// How many presentations the window shows.
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    explicit PresentationAttached(QObject* attachee);

    bool covers() const { return covers_; }
    void setCovers(bool covers);
    bool backgroundInteraction() const { return backgroundInteraction_; }
    void setBackgroundInteraction(bool backgroundInteraction);
    bool frontmost() const { return frontmost_; }
    int depth() const { return depth_; }

Q_SIGNALS:
    void coversChanged();
    void backgroundInteractionChanged();
    void frontmostChanged();
    void depthChanged();

private:
    void attachToWindow();
    void update();

    QPointer<QQuickItem> item_;
    QPointer<PresentationStack> stack_;
    QMetaObject::Connection stackConnection_;
    bool covers_ = false;
    bool backgroundInteraction_ = false;
    bool frontmost_ = true;
    int depth_ = 0;
};

/// Carrier of the attached property (QML name `Presentation`); not creatable.
class Presentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presentation is read as an attached property.")
    QML_ATTACHED(vexlo::ui::PresentationAttached)

public:
    static PresentationAttached* qmlAttachedProperties(QObject* object) { return new PresentationAttached(object); }
};

} // namespace vexlo::ui
