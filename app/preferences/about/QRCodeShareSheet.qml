// The share sheet: a QR code of the app's store page with the chosen app icon in its centre, dark on light in
// both appearances so that any reader takes it, and buttons that copy the code's image or the link, each
// confirmed by a toast.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Rectangle {
    id: sheet

    required property PreferencesServices services
    required property string appURL
    /// The name of the app icon in use.
    property string selectedAppIcon
    /// Raised by each copy; each rise shows a toast.
    property int showImageCopyIndicator: 0
    property int showLinkCopyIndicator: 0

    signal dismiss()

    objectName: "qrCodeShareSheet"
    // The sheet's own ground, rounded as its outline is: no square corner shows behind it.
    color: Colors.systemBackground
    radius: 32
    focus: true
    Keys.onEscapePressed: sheet.dismiss()

    function copyImage() {
        if (!code.hasCode)
            return
        sheet.services.copyImage(code.image())
        sheet.showImageCopyIndicator += 1
        //: Toast after the QR code image was copied
        sheet.services.showToast(qsTr("Image copied"), "checkmark.circle.fill")
    }
    function copyLink() {
        sheet.services.copyText(sheet.appURL)
        sheet.showLinkCopyIndicator += 1
        //: Toast after the app link was copied
        sheet.services.showToast(qsTr("Link copied"), "checkmark.circle.fill")
    }

    component CopyButton: Item {
        id: button
        property string title
        signal activated()
        width: parent ? (parent.width - 12) / 2 : 0
        height: 50
        Accessible.role: Accessible.Button
        Accessible.name: title
        Accessible.onPressAction: button.activated()
        activeFocusOnTab: true
        Keys.onReturnPressed: button.activated()
        Keys.onEnterPressed: button.activated()
        Keys.onSpacePressed: button.activated()
        FocusRing {
            cornerRadius: 20
        }
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 20
            color: Qt.rgba(0, 0, 0, 0.1)
            radius: 10
            offsetY: 5
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: press.pressed ? Colors.withOpacity(Colors.cardBackground, 0.7) : Colors.cardBackground
            border.width: 0.5
            border.color: Colors.withOpacity(Colors.secondaryLabel, 0.5)
        }
        StyledText {
            anchors.centerIn: parent
            text: button.title
            textStyle: Typography.Body
            design: Typography.Rounded
        }
        TapHandler {
            id: press
            onTapped: button.activated()
        }
    }

    // A window has no swipe to close a sheet: the close chrome stands in for it.
    SheetCloseChrome {
        id: chrome
        anchors.fill: parent
        onDismiss: sheet.dismiss()
    }

    // The close button sits in the top corner, beside the centred title: the column starts 32 down, so the code
    // and its buttons fit the sheet's 500 points.
    Column {
        y: 32
        x: 16
        width: parent.width - 32
        spacing: 24

        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            //: Title of the app's QR code share sheet
            text: qsTr("Scan to download Vexlo")
            textStyle: Typography.Headline
            design: Typography.Rounded
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(300, parent.width)
            height: width
            SoftShadow {
                anchors.fill: parent
                cornerRadius: 24
                color: Qt.rgba(0, 0, 0, 0.1)
                radius: 8
                offsetY: 4
            }
            Rectangle {
                id: box
                anchors.fill: parent
                radius: 24
                color: "white"
                clip: true
                QrShareCodeItem {
                    id: code
                    objectName: "qrCode"
                    anchors.fill: parent
                    cornerRadius: box.radius
                    text: sheet.appURL
                    iconName: sheet.selectedAppIcon
                    Accessible.role: Accessible.Graphic
                    //: Accessibility label of the app's QR code
                    Accessible.name: qsTr("QR code of the Vexlo download page")
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: !code.ready
                    visible: running
                }
            }
        }
        Row {
            id: buttons
            width: parent.width
            spacing: 12
            CopyButton {
                objectName: "copyQrCodeButton"
                //: Button that copies the QR code image
                title: qsTr("Copy QR Code")
                onActivated: sheet.copyImage()
            }
            CopyButton {
                objectName: "copyLinkButton"
                //: Button that copies the app link
                title: qsTr("Copy Link")
                onActivated: sheet.copyLink()
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 32
        color: "transparent"
        border.width: 0.5
        border.color: Colors.withOpacity(Colors.secondaryLabel, 0.5)
    }
}
