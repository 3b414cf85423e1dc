// The kinds row of a stacked month section: each kind's symbol in its colour with its count, most workouts
// first, separated by bullets; it wraps onto further lines where the width ends.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    property WorkoutListModel workouts: null

    implicitWidth: 361
    implicitHeight: flow.implicitHeight

    // Made once for all the entries.
    readonly property font subheadline: Typography.scaledFont(Typography.Subheadline, Typography.scale)
    readonly property real symbolBox: Math.round(15 * Typography.scale * 1.2)

    Accessible.role: Accessible.StaticText
    Accessible.name: summary.accessibilitySummary

    MonthSummaryPresenter {
        id: summary
        dark: Appearance.isDark
        settings: root.settings
        workouts: root.workouts
    }

    Flow {
        id: flow
        width: root.width
        spacing: 0

        Repeater {
            model: summary.kinds

            Row {
                id: entry
                required property monthKindEntry modelData
                required property int index
                objectName: "monthKind" + index
                spacing: 0

                Text {
                    visible: entry.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: " \u2022 "
                    font: root.subheadline
                    color: Colors.secondaryLabel
                }
                // The kind's symbol as `Symbol` draws a known name: its glyph centred in the symbol's box.
                Item {
                    objectName: "monthKindSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.symbolBox
                    height: root.symbolBox

                    Text {
                        anchors.centerIn: parent
                        text: SymbolTable.glyph(entry.modelData.icon)
                        color: entry.modelData.color
                        font.family: SymbolTable.fontFamily
                        font.pixelSize: Math.max(1, root.symbolBox)
                        rotation: SymbolTable.rotation(entry.modelData.icon)
                        renderType: Text.QtRendering
                    }
                }
                Text {
                    objectName: "monthKindCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.countText
                    font: root.subheadline
                    color: Colors.secondaryLabel
                }
            }
        }
    }
}
