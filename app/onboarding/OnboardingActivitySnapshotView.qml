// "Look what you've already done": the last seven days' steps, energy, distance and workouts from the health
// store, or an encouraging empty state when there are none yet.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding
import Vexlo.Presentation

OnboardingPage {
    id: page
    objectName: "onboardingActivitySnapshot"

    required property OnboardingServices services
    required property QtObject settings
    readonly property alias model: model
    readonly property bool showsTotals: model.isLoading || model.hasData

    signal advance

    ActivitySnapshotModel {
        id: model
        services: page.services
        settings: page.settings
    }
    onViewed: model.appeared()

    Column {
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 24

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "checkmark.seal.fill"
            size: 52
            color: Colors.systemGreen
            secondaryColor: Colors.withOpacity(Colors.systemGreen, 0.2)
        }
        OnboardingHeader {
            x: 16
            width: parent.width - 32
            spacing: 10
            title: page.showsTotals
                   //: Activity snapshot title
                   ? qsTr("Look what you've already done")
                   //: Activity snapshot empty-state title
                   : qsTr("You're all set")
            subtitle: page.showsTotals
                      //: Activity snapshot subtitle
                      ? qsTr("Your health store is connected. Here's your last 7 days.")
                      //: Activity snapshot empty-state subtitle
                      : qsTr("Your health store is connected. Your stats will appear here as you move.")
        }
        Item {
            width: parent.width
            height: 220
            visible: model.isLoading
            BusyIndicator {
                anchors.centerIn: parent
                width: 36
                height: 36
                color: Colors.systemOrange
            }
        }
        Grid {
            id: tiles
            objectName: "snapshotTiles"
            x: 24
            width: parent.width - 48
            columns: 2
            spacing: 12
            visible: !model.isLoading && model.hasData
            opacity: visible ? 1 : 0
            scale: visible ? 1 : 0.96
            Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } }
            Behavior on scale { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } }

            Repeater {
                model: [
                    //: Activity snapshot steps label
                    { emoji: "👟", value: page.model.stepsText, label: qsTr("steps"), name: "steps" },
                    //: Activity snapshot calories label
                    { emoji: "🔥", value: page.model.kcalText, label: qsTr("kcal"), name: "kcal" },
                    { emoji: "🧭", value: page.model.distanceText, label: page.model.distanceUnit, name: "distance" },
                    //: Activity snapshot workouts label
                    { emoji: "🏃", value: page.model.workoutsText, label: qsTr("workouts"), name: "workouts" }
                ]
                Item {
                    id: tile
                    required property var modelData
                    objectName: "tile_" + modelData.name
                    width: (tiles.width - 12) / 2
                    height: tileColumn.implicitHeight + 40
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.value + " " + modelData.label

                    AdaptiveGlassSurface {
                        anchors.fill: parent
                        cornerRadius: 16
                        Item {}
                    }
                    Column {
                        id: tileColumn
                        anchors.centerIn: parent
                        width: parent.width - 16
                        spacing: 6
                        StyledText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            fixedSize: 30
                            text: tile.modelData.emoji
                        }
                        StyledText {
                            objectName: "tileValue"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            textStyle: Typography.Title
                            weight: Font.Bold
                            design: Typography.Rounded
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 16
                            elide: Text.ElideRight
                            text: tile.modelData.value
                        }
                        StyledText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            textStyle: Typography.Subheadline
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                            text: tile.modelData.label
                        }
                    }
                }
            }
        }
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        //: Activity snapshot continue button
        text: qsTr("Continue")
        onClicked: page.leave(() => page.advance())
    }

    Component.onDestruction: stopBackdrop()
}
