// The widget's own rounded surface on the board, under its content.
import QtQuick
import Vexlo.UI

Rectangle {
    radius: 22
    color: Colors.secondarySystemGroupedBackground
    border.width: Appearance.isDark ? 0 : 0.5
    border.color: Colors.separator
}
