// The streak widget: the small or the medium view, as the family asks.
import QtQuick
import QtQuick.Layouts
import Vexlo.UI

Item {
    id: root

    required property string family
    required property var entry

    readonly property bool medium: family === "systemMedium"

    Accessible.role: Accessible.Graphic
    Accessible.name: entry.accessibleSummary

    WidgetSurface {
        anchors.fill: parent

        LinearGradientFill {
            objectName: "smallBackground"
            visible: !root.medium
            anchors.fill: parent
            radius: parent.radius
            startPoint: Qt.point(0, 1)
            endPoint: Qt.point(1, 0)
            colors: [Colors.withOpacity(root.entry.themeColor, 0.1), "transparent"]
            locations: [0, root.entry.clearStop]
        }
        RadialGradientFill {
            objectName: "mediumBackground"
            visible: root.medium
            anchors.fill: parent
            radius: parent.radius
            center: Qt.point(0.5, 1.0)
            startRadius: 0
            endRadius: 200
            colors: [Colors.withOpacity(root.entry.themeColor, 0.2), "transparent"]
        }
    }

    // A view the renderer makes cannot load bound components in Qt 6.4, so the branches reach the root by its
    // id unqualified.
    // qmllint disable unqualified
    // Only the family's own layout is made.
    Loader {
        anchors.fill: parent
        anchors.margins: 16
        sourceComponent: root.medium ? mediumLayout : smallLayout
    }

    Component {
        id: smallLayout
        ColumnLayout {
            objectName: "smallContent"
            spacing: 0

            Item { Layout.fillHeight: true }
            RowLayout {
                spacing: 6
                Symbol { name: "flame.fill"; size: 17; color: Colors.systemOrange }
                StyledText {
                    objectName: "streakCount"
                    text: root.entry.streakText
                    textStyle: Typography.Headline
                    design: Typography.Rounded
                }
                Item { Layout.fillWidth: true }
            }
            Item { implicitHeight: 8 }
            WeekRow { narrow: true; spacing: 2; Layout.fillWidth: true }
            Item { Layout.fillHeight: true }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                implicitHeight: 1
                color: Colors.separator
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                spacing: 4
                StyledText {
                    objectName: "stepsText"
                    text: root.entry.stepsText
                    textStyle: Typography.Headline
                    weight: Font.Medium
                    design: Typography.Rounded
                }
                StyledText {
                    text: root.entry.goalText
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
                Item { Layout.fillWidth: true }
            }
            Gauge { Layout.fillWidth: true; Layout.topMargin: 4 }
            Item { Layout.fillHeight: true }
        }

    }

    Component {
        id: mediumLayout
        ColumnLayout {
            objectName: "mediumContent"
            spacing: 0

            Item { Layout.fillHeight: true }
            RowLayout {
                spacing: 4
                StyledText {
                    objectName: "mediumStepsText"
                    text: root.entry.stepsText
                    textStyle: Typography.Title
                    weight: Font.Medium
                    design: Typography.Rounded
                }
                StyledText {
                    text: root.entry.goalWithUnitText
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
                Item { Layout.fillWidth: true }
                Symbol { name: "flame.fill"; size: 22; color: Colors.systemOrange }
                StyledText {
                    objectName: "mediumStreakCount"
                    text: root.entry.streakText
                    textStyle: Typography.Title2
                    design: Typography.Rounded
                }
            }
            Gauge { Layout.fillWidth: true; Layout.topMargin: 8 }
            Item { implicitHeight: 16 }
            WeekRow { narrow: false; spacing: 8; Layout.fillWidth: true }
            Item { Layout.fillHeight: true }
        }
    }

    component Gauge: LinearGauge {
        objectName: "streakGauge"
        value: root.entry.gaugeValue
        tint: root.entry.gaugeFill.neutral ? Colors.quaternaryLabel : root.entry.gaugeFill.color
        transform: Scale { origin.y: 3; yScale: 0.9 }
    }

    component WeekRow: RowLayout {
        id: week
        required property bool narrow

        Repeater {
            model: root.entry.days
            delegate: StreakDayCell {
                required property var modelData
                objectName: "streakDay"
                day: modelData
                narrow: week.narrow
                iconSize: week.narrow ? 12 : 20
                ringInset: week.narrow ? 1 : 2
                textStyle: Typography.Caption
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
        }
    }
    // qmllint enable unqualified
}
