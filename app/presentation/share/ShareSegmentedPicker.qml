// A segmented picker: the options side by side on a grey track, the chosen one on a raised thumb that slides
// to the tapped option. `title` names it for accessibility; `activated` reports a tap on another option, or the
// keys' choice.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// The options' labels, in order (a list of strings).
    required property var options
    property int currentIndex: 0
    property string title

    signal activated(int index)

    readonly property real segmentWidth: options.length > 0 ? (width - 4) / options.length : 0

    implicitWidth: 280
    implicitHeight: 32
    Accessible.role: Accessible.PageTabList
    Accessible.name: title
    // One stop for Tab: the arrows (Home and End) choose the option before or after as a tap would, and Space or
    // Return the next one, round again after the last.
    activeFocusOnTab: options.length > 1
    Keys.onPressed: event => {
        const count = root.options.length
        if (count === 0)
            return
        let index = -1
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            index = (root.currentIndex + 1) % count
        } else {
            const step = KeySteps.horizontal(event.key, 1)
            if (step === 0)
                return
            index = Math.max(0, Math.min(count - 1, root.currentIndex + step))
        }
        event.accepted = true
        if (index !== root.currentIndex)
            root.activated(index)
    }

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Colors.tertiarySystemFill
    }
    FocusRing {
        cornerRadius: 9
    }

    Item {
        id: thumb
        objectName: "segmentThumb"
        visible: root.currentIndex >= 0 && root.currentIndex < root.options.length
        x: 2 + root.currentIndex * root.segmentWidth
        y: 2
        width: root.segmentWidth
        height: root.height - 4
        Behavior on x {
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }

        SoftShadow {
            anchors.fill: parent
            cornerRadius: 7
            color: Qt.rgba(0, 0, 0, 0.12)
            radius: 4
            offsetY: 2
        }
        Rectangle {
            anchors.fill: parent
            radius: 7
            color: Appearance.isDark ? Qt.rgba(0.39, 0.39, 0.4, 1) : "white"
        }
    }

    Repeater {
        model: root.options
        delegate: Item {
            id: segment
            required property int index
            required property string modelData
            objectName: root.objectName + "Option" + index
            x: 2 + index * root.segmentWidth
            y: 0
            width: root.segmentWidth
            height: root.height
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData
            Accessible.selected: index === root.currentIndex
            Accessible.onPressAction: segment.choose()

            function choose() {
                if (index !== root.currentIndex)
                    root.activated(index)
            }

            Rectangle {
                // The separators between options that are both off the thumb.
                visible: segment.index > 0 && segment.index !== root.currentIndex
                         && segment.index - 1 !== root.currentIndex
                x: 0
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 16
                color: Colors.withOpacity(Colors.separator, 0.6)
            }
            StyledText {
                objectName: segment.objectName + "Label"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 8)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: segment.modelData
                textStyle: Typography.Footnote
                weight: segment.index === root.currentIndex ? Font.DemiBold : Font.Medium
                color: Colors.label
            }
            TapHandler {
                onTapped: segment.choose()
            }
        }
    }
}
