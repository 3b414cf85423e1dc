// The Activity screen's header before system version 26: the filter's name and the round filter button, over a
// strip that blurs the list scrolling under it.
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: header

    required property ActivityModel screen
    /// What the strip blurs: the list under it.
    property Item blurSource: null
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    height: row.y + row.height + 8

    Item {
        objectName: "activityHeaderBlur"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        // As tall as the header and a little more: the list at rest below it stays sharp.
        height: header.height + 12

        ShaderEffect {
            anchors.fill: parent
            visible: header.shadersWork && header.blurSource !== null
            readonly property Item source: ShaderEffectSource {
                sourceItem: header.blurSource
                sourceRect: Qt.rect(0, 0, header.width, header.height + 12)
                live: true
                smooth: true
            }
            property size viewSize: Qt.size(width, height)
            property real maxRadius: 20
            fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/variableblur.frag.qsb"
        }
        Rectangle {
            // Without shaders the strip fades the content out instead of blurring it.
            anchors.fill: parent
            visible: !header.shadersWork || header.blurSource === null
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.96) }
                GradientStop { position: 0.55; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.8) }
                GradientStop { position: 1; color: Colors.withOpacity(Colors.screenBackgroundColor, 0) }
            }
        }
    }

    Item {
        id: row
        x: 16
        y: 16
        width: parent.width - 32
        height: 44

        StyledText {
            objectName: "activityHeaderTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - filterButton.width - 12
            elide: Text.ElideRight
            text: header.screen.filterDisplayName
            textStyle: Typography.Title2
            weight: Font.Bold
            Accessible.role: Accessible.Heading
        }

        Rectangle {
            id: filterButton
            objectName: "headerFilterButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: icon.width + 20
            height: width
            radius: width / 2
            color: header.screen.isFilterActive ? Colors.label : Colors.cardBackground
            Accessible.role: Accessible.Button
            Accessible.name: header.screen.filterButtonLabel
            Accessible.onPressAction: filterMenu.open()

            Symbol {
                id: icon
                anchors.centerIn: parent
                name: "line.3.horizontal.decrease"
                size: 17
                weight: Font.Medium
                color: header.screen.isFilterActive ? (Appearance.isDark ? "black" : "white") : Colors.label
            }
            TapHandler {
                onTapped: { Haptics.selection(); filterMenu.open() }
            }

            ActivityFilterMenus {
                id: filterMenu
                anchorItem: filterButton
                screen: header.screen
            }
        }
    }
}
