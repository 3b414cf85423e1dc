// The face that both step cards draw, so that the cards of a swipe look alike: the rounded panel, the heading
// and subtitle of the period, the big step number with its spring, distance, calories and flights (a blank line
// of the same height for a week or a month), and the insight line in the space below.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root
    objectName: "cardFace"

    required property HomeModel screen
    /// The card's presenter (StepCountDisplayPresenter or StackedCardPresenter).
    required property StepCardPresenter values
    required property StepCountContentModel content
    /// The spring of the big number and the insight's animations.
    property bool enableAnimation: true
    /// The header, for the calendar mode popover of the front card.
    readonly property Item header: header
    readonly property Item insightLine: insight
    /// A tap on the header reports `headerTapped` (the front card's calendar mode picker).
    property bool headerTappable: false
    /// The number as drawn now: it follows the figure with a spring of response 1 s while animation is on.
    property real shownSteps: values.stepCountValue

    signal headerTapped()

    implicitHeight: content.verticalPadding * 2 + column.implicitHeight + insight.implicitHeight + 16

    Behavior on shownSteps {
        enabled: root.enableAnimation
        NumberAnimation {
            duration: Motion.springDuration(1, 1)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.springCurve(1, 1)
        }
    }

    SoftShadow {
        anchors.fill: parent
        cornerRadius: 32
        color: Qt.rgba(0, 0, 0, 0.1)
        radius: 10
        offsetY: 5
    }
    Rectangle {
        id: cardFill
        objectName: "cardFill"
        anchors.fill: parent
        radius: 32
        antialiasing: true
        color: Appearance.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
    }

    Column {
        id: column
        y: root.content.verticalPadding
        width: root.width
        spacing: 0

        Item {
            width: parent.width
            height: 16
        }

        // The front card's heading is a button from the keyboard too: Space or Return opens the mode picker.
        PlainButton {
            id: header
            objectName: root.headerTappable ? "cardHeader" : "stackedCardHeader"
            width: parent.width
            height: headerLines.implicitHeight
            interactive: root.headerTappable
            focusCornerRadius: 16
            focusOutset: 0
            Accessible.name: root.values.headerAccessibleName
            onTriggered: root.headerTapped()

            Column {
                id: headerLines
                width: parent.width
                spacing: 0

                Item {
                    width: parent.width
                    height: heading.implicitHeight

                    StyledText {
                        id: heading
                        objectName: "cardHeading"
                        width: parent.width
                        text: root.values.heading
                        textStyle: root.content.headingStyle
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        color: Colors.secondary
                        Accessible.role: Accessible.Heading
                    }
                    // The heading fades from the secondary colour to a tenth of it, top to bottom: the card's own
                    // fill laid over the glyphs, more of it lower down. Over the fill itself it cannot be seen, so
                    // the standard gradient does what a mask of the glyphs would, with no shader program of its own.
                    Rectangle {
                        id: headingFade
                        objectName: "cardHeadingFade"
                        x: Math.max(0, (heading.width - heading.contentWidth) / 2 - 1)
                        width: Math.min(heading.width - x, heading.contentWidth + 2)
                        height: heading.height
                        readonly property color fill: cardFill.color
                        readonly property color clearFill: Qt.rgba(fill.r, fill.g, fill.b, 0)
                        readonly property color mostFill: Qt.rgba(fill.r, fill.g, fill.b, 0.9)
                        gradient: Gradient {
                            GradientStop { position: 0; color: headingFade.clearFill }
                            GradientStop { position: 1; color: headingFade.mostFill }
                        }
                    }
                }
                StepCountFigureText {
                    animate: root.enableAnimation
                    objectName: "cardSubtitle"
                    width: parent.width
                    text: root.values.subtitle
                    textStyle: root.content.subtitleStyle
                    weight: Font.Medium
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
            }
        }

        Column {
            id: figures
            objectName: "cardFigures"
            x: root.content.figuresPadding
            width: parent.width - 2 * root.content.figuresPadding
            topPadding: root.content.figuresPadding
            bottomPadding: root.content.figuresPadding
            spacing: root.content.figuresSpacing

            Column {
                width: parent.width
                spacing: root.content.stepBlockSpacing

                StyledText {
                    objectName: "stepNumber"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.content.stepsText(root.shownSteps)
                    fixedSize: root.content.stepNumberSize(root.height)
                    design: Typography.Serif
                    Accessible.name: root.values.stepsText + " " + root.values.stepsLabel
                }
                StepCountFigureText {
                    animate: root.enableAnimation
                    objectName: "stepsLabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.values.stepsLabel
                    textStyle: root.content.figureStyle
                    color: Colors.secondary
                }
            }

            Row {
                objectName: "distanceCaloriesRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24

                Row {
                    spacing: 4
                    StepCountFigureText {
                        animate: root.enableAnimation
                        objectName: "distanceValue"
                        text: root.values.distanceText
                        textStyle: root.content.figureStyle
                        monospacedDigits: true
                        color: Colors.secondary
                    }
                    StepCountFigureText {
                        animate: root.enableAnimation
                        objectName: "distanceUnit"
                        text: root.values.distanceUnit
                        textStyle: root.content.figureStyle
                        color: Colors.secondary
                    }
                }
                Row {
                    spacing: 4
                    StepCountFigureText {
                        animate: root.enableAnimation
                        objectName: "caloriesValue"
                        text: root.values.caloriesText
                        textStyle: root.content.figureStyle
                        monospacedDigits: true
                        color: Colors.secondary
                    }
                    StepCountFigureText {
                        animate: root.enableAnimation
                        objectName: "caloriesLabel"
                        text: root.values.caloriesLabel
                        textStyle: root.content.figureStyle
                        color: Colors.secondary
                    }
                }
            }

            // A week or a month keeps the line's height with a blank.
            StepCountFigureText {
                animate: root.enableAnimation
                objectName: "flightsRow"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.values.showsFlights ? root.values.flightsText + " " + root.values.flightsLabel : " "
                textStyle: root.content.figureStyle
                color: Colors.secondary
            }
        }
    }

    // The insight sits in the middle of the space left under the figures.
    StepCountInsightLine {
        id: insight
        objectName: root.headerTappable ? "insightLine" : "stackedInsightLine"
        opensPicker: root.headerTappable
        services: root.screen.services
        width: root.width
        height: implicitHeight
        y: {
            const top = column.y + column.height
            const free = root.height - root.content.verticalPadding - top
            return top + Math.max(0, (free - implicitHeight) / 2)
        }
        mode: root.screen.homeInsightMode
        comparison: root.values.comparison
        yearlyProgress: root.screen.yearlyProgress
        message: root.values.message
        enableAnimation: root.enableAnimation
        colorThemePreset: root.screen.colorThemePreset
        settings: root.screen.settings
        onModePicked: mode => root.screen.homeInsightMode = mode
    }
}
