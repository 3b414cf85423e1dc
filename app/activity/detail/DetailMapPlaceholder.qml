// Over the map while the route loads (a spinner) or when no route was found (a crossed-out location with a Retry
// button that asks for the route again, for a workout that can have one).
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    property bool isLoadingRoute: true
    /// False for a workout that never has a route: no Retry that cannot find one.
    property bool canRetry: true
    signal retryRequested

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(root.width, 300)
        spacing: 8

        BusyIndicator {
            objectName: "mapLoadingIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.isLoadingRoute
            running: visible
            implicitWidth: 32
            implicitHeight: 32
            // The spinner's dots in the secondary style, so they read in dark appearance too.
            palette.dark: Colors.secondary
        }
        Symbol {
            objectName: "noMapDataSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.isLoadingRoute
            name: "location.slash.fill"
            size: Typography.font(Typography.Title2).pixelSize
            color: Colors.secondary
        }
        StyledText {
            objectName: "mapPlaceholderMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: Typography.Subheadline
            color: Colors.secondary
            text: root.isLoadingRoute
                  //: Loading map message
                  ? qsTr("Loading map…")
                  //: No map data message
                  : qsTr("We couldn't find map data for this workout.")
        }
        AbstractButton {
            id: retry
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.isLoadingRoute && root.canRetry
            //: Retry button
            text: qsTr("Retry")
            leftPadding: 16
            rightPadding: 16
            topPadding: 11
            bottomPadding: 11
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: root.retryRequested()

            contentItem: StyledText {
                text: retry.text
                textStyle: Typography.Body
                color: Colors.appAccent
                opacity: retry.pressed ? 0.4 : 1
            }
        }
    }
}
