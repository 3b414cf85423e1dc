// The coach's answer: a gradient bar beside its Markdown, or three pulsing dots while it has no text yet.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Presentation
import Vexlo.Coach

Item {
    id: root

    property string text
    property bool isStreaming: false
    property bool canCopy: false
    readonly property bool hasText: text.length > 0
    /// The part of the message on screen, in its own coordinates (see MarkdownText).
    property real viewportTop: -1e9
    property real viewportBottom: 1e9

    implicitHeight: Math.max(content.height, 22)

    CoachGradient {
        objectName: "assistantAccentBar"
        width: 3
        height: root.height
        // Rounded by the fill itself: a layer as tall as a long answer is a texture past what the GPU can make.
        radius: 1.5
    }

    Item {
        id: content
        x: 14
        width: root.width - 14
        height: root.hasText ? markdown.implicitHeight : dots.implicitHeight

        MarkdownText {
            id: markdown
            objectName: "assistantMarkdown"
            width: parent.width
            visible: root.hasText
            text: root.text
            isStreaming: root.isStreaming
            viewportTop: root.viewportTop
            viewportBottom: root.viewportBottom
        }
        TypingIndicator {
            id: dots
            objectName: "typingIndicator"
            width: parent.width
            visible: opacity > 0
            opacity: root.hasText ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }
    }

    CopyMenu {
        objectName: "assistantCopy"
        anchors.fill: parent
        text: root.text
        isEnabled: root.canCopy
    }
}
