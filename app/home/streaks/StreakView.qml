// The streak screen: the current streak between its laurels, today against the goal, the last 30 days, the next
// milestone, every badge, the personal best and the way to the streak rules. It loads its figures each time it
// appears. From system version 26 it sits under a navigation bar with the close button; before it, under a
// drawn header over a progressive blur.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    /// The screen's state; the app's uses the shared store and settings, tests hand in their own.
    /// The store and the settings the screen follows, from its host.
    property QtObject dataStore: null
    property QtObject settings: null
    property StreakModel model: StreakModel {
        dataStore: root.dataStore
        settings: root.settings
    }
    readonly property bool modern: Platform.hasGlass
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    signal dismiss()

    ScreenAppearance.onAppeared: model.appeared()

    Rectangle {
        anchors.fill: parent
        color: Colors.appBackground
    }

    // The content scrolls under the bar (or the drawn header) and fades out there.
    SoftTopScrollEdge {
        id: body
        anchors.fill: parent
        edgeHeight: 84

        Flickable {
            id: scroller
            objectName: "streakScroller"
            anchors.fill: parent
            contentHeight: column.y + column.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: column
                objectName: "streakColumn"
                x: 20
                y: root.modern ? 60 + 24 : 80
                width: scroller.width - 40
                spacing: 16
                opacity: root.model.loading ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 150 } }

                StreakHero {
                    width: parent.width
                    height: implicitHeight
                    model: root.model
                }
                StreakTodayCard {
                    objectName: "todayCard"
                    width: parent.width
                    height: implicitHeight
                    model: root.model
                }
                StreakHeatmapSection {
                    objectName: "heatmapSection"
                    width: parent.width
                    height: implicitHeight
                    model: root.model
                }
                StreakNextMilestoneCard {
                    objectName: "nextMilestoneCard"
                    width: parent.width
                    height: implicitHeight
                    visible: root.model.hasNextMilestone
                    model: root.model
                }
                StreakMilestonesSection {
                    objectName: "milestonesSection"
                    width: parent.width
                    height: implicitHeight
                    model: root.model
                }
                Item {
                    objectName: "personalBest"
                    width: parent.width
                    height: bestRow.implicitHeight
                    visible: root.model.showsPersonalBest

                    Row {
                        id: bestRow
                        anchors.horizontalCenter: parent.horizontalCenter
                        StyledText {
                            text: root.model.personalBestPrefix
                            fixedSize: 13
                            color: Colors.withOpacity(Colors.purple, 0.6)
                        }
                        StyledText {
                            objectName: "personalBestDays"
                            text: root.model.personalBestDays
                            fixedSize: 13
                            weight: Font.DemiBold
                            color: Colors.purple
                        }
                        StyledText {
                            objectName: "personalBestRange"
                            visible: text.length > 0
                            text: root.model.personalBestRange
                            fixedSize: 13
                            color: Colors.withOpacity(Colors.purple, 0.4)
                        }
                    }
                }
                PlainButton {
                    id: rulesLink
                    objectName: "rulesLink"
                    width: parent.width
                    height: Math.max(44, linkRow.implicitHeight)
                    focusCornerRadius: 12
                    Accessible.name: root.model.rulesLinkText
                    onTriggered: root.model.showsRules = true

                    Row {
                        id: linkRow
                        anchors.centerIn: parent
                        spacing: 4
                        opacity: 0.4
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "info.circle"
                            size: 14
                            color: Colors.secondaryLabel
                        }
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model.rulesLinkText
                            fixedSize: 12
                            color: Colors.secondaryLabel
                        }
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "streakLoading"
        anchors.centerIn: parent
        running: root.model.loading
        visible: running
        palette.dark: Colors.secondaryLabel
    }

    // Version 26 and later: the navigation bar, its close button at the leading edge and the inline title.
    Item {
        objectName: "streakNavigationBar"
        visible: root.modern
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 60

        PlainButton {
            id: glassClose
            objectName: "streakCloseButton"
            x: 16
            y: 8
            width: 44
            height: 44
            //: The close button of a sheet
            Accessible.name: qsTr("Close")
            onTriggered: root.dismiss()

            GlassSurface {
                anchors.fill: parent
                interactive: true
                pressed: glassClose.pressed
                cornerRadius: width / 2
            }
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: 17
                weight: Font.DemiBold
            }
        }
        StyledText {
            objectName: "streakTitle"
            anchors.centerIn: parent
            text: root.model.title
            textStyle: Typography.Headline
            Accessible.role: Accessible.Heading
        }
    }

    // Earlier systems: the drawn header over a strip that blurs the content under it, most at the top.
    Item {
        objectName: "streakCustomHeader"
        visible: !root.modern
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 80

        ShaderEffect {
            anchors.fill: parent
            visible: root.shadersWork
            readonly property Item source: ShaderEffectSource {
                sourceItem: body
                sourceRect: Qt.rect(0, 0, body.width, 80)
                live: true
                smooth: true
            }
            property size viewSize: Qt.size(width, height)
            property real maxRadius: 20
            fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/variableblur.frag.qsb"
        }
        // A tint over the blur keeps the title legible over busy content; alone where shaders cannot blur.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.withOpacity(Colors.appBackground, root.shadersWork ? 0.6 : 0.85) }
                GradientStop { position: 1; color: Colors.withOpacity(Colors.appBackground, 0) }
            }
        }

        Item {
            x: 20
            y: 16
            width: parent.width - 40
            height: 36

            Item {
                objectName: "streakDrawnCloseButton"
                width: 36
                height: 36
                Accessible.role: Accessible.Button
                //: The close button of a sheet
                Accessible.name: qsTr("Close")
                Accessible.onPressAction: root.dismiss()

                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: Colors.tertiarySystemFill
                }
                Symbol {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 14
                    weight: Font.DemiBold
                    color: Colors.secondaryLabel
                }
                TapHandler {
                    onTapped: root.dismiss()
                }
            }
            StyledText {
                objectName: "streakDrawnTitle"
                anchors.centerIn: parent
                text: root.model.title
                fixedSize: 17
                weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
        }
    }

    // The rules sheet, made when it opens and gone when it closes.
    Popup {
        id: rules
        objectName: "streakRulesPresentation"
        width: root.width
        height: root.height - 12
        y: 12
        padding: 0
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        background: null
        enter: Transition {
            NumberAnimation { property: "y"; from: root.height; to: 12; duration: 320; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: 12; to: root.height; duration: 250; easing.type: Easing.InCubic }
        }
        contentItem: Loader {}
        readonly property Loader loader: contentItem as Loader
        onAboutToShow: loader.source = "StreakRulesSheet.qml"
        onClosed: {
            loader.source = ""
            root.model.showsRules = false
        }
    }

    Connections {
        target: root.model
        function onShowsRulesChanged() {
            root.model.showsRules ? rules.open() : rules.close()
        }
    }
    Connections {
        target: rules.loader.item
        ignoreUnknownSignals: true
        function onDismiss() {
            rules.close()
        }
    }
}
