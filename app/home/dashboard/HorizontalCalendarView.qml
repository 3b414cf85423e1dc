// The calendar strip: days, weeks or months in a row that scrolls sideways, each with its two lines and a dot when
// its goal was reached; the selected one sits on a tinted rounded background, ringed while the strip has the
// keyboard's focus. A tap selects a unit; each rebuild
// (appearance, a change of the calendar view mode, the day changing) scrolls the selected unit into the middle, and a
// new width or the strip shown again puts it back there.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

ListView {
    id: strip

    required property HomeModel screen

    objectName: "horizontalCalendar"
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 16
    rightMargin: 16
    boundsBehavior: Flickable.StopAtBounds
    implicitHeight: 76 + 16
    clip: true
    interactive: contentWidth > width
    // From the keyboard the arrows pick the unit before or after as a tap would, Page Up and Page Down seven back or
    // on, Home and End the first and the last; Space or Return bring the selected one back into the middle.
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: units.accessibleName
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            strip.centre(units.selectedIndex)
            event.accepted = true
            return
        }
        event.accepted = units.keyPressed(event.key)
    }
    // The cells are few (at most 120) and light: build them all, so centring never waits for a delegate; but
    // only those in view for the first frame, the rest once it is on screen.
    cacheBuffer: firstFrame.open ? 120 * 80 : 0
    model: units

    // Built in full, the cells before the selected one have their real widths: the centring is made exact.
    FirstFrameGate {
        id: firstFrame
        onOpenChanged: recentreLater.start()
    }

    // Once the cells the larger cache asks for are there.
    Timer {
        id: recentreLater
        interval: 0
        onTriggered: strip.recentre()
    }

    HorizontalCalendarModel {
        id: units
        screen: strip.screen
        onRebuilt: row => strip.centre(row)
    }

    Component.onCompleted: units.rebuild()

    NumberAnimation {
        id: scroll
        target: strip
        property: "contentX"
        duration: 350
        easing.type: Easing.InOutCubic
    }

    /// The row to centre once the strip has its width (the first build runs before it is laid out).
    property int pendingRow: -1
    onWidthChanged: {
        if (pendingRow < 0)
            keepSelectedLater.start()
        else if (placed)
            centreLater.start()
        else
            centrePending()
    }
    // Hidden (the split layout), the strip keeps the position of another width.
    onVisibleChanged: if (visible)
        keepSelectedLater.start()

    // Once the new width has its layout.
    Timer {
        id: keepSelectedLater
        interval: 0
        onTriggered: strip.keepSelected()
    }

    // A person's drag or flick under way is theirs; shown again, the strip puts the selected unit back.
    function keepSelected() {
        if (!visible || dragging || flicking)
            return
        recentre()
    }

    /// The row the last rebuild centred.
    property int centredRow: -1
    /// The first build has been put in place: later ones scroll there.
    property bool placed: false

    function centre(row) {
        pendingRow = row
        centredRow = row
        if (!placed)
            centrePending()
        else
            centreLater.start()
    }

    function recentre() {
        if (centredRow < 0 || pendingRow >= 0 || width <= 0 || count === 0)
            return
        const from = contentX
        forceLayout()
        positionViewAtIndex(centredRow, ListView.Center)
        const to = contentX
        if (!scroll.running)
            return
        contentX = from
        scroll.stop()
        scroll.from = from
        scroll.to = to
        scroll.start()
    }

    // Once the rebuilt cells are laid out.
    Timer {
        id: centreLater
        interval: 0
        onTriggered: strip.centrePending()
    }

    function centrePending() {
        if (pendingRow < 0 || width <= 0 || count === 0)
            return
        const row = pendingRow
        pendingRow = -1
        // The first build shows up in place, its cells made once where they are seen, not at the start and then
        // again after a scroll.
        if (!placed) {
            placed = true
            positionViewAtIndex(row, ListView.Center)
            return
        }
        forceLayout()
        const from = contentX
        positionViewAtIndex(row, ListView.Center)
        const to = contentX
        contentX = from
        scroll.stop()
        scroll.from = from
        scroll.to = to
        scroll.start()
    }

    delegate: Item {
        id: cell

        required property int index
        required property string identity
        required property string upperText
        required property string lowerText
        required property string lowerSuffix
        required property bool selected
        required property bool goalReached
        required property string accessibleName

        objectName: "calendarCell_" + identity
        width: Math.max(28, lines.implicitWidth) + 24
        height: lines.implicitHeight + 24
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Accessible.role: Accessible.Button
        Accessible.name: accessibleName
        Accessible.selected: selected
        Accessible.onPressAction: units.choose(index)

        Rectangle {
            objectName: "calendarCellBackground"
            anchors.fill: parent
            radius: 12
            color: cell.selected ? Colors.withOpacity(Colors.secondaryLabel, 0.15) : "transparent"
            scale: cell.selected ? 1 : 0.7
            Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
            Behavior on color { ColorAnimation { duration: 250 } }
        }

        Column {
            id: lines
            anchors.centerIn: parent
            spacing: 4

            StyledText {
                objectName: "calendarCellUpper"
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.upperText
                textStyle: Typography.Subheadline
                weight: Font.DemiBold
                design: Typography.Rounded
                color: Colors.secondaryLabel
                opacity: cell.selected ? 1 : 0.5
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0
                StyledText {
                    objectName: "calendarCellLower"
                    text: cell.lowerText
                    textStyle: Typography.Headline
                    weight: Font.Bold
                    design: Typography.Rounded
                    monospacedDigits: true
                    color: cell.selected ? Colors.label : Colors.secondaryLabel
                }
                StyledText {
                    visible: cell.lowerSuffix.length > 0
                    text: cell.lowerSuffix
                    textStyle: Typography.Headline
                    weight: Font.Bold
                    design: Typography.Rounded
                    monospacedDigits: true
                    color: cell.selected ? Colors.label : Colors.secondaryLabel
                }
            }
        }

        Symbol {
            objectName: "calendarGoalDot"
            visible: cell.goalReached
            // Top-trailing of the two lines, 8 points further out.
            x: lines.x + lines.width - width / 2 + 8
            y: lines.y - height / 2
            name: "circle.fill"
            size: 8
            color: units.dotColor
            opacity: cell.selected ? 1 : 0.5
        }

        FocusRing {
            shown: cell.selected && strip.activeFocus
            cornerRadius: 12
            outset: 0
        }

        TapHandler {
            onTapped: units.choose(cell.index)
        }
    }
}
