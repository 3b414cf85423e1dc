// The coach's written feedback on a workout: nothing, a loading row while it is written, or the text with its
// numbered tips and a suggestion for next time. The text is revealed as it streams in.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Coach

Item {
    id: root

    /// The workout's kind as stored ("Running"); its colour marks the tips.
    property string workoutType
    /// {"feedback", "tips", "tryNextTime"}, or undefined/null while there is none.
    property var feedback
    property bool isGenerating: false

    readonly property bool hasFeedback: feedback !== undefined && feedback !== null && typeof feedback === "object"
    /// What the card shows: nothing, the loading row, or the feedback.
    enum Look { None, Loading, Content }
    readonly property int look: hasFeedback ? WorkoutCoachFeedbackView.Content
                                            : isGenerating ? WorkoutCoachFeedbackView.Loading
                                                           : WorkoutCoachFeedbackView.None
    readonly property string mainText: hasFeedback ? String(feedback.feedback ?? "") : ""
    readonly property var tips: hasFeedback && feedback.tips ? feedback.tips : []
    readonly property string tryNextTime: hasFeedback ? String(feedback.tryNextTime ?? "") : ""
    readonly property color typeColor: {
        const name = CoachViewPresenter.typeColorName(root.workoutType);
        return name.startsWith("#") ? name : Colors.named(name);
    }

    visible: look !== WorkoutCoachFeedbackView.None
    implicitHeight: look === WorkoutCoachFeedbackView.None ? 0 : body.implicitHeight + 32
    opacity: look === WorkoutCoachFeedbackView.None ? 0 : 1
    Behavior on opacity { NumberAnimation { duration: 200 } }

    ContinuousRectangle {
        objectName: "feedbackCard"
        anchors.fill: parent
        radius: 20
        fillColor: Colors.cardBackground
    }

    /// Caption 2, semibold, upper-cased and tracked 0.8: the card's small labels.
    component CapsLabel: Text {
        readonly property font base: Typography.scaledFont(Typography.Caption2, Typography.scale)
        font.family: base.family
        font.pixelSize: base.pixelSize
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.8
    }
    component SectionLabel: CapsLabel {
        width: body.width
        color: Colors.secondaryLabel
    }
    component Divider: Item {
        width: body.width
        height: 27
        Rectangle {
            y: 13
            width: parent.width
            height: 1
            color: Colors.withOpacity(Colors.label, 0.08)
        }
    }

    Column {
        id: body
        x: 16
        y: 16
        width: root.width - 32

        Row {
            objectName: "feedbackHeader"
            spacing: 5
            bottomPadding: root.look === WorkoutCoachFeedbackView.Content ? 10 : 0
            Item {
                width: headerSymbol.implicitWidth
                height: headerSymbol.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                Symbol {
                    id: headerSymbol
                    name: "apple.intelligence"
                    size: Typography.font(Typography.Caption).pixelSize
                    color: headerGradient.fallbackColor
                }
                CoachGradient {
                    id: headerGradient
                    anchors.fill: headerSymbol
                    source: headerSymbol
                }
            }
            Item {
                width: headerTitle.implicitWidth
                height: headerTitle.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                CapsLabel {
                    id: headerTitle
                    objectName: "feedbackTitle"
                    text: qsTr("AI Coach", "Section title of the coach feedback card")
                    color: titleGradient.fallbackColor
                }
                CoachGradient {
                    id: titleGradient
                    anchors.fill: headerTitle
                    source: headerTitle
                }
            }
        }

        Row {
            objectName: "feedbackLoading"
            visible: root.look === WorkoutCoachFeedbackView.Loading
            spacing: 9
            topPadding: 8
            ProgressSpinner {
                anchors.verticalCenter: loadingText.verticalCenter
            }
            StyledText {
                id: loadingText
                objectName: "feedbackLoadingText"
                text: qsTr("Analyzing your workout\u2026", "Loading message of the coach feedback card")
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
            }
        }

        InlineText {
            objectName: "feedbackText"
            visible: root.look === WorkoutCoachFeedbackView.Content
            width: body.width
            source: root.mainText
            markup: root.mainText
            plain: root.mainText
            markdown: false
            textFormat: root.isGenerating ? Text.RichText : Text.PlainText
            streaming: root.isGenerating && Platform.systemVersion >= 18
            weight: Font.Medium
        }

        Column {
            objectName: "feedbackSections"
            visible: root.look === WorkoutCoachFeedbackView.Content
                     && (root.tips.length > 0 || root.tryNextTime.length > 0)
            width: body.width

            Column {
                objectName: "feedbackTips"
                visible: root.tips.length > 0
                width: body.width
                Divider {}
                SectionLabel {
                    objectName: "feedbackTipsLabel"
                    text: qsTr("Tips", "Label of the tips section of the coach feedback card")
                }
                Column {
                    width: body.width
                    spacing: 7
                    topPadding: 7
                    Repeater {
                        model: root.tips.length
                        Item {
                            id: tip
                            required property int index
                            objectName: "feedbackTip" + index
                            width: body.width
                            height: tipText.implicitHeight + 16
                            ContinuousRectangle {
                                anchors.fill: parent
                                radius: 10
                                fillColor: Colors.withOpacity(root.typeColor, 0.07)
                            }
                            Rectangle {
                                objectName: "feedbackTipBadge"
                                x: 10
                                y: 8 + Math.max(0, (Math.min(tipText.implicitHeight, 20) - 18) / 2)
                                width: 18
                                height: 18
                                radius: 9
                                color: root.typeColor
                                StyledText {
                                    objectName: "feedbackTipNumber"
                                    anchors.centerIn: parent
                                    text: String(tip.index + 1)
                                    textStyle: Typography.Caption2
                                    weight: Font.Bold
                                    color: "white"
                                }
                            }
                            StyledText {
                                id: tipText
                                objectName: "feedbackTipText"
                                x: 37
                                y: 8
                                width: parent.width - 47
                                text: String(root.tips[tip.index] ?? "")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                textStyle: Typography.Subheadline
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "feedbackNext"
                visible: root.tryNextTime.length > 0
                width: body.width
                Divider {}
                SectionLabel {
                    objectName: "feedbackNextLabel"
                    text: qsTr("Try next time", "Label of the next-workout suggestion of the coach feedback card")
                }
                Row {
                    spacing: 6
                    topPadding: 5
                    Symbol {
                        y: 2
                        name: "arrow.forward"
                        size: Typography.font(Typography.Caption).pixelSize
                        color: root.typeColor
                    }
                    StyledText {
                        objectName: "feedbackNextText"
                        width: body.width - 6 - Typography.font(Typography.Caption).pixelSize * 1.2
                        text: root.tryNextTime
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        textStyle: Typography.Subheadline
                        weight: Font.Medium
                        color: root.typeColor
                    }
                }
            }
        }
    }
}
