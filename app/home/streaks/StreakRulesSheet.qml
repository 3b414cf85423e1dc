// How streaks work: five fixed questions and answers under a title bar whose Done button closes the sheet.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Rectangle {
    id: root

    signal dismiss()

    color: Colors.systemBackground
    radius: 12

    StreakRulesContent {
        id: content
    }

    SoftTopScrollEdge {
        anchors.fill: parent
        anchors.topMargin: bar.height
        edgeColor: root.color

        Flickable {
            id: scroller
            objectName: "rulesScroller"
            anchors.fill: parent
            contentHeight: entries.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: entries
                width: scroller.width
                padding: 20
                spacing: 20

                Repeater {
                    model: content.entries
                    delegate: Column {
                        required property streakRuleEntry modelData
                        width: entries.width - 40
                        spacing: 8
                        StyledText {
                            objectName: "rulesQuestion"
                            width: parent.width
                            text: parent.modelData.question
                            textStyle: Typography.Headline
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.Heading
                        }
                        StyledText {
                            objectName: "rulesAnswer"
                            width: parent.width
                            text: parent.modelData.answer
                            textStyle: Typography.Subheadline
                            color: Colors.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
        }
    }

    Item {
        id: bar
        objectName: "rulesBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56

        // Pulling the sheet down by its bar closes it, as a swipe down closes a sheet.
        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && translation.y > 80) root.dismiss()
        }

        StyledText {
            objectName: "rulesTitle"
            anchors.centerIn: parent
            // Centred, clear of the Done button on both sides.
            width: Math.min(implicitWidth, parent.width - 2 * (done.width + 16))
            elide: Text.ElideRight
            text: content.title
            textStyle: Typography.Headline
            Accessible.role: Accessible.Heading
        }
        Item {
            id: done
            objectName: "rulesDone"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: doneLabel.implicitWidth + 24
            height: 44
            Accessible.role: Accessible.Button
            Accessible.name: doneLabel.text
            Accessible.onPressAction: root.dismiss()

            GlassSurface {
                anchors.fill: parent
                visible: Platform.hasGlass
                interactive: true
                pressed: doneTap.pressed
                cornerRadius: height / 2
            }
            StyledText {
                id: doneLabel
                anchors.centerIn: parent
                text: content.doneText
                textStyle: Typography.Body
                weight: Font.DemiBold
                color: Platform.hasGlass ? Colors.label : Colors.appAccent
            }
            TapHandler {
                id: doneTap
                onTapped: root.dismiss()
            }
        }
    }
}
