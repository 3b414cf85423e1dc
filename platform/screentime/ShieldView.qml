// The shield screen as the screen-time shield service draws it: a full-screen veil over the blocked app,
// the icon, title and subtitle centred, and a wide rounded primary button near the bottom.
import QtQuick
import Vexlo.UI
import Vexlo.ScreenTime

Item {
    id: shield

    required property ShieldScreen screen

    Binding {
        target: shield.screen
        property: "dark"
        value: Appearance.isDark
    }

    Rectangle {
        objectName: "shieldBackdrop"
        anchors.fill: parent
        color: shield.screen.backdropColor
    }

    Column {
        id: message
        objectName: "shieldMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        // Centred in the space above the buttons, a little high, as the platform places it.
        y: Math.max(24, (buttons.y - height) * 0.45)
        width: parent.width - 64
        spacing: 0

        ShieldIconItem {
            objectName: "shieldIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: shield.screen.hasIcon
            width: shield.screen.iconSize.width
            height: shield.screen.iconSize.height
            screen: shield.screen
            Accessible.ignored: true
        }

        Item {
            width: 1
            height: shield.screen.hasIcon ? 24 : 0
        }

        Text {
            objectName: "shieldTitle"
            width: parent.width
            visible: shield.screen.hasTitle
            text: shield.screen.titleText
            color: shield.screen.titleColor
            font.pixelSize: 24
            font.weight: Font.Bold
            font.letterSpacing: -0.3
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item {
            width: 1
            height: shield.screen.hasTitle && shield.screen.hasSubtitle ? 10 : 0
        }

        Text {
            objectName: "shieldSubtitle"
            width: parent.width
            visible: shield.screen.hasSubtitle
            text: shield.screen.subtitleText
            color: shield.screen.subtitleColor
            font.pixelSize: 17
            lineHeight: 1.15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Column {
        id: buttons
        objectName: "shieldButtons"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        // Clear of the home indicator.
        anchors.bottomMargin: 48
        spacing: 8

        Rectangle {
            id: primaryButton
            objectName: "shieldPrimaryButton"
            readonly property string text: shield.screen.primaryButtonText
            width: parent.width
            height: 54
            radius: 16
            visible: shield.screen.hasPrimaryButton
            color: shield.screen.primaryButtonColor
            opacity: primaryTap.pressed ? 0.75 : 1
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: shield.screen.pressPrimaryButton()

            Text {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                text: primaryButton.text
                color: shield.screen.primaryButtonTextColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.ignored: true
            }

            TapHandler {
                id: primaryTap
                onTapped: shield.screen.pressPrimaryButton()
            }
        }

        Item {
            id: secondaryButton
            objectName: "shieldSecondaryButton"
            readonly property string text: shield.screen.secondaryButtonText
            width: parent.width
            height: 44
            visible: shield.screen.hasSecondaryButton
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: shield.screen.pressSecondaryButton()

            Text {
                anchors.fill: parent
                text: secondaryButton.text
                color: shield.screen.secondaryButtonTextColor
                font.pixelSize: 17
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                opacity: secondaryTap.pressed ? 0.6 : 1
                Accessible.ignored: true
            }

            TapHandler {
                id: secondaryTap
                onTapped: shield.screen.pressSecondaryButton()
            }
        }
    }
}
