#pragma once
// Popups stand in their window's overlay in the order of their z. Qt 6.4's own file dialog (used where the desktop
// offers none) is such a popup at z 0, so a dialog opened from a raised popup opened beneath it, out of reach.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// QML: `PopupOrder`.
class PopupOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PopupOrder* create(QQmlEngine*, QJSEngine*);

    /// Lifts a popup (best before it opens, so that its dimmer comes at its height), or the open dialog of a
    /// QtQuick.Dialogs FileDialog shown by Qt itself, above every other popup in its window. A dialog the desktop
    /// shows is a window of its own and is left alone.
    Q_INVOKABLE static void raise(QObject* popupOrDialog);
    /// True when Qt shows the FileDialog itself, which (unlike the desktop's dialogs) saves over an existing file
    /// without asking. Known once the dialog has been opened.
    Q_INVOKABLE static bool isQtFileDialog(QObject* fileDialog);

private:
    PopupOrder() = default;
};

} // namespace vexlo::ui
