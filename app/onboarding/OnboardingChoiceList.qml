// A header over a scrolling list of answer cards, for the screens that ask a question.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property string title
    property string subtitle
    /// {code, emoji, title, detail} per answer.
    property var answers: []
    /// The codes shown as picked.
    property var picked: []
    property bool marks: false
    property bool tappable: true
    property bool detailFirst: false
    property bool centred: false

    signal tapped(string code)

    OnboardingHeader {
        id: header
        x: 16
        y: root.centred ? Math.max(16, (root.height - height - list.contentHeight) / 2) : 16
        width: root.width - 32
        title: root.title
        subtitle: root.subtitle
    }

    SoftTopScrollEdge {
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        edgeColor: "transparent"

        Flickable {
            id: list
            anchors.fill: parent
            contentHeight: rows.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: rows
                x: 16
                y: 16
                width: list.width - 32
                spacing: 12

                Repeater {
                    model: root.answers
                    OnboardingChoiceRow {
                        required property var modelData
                        objectName: "answer_" + modelData.code
                        width: rows.width
                        emoji: modelData.emoji
                        title: modelData.title
                        detail: modelData.detail
                        marks: root.marks
                        tappable: root.tappable
                        detailFirst: root.detailFirst
                        picked: root.picked.indexOf(modelData.code) >= 0
                        onTapped: root.tapped(modelData.code)
                    }
                }
            }
        }
    }
}
