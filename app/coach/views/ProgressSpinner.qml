// The platform's small indeterminate progress indicator.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI

BusyIndicator {
    implicitWidth: 20
    implicitHeight: 20
    running: visible
    palette.dark: Colors.secondaryLabel
}
