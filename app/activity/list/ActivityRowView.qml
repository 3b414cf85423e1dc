// The card of one workout in a list: the kind's symbol on a tinted disc, the kind's name with the start time,
// and the main value with the date label. The whole card is one button that opens the workout. The card stays
// light (no blur or drawn shadow on the glass systems): a list shows thousands of them, so it is a flat set of
// items placed by hand, with the fonts its list makes once for all its cards.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

MouseArea {
    id: root

    /// What the card shows, as a WorkoutListModel row's roles hand it: a grid sets them from its model.
    required property string workoutId
    required property string kindName
    required property string placeLabel
    required property string startTime
    required property string valueText
    required property string unitText
    required property string dateLabel
    required property string accessibilityLabel
    required property string symbolGlyph
    required property int symbolRotation
    required property color kindColor

    /// The texts' and symbols' fonts and the card's height at the text size (WorkoutListModel.cardMetrics); a
    /// list hands all its cards the same ones, measured once.
    required property var metrics

    readonly property bool dark: Appearance.isDark

    implicitWidth: 361
    implicitHeight: metrics.height

    Accessible.role: Accessible.Button
    Accessible.name: root.accessibilityLabel
    Accessible.onPressAction: ActivityNavigation.openWorkout(root.workoutId)
    onClicked: ActivityNavigation.openWorkout(root.workoutId)
    // Tab reaches each card, ringed, and Space or Return opens it.
    activeFocusOnTab: true
    Keys.onSpacePressed: ActivityNavigation.openWorkout(root.workoutId)
    Keys.onReturnPressed: ActivityNavigation.openWorkout(root.workoutId)
    Keys.onEnterPressed: ActivityNavigation.openWorkout(root.workoutId)

    /// Where an item `inner` high stands centred in `outer`, on the whole pixel a centring anchor picks.
    function centred(outer: real, inner: real): real {
        return (Math.floor(outer) % 2 ? (outer + 1) / 2 : outer / 2)
               - (Math.floor(inner) % 2 ? (inner + 1) / 2 : inner / 2);
    }

    // The surface, the disc and, before the glass systems (an opaque surface), the soft shadow below: pictures
    // shared by all the cards of a look.
    ActivityCardPlate {
        objectName: "rowSurface"
        anchors.fill: parent
        shadowed: !Platform.hasGlass
        color: Platform.hasGlass ? (root.dark ? Qt.rgba(0.16, 0.16, 0.17, 0.78) : Qt.rgba(1, 1, 1, 0.78))
                                 : (root.dark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white")
        borderWidth: Platform.hasGlass ? 1 : 0.5
        borderColor: Platform.hasGlass ? Qt.rgba(1, 1, 1, root.dark ? 0.14 : 0.7)
                                       : Colors.withOpacity(Colors.secondary, 0.5)
        kindColor: root.kindColor
        discPosition: Qt.point(16, 16 + root.centred(content.height, 44))
        discOpacity: root.pressed ? 0.3 * 0.6 : 0.3
    }

    // Inside the card's 16-point margins: the symbol on the plate's disc, the two lines beside it and the
    // chevron at the end.
    Item {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        height: root.height - 32
        opacity: root.pressed ? 0.6 : 1

        // The lines' block, centred as a whole: the first line's height, 8 points, the value's.
        readonly property real linesLeft: 44 + 16
        readonly property real linesWidth: Math.max(0, width - linesLeft - chevron.box - 16)
        readonly property real firstLineHeight: Math.max(kindText.height, timeText.height)
        readonly property real linesTop: root.centred(height, firstLineHeight + 8 + valueText.height)
        readonly property real valueBaseline: valueText.y + valueText.baselineOffset

        // The symbols are their glyphs alone, centred in their boxes as `Symbol` draws a known name.
        Text {
            objectName: "rowSymbol"
            renderType: Text.QtRendering
            readonly property real box: root.metrics.symbolBox
            x: root.centred(44, box) + root.centred(box, implicitWidth)
            y: root.centred(content.height, 44) + root.centred(44, box) + root.centred(box, implicitHeight)
            text: root.symbolGlyph
            font: root.metrics.symbolFont
            rotation: root.symbolRotation
            color: root.kindColor
        }

        Text {
            id: placeText
            objectName: "rowPlace"
            x: content.linesLeft
            y: content.linesTop + root.centred(content.firstLineHeight, height)
            visible: text.length > 0
            text: root.placeLabel
            font: root.metrics.subheadline
            color: Colors.secondaryLabel
        }
        Text {
            id: kindText
            objectName: "rowKind"
            // "Indoor" and the name stand 2 points apart.
            x: content.linesLeft + (placeText.visible ? placeText.implicitWidth + 2 : 0)
            y: content.linesTop + root.centred(content.firstLineHeight, height)
            width: Math.max(0, Math.min(implicitWidth, content.linesWidth - (x - content.linesLeft)
                                                       - timeText.implicitWidth - 8))
            text: root.kindName
            font: root.metrics.subheadline
            color: Colors.secondaryLabel
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: timeText
            objectName: "rowTime"
            x: content.linesLeft + content.linesWidth - width
            y: content.linesTop + root.centred(content.firstLineHeight, height)
            text: root.startTime
            font: root.metrics.caption
            color: Colors.secondaryLabel
        }

        Text {
            id: valueText
            objectName: "rowValue"
            x: content.linesLeft
            y: content.linesTop + content.firstLineHeight + 8
            text: root.valueText
            font: root.metrics.value
            color: Colors.label
        }
        Text {
            id: unitText
            objectName: "rowUnit"
            x: valueText.x + valueText.width + 2
            y: content.valueBaseline - baselineOffset
            text: root.unitText
            font: root.metrics.subheadline
            color: Colors.secondaryLabel
        }
        Text {
            objectName: "rowDate"
            x: content.linesLeft + content.linesWidth - width
            y: content.valueBaseline - baselineOffset
            width: Math.min(implicitWidth, content.linesWidth - valueText.width - unitText.implicitWidth - 10)
            horizontalAlignment: Text.AlignRight
            text: root.dateLabel
            font: root.metrics.caption
            color: Colors.secondaryLabel
            // The longest weekday and month names ("Wednesday, September 23, 2026", "Donnerstag, 30. September
            // 2027") fit by getting a little smaller, down to three quarters of the caption; the card keeps
            // its height, as a list of thousands of them needs.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(font.pixelSize * 0.75)
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            id: chevron
            renderType: Text.QtRendering
            readonly property real box: root.metrics.chevronBox
            x: content.width - box + root.centred(box, implicitWidth)
            y: root.centred(content.height, box) + root.centred(box, implicitHeight)
            text: root.metrics.chevron
            font: root.metrics.chevronFont
            rotation: root.metrics.chevronRotation
            color: Colors.tertiaryLabel
        }
    }

    FocusRing {
        target: root
        cornerRadius: 20 // the plate's corner
    }
}
