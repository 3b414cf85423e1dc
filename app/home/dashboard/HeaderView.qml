// The home header: the current weather or the welcome message, and the period menu, a pill that picks the
// calendar view mode (Day, Week, Month) and keeps one width whichever mode it shows.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    required property string welcomeMessage

    implicitHeight: Math.max(leading.height, pill.height)

    HeaderPresenter {
        id: header
        settings: root.settings
        welcomeMessage: root.welcomeMessage
    }

    // Weather or welcome message, bottom-aligned with the pill.
    Item {
        id: leading
        objectName: "headerLeading"
        anchors.left: parent.left
        anchors.right: pill.left
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        height: header.showsWeather ? weatherRow.height + 4 + 10 : welcome.height + 4
        Accessible.role: Accessible.StaticText
        Accessible.name: header.leadingText

        Row {
            id: weatherRow
            objectName: "headerWeather"
            visible: header.showsWeather
            x: 8
            y: 0
            width: parent.width - 16
            spacing: 8

            StyledText {
                objectName: "headerConditionName"
                anchors.baseline: temperature.baseline
                text: header.conditionName
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
            WeatherIconView {
                anchors.baseline: temperature.baseline
                condition: header.conditionRaw
                font: Typography.scaledFont(Typography.Title2, Typography.scale, -1, Typography.Default, false)
            }
            StyledText {
                id: temperature
                objectName: "headerTemperature"
                text: header.temperatureText
                textStyle: Typography.Title2
                design: Typography.Rounded
                color: Colors.tertiaryLabel
            }
        }
        WeatherAttributionView {
            visible: header.showsWeather
            x: 8
            anchors.top: weatherRow.bottom
            anchors.topMargin: 0
        }

        StyledText {
            id: welcome
            objectName: "headerWelcome"
            visible: !header.showsWeather
            x: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            width: parent.width - 16
            text: header.welcomeMessage
            textStyle: Typography.Title2
            weight: Font.Bold
            design: Typography.Rounded
            color: Colors.secondaryLabel
            elide: Text.ElideRight
        }
    }

    // The period menu; Space or Return opens it from the keyboard, whose arrows then move through its modes.
    PlainButton {
        id: pill
        objectName: "periodMenu"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: widest.implicitWidth + 24
        height: shown.implicitHeight + 16
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: header.periodMenuAccessibleName
        onTriggered: root.openMenu()

        GlassSurface {
            anchors.fill: parent
            cornerRadius: height / 2
            interactive: true
            pressed: pill.pressed
        }
        // The widest label, hidden, fixes the pill's width.
        StyledText {
            id: widest
            anchors.centerIn: parent
            opacity: 0
            text: header.widestPeriodTitle
            textStyle: Typography.Body
            weight: Font.Medium
            design: Typography.Rounded
        }
        StyledText {
            id: shown
            objectName: "periodMenuTitle"
            anchors.centerIn: parent
            text: header.periodTitle
            textStyle: Typography.Body
            weight: Font.Medium
            design: Typography.Rounded
        }

        // qmllint disable unqualified
        PopupLoader {
            id: menu
            sourceComponent: ModePopover {
                objectName: "periodMenuPopover"
                anchorItem: pill

                // Made while the menu is open, from this view's ids.
                content: CalendarModePickerList {
                    objectName: "periodPicker"
                    selection: header.calendarViewMode
                    onChosen: mode => {
                        header.choosePeriod(mode)
                        menu.close()
                    }
                }
            }
        }
        // qmllint enable unqualified
    }

    function openMenu() {
        Haptics.selection()
        menu.shown ? menu.close() : menu.open()
    }
}
