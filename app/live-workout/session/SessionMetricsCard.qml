// The card of live numbers: in the regular layout a header with the workout's symbol, title, weather and start
// time; the grid of tiles; in the regular layout the controls below it. The shared card style, radius 24.
pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.LiveWorkout

Item {
    id: root

    required property SessionPresenter presenter
    required property WorkoutTitlePresenter titlePresenter
    readonly property bool regular: root.presenter.regular
    readonly property color activityColor: root.presenter.activityColor(Appearance.isDark)

    implicitHeight: content.implicitHeight + 48

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 24
    }

    Column {
        id: content
        x: 24
        y: 24
        width: root.width - 48
        spacing: 24

        // The header of the regular layout.
        Row {
            objectName: "sessionHeader"
            visible: root.regular && root.titlePresenter.hasTitle
            width: parent.width
            spacing: 12

            Item {
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    opacity: 0.3
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.lighter(root.activityColor, 1.2) }
                        GradientStop { position: 1; color: root.activityColor }
                    }
                }
                Symbol {
                    objectName: "sessionHeaderSymbol"
                    anchors.centerIn: parent
                    name: root.titlePresenter.symbolName.length > 0 ? root.titlePresenter.symbolName : "figure.walk"
                    size: Typography.font(Typography.Title2).pixelSize
                    color: root.activityColor
                }
            }
            Column {
                width: parent.width - 56
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Row {
                    spacing: 8
                    StyledText {
                        objectName: "sessionHeaderTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.titlePresenter.title
                        textFormat: Text.PlainText
                        textStyle: Typography.Headline
                        weight: Font.Bold
                        color: Colors.primary
                        Accessible.role: Accessible.Heading
                    }
                    WorkoutWeatherRowView {
                        anchors.verticalCenter: parent.verticalCenter
                        row: root.titlePresenter.weather
                    }
                }
                StyledText {
                    objectName: "sessionStartLine"
                    width: parent.width
                    text: root.presenter.startLine
                    textFormat: Text.PlainText
                    textStyle: Typography.Caption
                    color: Colors.secondary
                    elide: Text.ElideRight
                }
            }
        }

        Grid {
            id: grid
            objectName: "sessionGrid"
            width: parent.width
            columns: root.presenter.columns
            columnSpacing: 24
            rowSpacing: 24
            readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / Math.max(1, columns)

            Repeater {
                model: root.presenter.tiles
                delegate: DelegateChooser {
                    role: "key"
                    DelegateChoice {
                        roleValue: "duration"
                        SessionDurationTile {
                            objectName: "tile_duration"
                            width: grid.cellWidth
                            presenter: root.presenter
                        }
                    }
                    DelegateChoice {
                        StatCard {
                            required property string key
                            required property string tileTitle
                            required property string tileValue
                            required property string tileUnit
                            required property string tileSymbol
                            required property string tileColor
                            objectName: "tile_" + key
                            width: grid.cellWidth
                            title: tileTitle
                            value: tileValue
                            unit: tileUnit
                            icon: tileSymbol
                            color: Colors.named(tileColor)
                        }
                    }
                }
            }
        }

        // The controls of the regular layout.
        Item {
            objectName: "sessionControlsRow"
            visible: root.regular
            width: parent.width
            height: 52

            Row {
                visible: root.presenter.showsControls
                anchors.fill: parent
                spacing: 12
                readonly property real half: (width - spacing) / 2
                SessionEndButton {
                    objectName: "regularEndButton"
                    presenter: root.presenter
                    width: parent.half
                    height: parent.height
                }
                SessionPauseButton {
                    objectName: "regularPauseButton"
                    presenter: root.presenter
                    width: root.presenter.showsEndButton ? parent.half : parent.width
                    height: parent.height
                    Behavior on width {
                        NumberAnimation {
                            duration: Motion.springDuration(0.5, 0.85)
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: Motion.springCurve(0.5, 0.85)
                        }
                    }
                }
            }
            SessionLiveLabel {
                visible: !root.presenter.showsControls
                anchors.centerIn: parent
                presenter: root.presenter
            }
        }
    }
}
