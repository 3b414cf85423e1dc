// The share symbol at the end of the dashboard's control row: asks the home tab to present the share preview
// with the period's figures.
import QtQuick
import Vexlo.UI
import Vexlo.Home

PlainButton {
    id: root

    required property HomeModel screen
    /// The figures to share (a HomeShareFigures).
    property var share

    implicitWidth: 28
    implicitHeight: 44

    Accessible.name: HomeTilePresenter.shareAccessibleName
    onTriggered: root.screen.requestShare(root.share)

    Symbol {
        objectName: "shareSymbol"
        anchors.centerIn: parent
        name: "square.and.arrow.up"
        size: 17
        color: Colors.secondaryLabel
    }
}
