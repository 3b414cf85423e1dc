// The in-app browser: the desktop has no embedded one, so the page opens in the desktop's browser as the view
// appears, and the view shows where it went with a way to open it again. Only web addresses are opened.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Rectangle {
    id: root

    required property url url
    readonly property bool browsable: PresentationHelpers.isBrowsableUrl(url)

    color: Colors.systemBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.browsable ? "safari" : "exclamationmark.triangle"
            size: 44
            color: root.browsable ? Colors.blue : Colors.orange
        }
        StyledText {
            objectName: "browserTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: Typography.Headline
            //: Shown in place of the in-app browser after the page opened in the desktop's browser
            text: root.browsable ? qsTr("Opened in your browser")
                                 //: Shown when a link is not a web address
                                 : qsTr("This link can't be opened")
        }
        StyledText {
            objectName: "browserAddress"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            textStyle: Typography.Footnote
            color: Colors.secondary
            text: String(root.url)
        }
        PrimaryButton {
            objectName: "openAgain"
            visible: root.browsable
            width: parent.width
            //: Opens the page in the desktop's browser again
            text: qsTr("Open Again")
            onClicked: PresentationHelpers.openInBrowser(root.url)
        }
    }

    Component.onCompleted: {
        if (browsable)
            PresentationHelpers.openInBrowser(url)
    }
}
