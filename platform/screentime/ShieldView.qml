// The shield screen as the screen-time shield service draws it: a full-screen veil over the blocked app,
// the icon, title and subtitle centred, and a wide rounded primary button near the bottom. Over a small window the
// margins shrink and the icon gives way first; over a wide one the content keeps a readable width. The keyboard
// reaches the buttons: Return, Enter or Space press the focused one (the primary at first), Tab moves between them.
import QtQuick
import Vexlo.UI
import Vexlo.ScreenTime

Item {
    id: shield

    required property ShieldScreen screen

    // The content's width, at most what reads well on a phone held sideways.
    readonly property real contentWidth: Math.min(width - 48, 480)
    readonly property real bottomMargin: Math.max(12, Math.min(48, height * 0.06))
    // The icon shows where the texts and the buttons leave room for it.
    readonly property real textHeight: (screen.hasTitle ? title.implicitHeight : 0)
                                       + (screen.hasSubtitle ? subtitle.implicitHeight : 0)
                                       + (screen.hasTitle && screen.hasSubtitle ? 10 : 0)
    readonly property bool iconFits: screen.hasIcon
                                     && buttons.y - 24 >= textHeight + screen.iconSize.height + 24 + 24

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
        y: Math.max(shield.iconFits ? 24 : 12, (buttons.y - height) * 0.45)
        width: shield.contentWidth - 16
        spacing: 0

        ShieldIconItem {
            objectName: "shieldIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: shield.iconFits
            width: shield.screen.iconSize.width
            height: shield.screen.iconSize.height
            screen: shield.screen
            Accessible.ignored: true
        }

        Item {
            width: 1
            height: shield.iconFits ? 24 : 0
        }

        Text {
            id: title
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
            id: subtitle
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
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: shield.contentWidth
        // Clear of the home indicator.
        anchors.bottomMargin: shield.bottomMargin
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
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: shield.screen.pressPrimaryButton()
            Keys.onReturnPressed: shield.screen.pressPrimaryButton()
            Keys.onEnterPressed: shield.screen.pressPrimaryButton()
            Keys.onSpacePressed: shield.screen.pressPrimaryButton()

            FocusRing {
                objectName: "shieldPrimaryFocusRing"
                target: primaryButton
                shown: primaryButton.activeFocus && secondaryButton.visible
            }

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
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: shield.screen.pressSecondaryButton()
            Keys.onReturnPressed: shield.screen.pressSecondaryButton()
            Keys.onEnterPressed: shield.screen.pressSecondaryButton()
            Keys.onSpacePressed: shield.screen.pressSecondaryButton()

            FocusRing {
                objectName: "shieldSecondaryFocusRing"
                target: secondaryButton
                shown: secondaryButton.activeFocus
            }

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
