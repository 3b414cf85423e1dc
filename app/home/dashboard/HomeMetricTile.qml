// One card of the dashboard grid: a tinted round icon with the metric's title, and below it the value with its
// unit; an em dash where the metric has no value for the period, nothing where no value is given. With
// `hasAction` the card is a button.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

PlainButton {
    id: root

    required property string icon
    required property string title
    /// The formatted value, or undefined for none.
    property var value: undefined
    property string unit: ""
    property color accentColor: Colors.orange
    property bool isAvailable: true
    /// With an action the tile is a button that reports taps through `action`.
    property bool hasAction: false

    signal action()

    readonly property bool hasValue: value !== undefined && value !== null

    implicitWidth: 160
    implicitHeight: content.implicitHeight + 32

    interactive: hasAction
    focusCornerRadius: 16
    onTriggered: root.action()
    Accessible.role: hasAction ? Accessible.Button : Accessible.StaticText
    Accessible.name: HomeTilePresenter.metricAccessibleName(title, hasValue ? value : null, unit, isAvailable)

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 16
    }

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        Row {
            width: parent.width
            spacing: 8

            Rectangle {
                objectName: "metricIconDisc"
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.15)

                Symbol {
                    objectName: "metricIcon"
                    anchors.centerIn: parent
                    name: root.icon
                    size: 16
                    // The icon font's semibold is an outline that blurs a glyph this small.
                    weight: Font.Medium
                    color: root.accentColor
                }
            }
            StyledText {
                objectName: "metricTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 44
                text: root.title
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(font.pixelSize * 0.8)
            }
        }

        Row {
            objectName: "metricValueRow"
            visible: root.hasValue && root.isAvailable
            width: parent.width
            spacing: 4

            StyledText {
                id: valueText
                objectName: "metricValue"
                width: Math.min(implicitWidth, parent.width - (unitText.visible ? unitText.implicitWidth + 4 : 0))
                text: root.hasValue ? root.value : ""
                textStyle: Typography.Title2
                weight: Font.Bold
                monospacedDigits: true
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(font.pixelSize * 0.7)
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: valueText; property: "opacity"; to: 0; duration: 90 }
                        PropertyAction {}
                        NumberAnimation { target: valueText; property: "opacity"; to: 1; duration: 160 }
                    }
                }
            }
            StyledText {
                id: unitText
                objectName: "metricUnit"
                visible: root.unit.length > 0
                // The caption sits on the value's baseline.
                y: valueText.baselineOffset - baselineOffset
                text: root.unit
                textStyle: Typography.Caption
                color: Colors.tertiaryLabel
                maximumLineCount: 1
            }
        }

        StyledText {
            objectName: "metricNotAvailable"
            visible: root.hasValue && !root.isAvailable
            text: HomeTilePresenter.notAvailableValue
            textStyle: Typography.Title2
            weight: Font.Bold
            color: Colors.tertiaryLabel
        }
    }
}
