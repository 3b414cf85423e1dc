#pragma once
// The window a shield lies over, as the shield needs it: where its frame is, whether it is shown, when the keyboard
// reaches it, and the requests that close or minimise it.
#include <QObject>
#include <QRect>

namespace vexlo::screentime {

class CoveredWindow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CoveredWindow() override;

    /// The window's id on the display (0 for none).
    virtual quint32 window() const = 0;
    /// The frame on the screen, title bar and borders included.
    virtual QRect geometry() const = 0;
    /// Mapped and not minimised (a window on another desktop is not shown).
    virtual bool isShown() const = 0;
    /// Whether it has the keyboard or is the window manager's active window.
    virtual bool hasFocus() const = 0;
    /// Asks it to close, as the window manager's close button does.
    virtual void requestClose() = 0;
    virtual void minimize() = 0;
    /// Gives the keyboard to `other` and asks the window manager to make it the active window.
    virtual void focus(quint32 other) = 0;
    /// Whether `other` (the shield's own window) is on the screen now.
    virtual bool isViewable(quint32 other) const = 0;

Q_SIGNALS:
    void geometryChanged();
    void shownChanged();
    /// It took the keyboard, or the window manager made it the active window.
    void focused();
    /// It was destroyed, or the display went away.
    void gone();
};

} // namespace vexlo::screentime
