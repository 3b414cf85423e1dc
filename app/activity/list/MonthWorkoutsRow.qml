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

                StyledText {
                    visible: entry.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: " \u2022 "
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                }
                Symbol {
                    objectName: "monthKindSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.icon
                    size: 15 * Typography.scale
                    color: entry.modelData.color
                }
                StyledText {
                    objectName: "monthKindCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.countText
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                }
            }
        }
    }
}
