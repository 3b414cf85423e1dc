// "How did you find us?": one of twelve sources, with a free text for "Other"; Submit reports it and closes.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding
import Vexlo.Presentation

OnboardingPage {
    id: page
    objectName: "onboardingAttribution"

    required property OnboardingServices services
    property string selectedSource
    property alias otherText: otherField.text
    readonly property alias model: model

    signal advance

    // Full width on every layout: this screen takes no width limit.
    contentWidthLimit: false

    OnboardingAttribution {
        id: model
        services: page.services
    }
    onViewed: model.viewed()

    OnboardingHeader {
        id: header
        x: 16
        y: 24
        width: parent.width - 32
        //: Onboarding attribution title
        title: qsTr("How did you find us?")
        //: Onboarding attribution subtitle
        subtitle: qsTr("This helps us build a better app for you")
    }

    SoftTopScrollEdge {
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        edgeColor: "transparent"

        Flickable {
            id: list
            anchors.fill: parent
            contentHeight: grid.height + otherBox.height + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Grid {
                id: grid
                x: 16
                y: 16
                width: list.width - 32
                columns: 2
                rowSpacing: 12
                columnSpacing: 8

                Repeater {
                    model: page.model.sources()
                    Item {
                        id: card
                        required property var modelData
                        readonly property bool picked: page.selectedSource === modelData.id
                        objectName: "source_" + modelData.id
                        width: (grid.width - grid.columnSpacing) / 2
                        height: 52
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.label
                        Accessible.checkable: true
                        Accessible.checked: picked
                        Accessible.onPressAction: page.toggle(modelData.id)
                        activeFocusOnTab: true
                        Keys.onSpacePressed: page.toggle(modelData.id)
                        Keys.onReturnPressed: page.toggle(modelData.id)
                        Keys.onEnterPressed: page.toggle(modelData.id)

                        AdaptiveGlassSurface {
                            anchors.fill: parent
                            cornerRadius: 16
                            Item {}
                        }
                        Rectangle {
                            objectName: "sourceOutline"
                            anchors.fill: parent
                            radius: 16
                            color: "transparent"
                            border.width: 2
                            border.color: card.picked ? Colors.systemOrange : "transparent"
                            Behavior on border.color { ColorAnimation { duration: 200 } }
                        }
                        Row {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            AppMark {
                                anchors.verticalCenter: parent.verticalCenter
                                diameter: 32
                                name: card.modelData.assetName
                            }
                            StyledText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: card.width - 12 - 32 - 10 - 8
                                elide: Text.ElideRight
                                textStyle: Typography.Subheadline
                                weight: Font.Medium
                                design: Typography.Rounded
                                text: card.modelData.label
                            }
                        }
                        TapHandler { onTapped: page.toggle(card.modelData.id) }
                        FocusRing {}
                    }
                }
            }

            Item {
                id: otherBox
                x: 16
                anchors.top: grid.bottom
                anchors.topMargin: 16
                width: list.width - 32
                height: visible ? 50 : 0
                visible: opacity > 0
                opacity: page.selectedSource === "other" ? 1 : 0
                scale: 0.95 + 0.05 * opacity
                Behavior on opacity { NumberAnimation { duration: 200 } }

                AdaptiveGlassSurface {
                    anchors.fill: parent
                    cornerRadius: 16
                    Item {}
                }
                TextInput {
                    id: otherField
                    objectName: "attributionOther"
                    anchors.fill: parent
                    leftPadding: 16
                    rightPadding: 16
                    verticalAlignment: TextInput.AlignVCenter
                    font: Typography.font(Typography.Body)
                    color: Colors.label
                    clip: true
                    activeFocusOnTab: true
                    // Return in the field sends the answer, as the button does.
                    onAccepted: if (submitButton.enabled)
                        submitButton.clicked()
                    Accessible.role: Accessible.EditableText
                    //: Attribution other source placeholder
                    Accessible.name: qsTr("Tell us where...")
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        visible: otherField.text.length === 0
                        color: Colors.tertiaryLabel
                        text: otherField.Accessible.name
                    }
                    // Inside the field, which clips.
                    FocusRing {
                        cornerRadius: 16
                        outset: -2
                    }
                }

            }
        }
    }

    function toggle(id) {
        selectedSource = selectedSource === id ? "" : id;
    }

    bar: OnboardingButton {
        id: submitButton
        objectName: "attributionSubmit"
        width: parent.width
        enabled: page.selectedSource.length > 0
        //: Attribution submit button
        text: qsTr("Submit")
        onClicked: page.leave(() => {
            page.model.submit(page.selectedSource, page.otherText);
            page.advance();
        })
    }
}
