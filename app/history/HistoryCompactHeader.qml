// The history screen's own header before system version 26: the toggle to the other mode, then the year chips
// (calendar, two years or more) or the months by year (list), over a strip that blurs the content scrolling
// under it. A sheet on this desktop cannot be swiped away, so the header also holds the close button.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.History

Item {
    id: header

    required property HistoryModel screen
    /// What the strip blurs: the scroll view under it.
    property Item blurSource: null
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    signal closeRequested()

    height: row.y + row.height + 8

    Item {
        objectName: "historyHeaderBlur"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 120

        ShaderEffect {
            anchors.fill: parent
            visible: header.shadersWork && header.blurSource !== null
            readonly property Item source: ShaderEffectSource {
                sourceItem: header.blurSource
                sourceRect: Qt.rect(0, 0, header.width, 120)
                live: true
                smooth: true
            }
            property size viewSize: Qt.size(width, height)
            property real maxRadius: 20
            fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/variableblur.frag.qsb"
        }
        Rectangle {
            // The backdrop of the header's row: the content fades out under it (over the blur where shaders run),
            // so no month title or weekday letter shows through the chips.
            objectName: "historyHeaderBackdrop"
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.96) }
                GradientStop { position: 0.55; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.8) }
                GradientStop { position: 1; color: Colors.withOpacity(Colors.screenBackgroundColor, 0) }
            }
        }
    }

    Row {
        id: row
        y: 16
        x: 24
        width: parent.width - x
        height: 48
        spacing: 16

        // The symbol's 24 points in the row; taps count 10 points beyond it, where the ring runs too.
        Item {
            id: toggle
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24

            PlainButton {
                id: toggleButton
                objectName: "historyModeToggle"
                anchors.centerIn: parent
                width: 44
                height: 44
                focusCornerRadius: 22
                focusOutset: -6
                //: Accessibility label of the history header's button that switches between list and calendar
                Accessible.name: header.screen.isCalendarMode ? qsTr("Show list") : qsTr("Show calendar")
                onTriggered: {
                    Haptics.selection();
                    header.screen.toggleViewMode();
                }

                Symbol {
                    id: toggleSymbol
                    anchors.centerIn: parent
                    name: header.screen.modeToggleSymbol
                    size: 24
                    color: Colors.label
                    Behavior on name {
                        SequentialAnimation {
                            NumberAnimation { target: toggleSymbol; property: "opacity"; to: 0; duration: Motion.quickDuration / 2 }
                            PropertyAction {}
                            NumberAnimation { target: toggleSymbol; property: "opacity"; to: 1; duration: Motion.quickDuration / 2 }
                        }
                    }
                }
            }
        }

        Flickable {
            id: chips
            objectName: "historyChips"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - toggle.width - row.spacing - (closeButton.visible ? closeButton.width + 32 : 0)
            height: 48
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: chipRow.width + 16
            interactive: contentWidth > width

            Row {
                id: chipRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Repeater {
                    model: header.screen.showsYearChips ? header.screen.years : []
                    delegate: MonthSelectionButton {
                        required property yearChip modelData
                        objectName: "historyYearChip_" + modelData.year
                        text: modelData.text
                        isSelected: modelData.selected
                        onClicked: header.screen.chooseYear(modelData.year)
                    }
                }
                Repeater {
                    model: header.screen.showsMonthChips ? header.screen.yearGroups : []
                    delegate: Row {
                        id: group
                        required property yearChipGroup modelData
                        spacing: 12

                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: group.modelData.text
                            textStyle: Typography.Caption
                            weight: Font.DemiBold
                            color: Colors.secondaryLabel
                        }
                        Repeater {
                            model: group.modelData.months
                            delegate: MonthSelectionButton {
                                required property monthChip modelData
                                objectName: "historyMonthChip_" + modelData.key
                                text: modelData.chipText
                                isSelected: modelData.selected
                                onClicked: header.screen.chooseMonthKey(modelData.key)
                            }
                        }
                    }
                }
            }
        }
    }

    PlainButton {
        id: closeButton
        objectName: "historyHeaderCloseButton"
        visible: header.screen.showsCloseButton
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: row.verticalCenter
        width: 40
        height: 40
        //: The close button of the history screen
        Accessible.name: qsTr("Close")
        onTriggered: header.closeRequested()

        CloseButtonLabel {
            anchors.fill: parent
        }
    }
}
