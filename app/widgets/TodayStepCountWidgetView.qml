// Today's step count against the goal: the lock-screen gauge, rectangle and line, and the home-screen card with its
// progress outline.
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.StepWidgets

Item {
    id: root

    required property string family
    required property var entry

    readonly property bool circular: family === "accessoryCircular"
    readonly property bool rectangular: family === "accessoryRectangular"
    readonly property bool inline: family === "accessoryInline"
    readonly property bool home: !circular && !rectangular && !inline

    Accessible.role: Accessible.Graphic
    Accessible.name: entry.headerText + ", " + entry.stepsText

    // A view the renderer makes cannot load bound components in Qt 6.4, so the branches reach the root by its
    // id unqualified.
    // qmllint disable unqualified
    // Only the family's own branch is made: a widget is drawn once per entry, and the others would cost as much.
    Loader {
        anchors.fill: parent
        anchors.margins: root.circular ? 4 : 0
        sourceComponent: root.circular ? circularBranch
                       : root.rectangular ? rectangularBranch
                       : root.inline ? inlineBranch : homeBranch
    }

    // Lock screen, round: a capacity gauge with the shoe over the count.
    Component {
        id: circularBranch
        CircularGauge {
            objectName: "circularGauge"
            value: root.entry.gaugeValue
            tint: root.entry.themeColor
            lineWidth: 5

            Column {
                anchors.centerIn: parent
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.entry.shoeText
                    textStyle: Typography.Caption
                }
                StyledText {
                    objectName: "circularSteps"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, root.width - 16)
                    text: root.entry.stepsText
                    textStyle: Typography.Subheadline
                    weight: Font.Medium
                    design: Typography.Rounded
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                }
            }
        }

    }

    // Lock screen, rectangle.
    Component {
        id: rectangularBranch
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Colors.tertiarySystemFill

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 8
                spacing: 2
                StyledText {
                    text: root.entry.headerText
                    weight: Font.Bold
                    design: Typography.Rounded
                    textStyle: Typography.Subheadline
                }
                RowLayout {
                    spacing: 6
                    StyledText {
                        objectName: "rectangularSteps"
                        text: root.entry.stepsText
                        fixedSize: 32
                        design: Typography.Serif
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 16
                        Layout.maximumWidth: 110
                    }
                    Column {
                        Layout.alignment: Qt.AlignBottom
                        Layout.bottomMargin: 4
                        spacing: 1
                        StyledText {
                            objectName: "rectangularDistance"
                            visible: root.entry.hasDistance
                            anchors.right: parent.right
                            text: root.entry.distanceText
                            textStyle: Typography.Caption
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                        }
                        StyledText {
                            objectName: "rectangularCalories"
                            visible: root.entry.hasCalories
                            anchors.right: parent.right
                            text: root.entry.caloriesText
                            textStyle: Typography.Caption
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                        }
                    }
                }
            }
        }

    }

    // Lock screen, one line.
    Component {
        id: inlineBranch
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Colors.tertiarySystemFill

            Row {
                anchors.centerIn: parent
                spacing: 6
                StyledText {
                    objectName: "inlineSteps"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.stepsText
                    design: Typography.Serif
                    textStyle: Typography.Subheadline
                }
                StyledText {
                    objectName: "inlineDistance"
                    visible: root.entry.hasDistance
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.inlineDistanceText
                    textStyle: Typography.Caption
                }
                StyledText {
                    objectName: "inlineCalories"
                    visible: root.entry.hasCalories
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.inlineCaloriesText
                    textStyle: Typography.Caption
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "figure.walk"
                    size: 13
                }
            }
        }

    }

    // Home screen and the in-app card.
    Component {
        id: homeBranch
        Item {
            id: card
            anchors.fill: parent

            Rectangle {
                id: surface
                anchors.fill: parent
                radius: 28
                color: Colors.secondarySystemGroupedBackground

                LinearGradientFill {
                    visible: root.entry.isWidget
                    anchors.fill: parent
                    radius: surface.radius
                    startPoint: Qt.point(0, 1)
                    endPoint: Qt.point(1, 0)
                    colors: [Colors.withOpacity(root.entry.themeColor, 0.1), "transparent"]
                    locations: [0, root.entry.clearStop]
                }
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 0

                Item { Layout.fillHeight: true }
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    Row {
                        objectName: "messagePair"
                        visible: root.entry.showsMessage
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 8
                        StyledText {
                            visible: root.entry.hasDistance
                            text: root.entry.distanceText
                            textStyle: Typography.Caption
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                        }
                        StyledText {
                            visible: root.entry.hasCalories
                            text: root.entry.caloriesText
                            textStyle: Typography.Caption
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                        }
                    }
                    StyledText {
                        objectName: "homeDistance"
                        visible: !root.entry.showsMessage && root.entry.hasDistance
                        Layout.alignment: Qt.AlignHCenter
                        text: root.entry.distanceText
                        design: Typography.Rounded
                        color: Colors.secondaryLabel
                    }
                    StyledText {
                        objectName: "homeSteps"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: card.width - 32
                        text: root.entry.stepsText
                        fixedSize: root.entry.stepsSize
                        design: Typography.Serif
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: root.entry.stepsSize / 2
                        horizontalAlignment: Text.AlignHCenter
                    }
                    StyledText {
                        objectName: "homeCalories"
                        visible: root.entry.bottomCalories
                        Layout.alignment: Qt.AlignHCenter
                        text: root.entry.caloriesText
                        design: Typography.Rounded
                        color: Colors.secondaryLabel
                    }
                }
                Item { Layout.fillHeight: true }
                StyledText {
                    objectName: "homeMessage"
                    visible: root.entry.showsMessage
                    Layout.fillWidth: true
                    text: root.entry.message
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                Item { Layout.fillHeight: true }
            }

            // The progress outline: from the three-quarter point of the rounded outline, on past its end.
            Shape {
                objectName: "progressOutline"
                anchors.fill: parent
                antialiasing: true

                OutlinePiece { pathWidth: card.width; pathHeight: card.height; from: 0.75; to: root.entry.piece1End }
                OutlinePiece {
                    pathWidth: card.width
                    pathHeight: card.height
                    from: 0
                    to: root.entry.piece2End
                    shown: root.entry.piece2Opacity > 0
                }
            }
        }
    }

    component OutlinePiece: ShapePath {
        id: piece
        property real pathWidth: 0
        property real pathHeight: 0
        property real from: 0
        property real to: 0
        property bool shown: true

        strokeColor: shown && to > from ? root.entry.outlineColor : "transparent"
        strokeWidth: 6
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        readonly property RoundedOutline outline: RoundedOutline {
            width: piece.pathWidth
            height: piece.pathHeight
            radius: 28
            inset: 3
            from: piece.from
            to: piece.to
        }
        PathPolyline { path: piece.outline.points }
    }
    // qmllint enable unqualified
}
