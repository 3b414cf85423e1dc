#pragma once
// Walking a view with Tab as a keyboard user does: which controls take the focus, in which order, and whether each
// shows its ring and is scrolled into view when it has it.
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <functional>

namespace vexlo::test {

class QmlHarness;

/// One control that took the active focus during a walk, as it was at that moment.
struct FocusStop
{
    QPointer<QQuickItem> item;
    QString name;   ///< its objectName ("" when it has none: a fault a walk's caller can report)
    bool ringShown; ///< it showed its own focus ring ("focusRing" child, visible)
    bool inView;    ///< it lay inside the window and the visible part of every Flickable around it
};

struct FocusWalkOptions
{
    int maxSteps = 80;      ///< Tabs to press at most
    bool backwards = false; ///< Shift+Tab instead of Tab
    int settleMs = 60;      ///< animation time after each key (scrolling into view animates)
    /// Ends the walk early when it holds for the newest stop (e.g. the walk has left the screen under test).
    std::function<bool(const FocusStop&)> stopWhen;
};

/// Presses Tab from wherever the focus is until the focus comes back to the first control it reached (a full
/// round), `stopWhen` holds, or `maxSteps` keys; returns each control reached, in order, without the repeat.
/// A key that moves no focus ends the walk as well.
QList<FocusStop> walkFocus(QmlHarness& harness, const FocusWalkOptions& options = {});

/// The names of the stops, for messages and order checks.
QStringList stopNames(const QList<FocusStop>& stops);

/// True when every name of `expected` was reached, in that order (others may come between).
bool reachedInOrder(const QList<FocusStop>& stops, const QStringList& expected);

/// True when `item` lies inside the window and inside the visible part of every Flickable it is in. An item
/// taller or wider than a viewport counts as in view when it covers the viewport's whole length that way.
bool isInView(const QQuickItem* item);

} // namespace vexlo::test
