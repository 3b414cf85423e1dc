#pragma once
// The self-test's hand on the app's window: it finds what shows by name, taps and types as a person does, and
// waits for what that brings up.
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace vexlo {

class QmlWarningLog;

namespace ui {
class PresentationStack;
}

/// Taps and keys go through the window system's queue (QTest), as the platform's own do, so focus, shortcuts and
/// the presentation stack's input rules apply to them. Everything the hand finds is on show and takes input (the
/// frontmost layer); a control below the visible part of a scroll view is scrolled to first.
///
/// A road is a walk from the tabs to one presentation and back. A step that fails records a problem (with the
/// road's name) and ends the road: its later steps do nothing, and `endRoad` closes what it left open.
class SelfTestHand
{
public:
    SelfTestHand(QQuickWindow& window, QmlWarningLog& warnings);

    /// The name the problems of the next steps carry. A road starts from the tabs with nothing presented: a
    /// presentation that is up already (one that came while no road was walked) is a problem, and the window is
    /// stuck.
    void beginRoad(const QString& name);
    /// Closes every presentation the road left up (Escape, as a person would), then adds a problem for each QML
    /// warning that came during the road and for a presentation that would not close.
    void endRoad();
    bool roadFailed() const { return failed_; }
    /// A road left a presentation up that Escape does not close: the window takes no more taps where the roads
    /// go, so the walk ends there.
    bool stuck() const { return stuck_; }
    QStringList problems() const { return problems_; }
    /// A problem outside any road.
    void addProblem(const QString& problem) { problems_.append(problem); }

    /// Names may offer alternatives, "cornerShareButton|stackedShareButton" (the first on show counts), or end in
    /// "*" for any name that starts so ("menuEntry_*").
    ///
    /// Waits for the control named `name` to be on show and take input, scrolls it into view and taps its centre.
    bool tap(const QString& name);
    /// Presses and releases a key in the window.
    bool key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Types `text` (plain ASCII) key by key into what has the keyboard focus.
    bool type(const QString& text);
    /// Waits until the item named `name` shows in the presentation on top: inside the window, not empty, and the
    /// presentation's content item made and sized.
    bool presented(const QString& name);
    /// Waits until the item named `name` is on show and takes input, presented or not.
    bool shows(const QString& name);
    /// Waits until nothing named `name` is on show.
    bool gone(const QString& name, int timeoutMs = 4000);
    /// A check of the road's own; false records `problem`.
    bool check(bool holds, const QString& problem);
    /// Lets the window run until `done` holds, at most `timeoutMs`; no problem when it does not.
    bool settle(const std::function<bool()>& done, int timeoutMs = 1500) const { return waitFor(done, timeoutMs); }
    /// Lets the window run for `ms` (animations, queued work); 0 runs what is queued now.
    void pause(int ms);

    /// How many presentations are up.
    int depth() const;
    /// The first object named `name` in the window, shown or not; null when there is none.
    QObject* object(const QString& name) const;
    /// Every object named `name` in the window (a view made twice has two).
    QList<QObject*> objects(const QString& name) const;
    /// The item named `name` on show in the frontmost layer, or null.
    QQuickItem* frontmost(const QString& name) const;

private:
    bool fail(const QString& problem);
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 4000) const;
    /// Scrolls every scroll view around `item` until the item is inside it.
    void reveal(QQuickItem* item) const;
    /// Lets the rows and layouts around `item` place what they have just shown, as the next frame would.
    static void placeByItsPositioners(QQuickItem* item);
    /// Why the presentation holding `item` does not count as shown; "" when it does.
    QString presentationProblem(const QQuickItem* item) const;
    /// The presentation on top, for a problem's text.
    QString describeTop() const;

    QQuickWindow& window_;
    QmlWarningLog& warnings_;
    QPointer<ui::PresentationStack> stack_;
    QString road_;
    bool failed_ = false;
    bool stuck_ = false;
    int depthAtStart_ = 0;
    QStringList problems_;
};

} // namespace vexlo
