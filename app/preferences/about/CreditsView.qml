// The open-source credits: a card for each project Vexlo is built with, the libraries it links and the fonts it
// draws with, the licence's text as its installed package gives it behind "Show licence", a tap opening the
// project's page; then a thank-you note.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet

    /// Opens a project's page (the in-app browser).
    signal openPage(string url)

    objectName: "creditsView"
    //: Credits page title
    title: qsTr("Open Source Credits")
    spacing: 24
    bottomPadding: 32

    readonly property CreditsModel libraries: CreditsModel {}

    Column {
        width: parent.width
        spacing: 8
        StyledText {
            visible: !Platform.hasGlass
            //: Credits page title
            text: qsTr("Open Source Credits")
            textStyle: Typography.LargeTitle
            weight: Font.Bold
            design: Typography.Rounded
        }
        StyledText {
            width: parent.width
            wrapMode: Text.Wrap
            //: Credits page subtitle
            text: qsTr("Vexlo is built with the help of these amazing open source libraries:")
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
        }
    }

    Column {
        width: parent.width
        spacing: 16
        Repeater {
            model: sheet.libraries
            delegate: Item {
                id: card
                required property string name
                required property string libraryDescription
                required property string url
                required property string license
                required property string licenseText
                required property int index
                property bool showsLicense: false
                objectName: "libraryCard_" + index
                width: parent.width
                height: body.height + 32
                Accessible.role: Accessible.Button
                Accessible.name: name + ", " + license
                Accessible.onPressAction: card.open()
                activeFocusOnTab: true
                Keys.onReturnPressed: card.open()
                Keys.onEnterPressed: card.open()
                Keys.onSpacePressed: card.open()
                FocusRing {
                    cornerRadius: 20
                }

                function open() {
                    const page = sheet.libraries.browsableUrl(card.url)
                    if (page.length > 0)
                        sheet.openPage(page)
                }

                RoundedGlassCard {
                    anchors.fill: parent
                    cornerRadius: 20
                    Item {}
                }
                TapHandler {
                    onTapped: card.open()
                }
                Column {
                    id: body
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    Item {
                        width: parent.width
                        height: nameColumn.height
                        Column {
                            id: nameColumn
                            width: parent.width - 24
                            spacing: 4
                            StyledText {
                                text: card.name
                                textStyle: Typography.Headline
                                weight: Font.DemiBold
                                design: Typography.Rounded
                            }
                            StyledText {
                                objectName: "libraryLicense"
                                text: card.license
                                textStyle: Typography.Caption
                                design: Typography.Rounded
                                color: Colors.secondaryLabel
                            }
                        }
                        Symbol {
                            anchors.right: parent.right
                            name: "arrow.up.forward"
                            size: 12
                            color: Colors.secondaryLabel
                        }
                    }
                    StyledText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: card.libraryDescription
                        textStyle: Typography.Body
                        design: Typography.Rounded
                        color: Colors.secondaryLabel
                    }
                    StyledText {
                        width: parent.width
                        text: card.url
                        elide: Text.ElideMiddle
                        textStyle: Typography.Caption
                        design: Typography.Rounded
                        color: Colors.blue
                    }
                    StyledText {
                        objectName: "licenseToggle"
                        //: Button that shows or hides a library's licence text
                        text: card.licenseText.length === 0 ? qsTr("Licence text not installed")
                              : card.showsLicense ? qsTr("Hide licence") : qsTr("Show licence")
                        textStyle: Typography.Subheadline
                        weight: Font.Medium
                        design: Typography.Rounded
                        color: card.licenseText.length === 0 ? Colors.tertiaryLabel : Colors.blue
                        Accessible.role: Accessible.Button
                        Accessible.onPressAction: card.showsLicense = !card.showsLicense
                        activeFocusOnTab: card.licenseText.length > 0
                        Keys.onReturnPressed: card.showsLicense = !card.showsLicense
                        Keys.onEnterPressed: card.showsLicense = !card.showsLicense
                        Keys.onSpacePressed: card.showsLicense = !card.showsLicense
                        FocusRing {
                            cornerRadius: 6
                        }
                        TapHandler {
                            enabled: card.licenseText.length > 0
                            onTapped: card.showsLicense = !card.showsLicense
                        }
                    }
                    StyledText {
                        objectName: "licenseText"
                        visible: card.showsLicense
                        width: parent.width
                        wrapMode: Text.Wrap
                        // Addresses in angle brackets are no markup.
                        textFormat: Text.PlainText
                        text: card.showsLicense ? card.licenseText : ""
                        textStyle: Typography.Caption2
                        design: Typography.Monospaced
                        color: Colors.secondaryLabel
                    }
                }
            }
        }
    }

    Column {
        width: parent.width
        spacing: 12
        leftPadding: 16
        rightPadding: 16
        StyledText {
            //: Credits thank you section header
            text: qsTr("Thank You! 💛")
            textStyle: Typography.Title2
            weight: Font.Bold
            design: Typography.Rounded
        }
        StyledText {
            width: parent.width - 32
            wrapMode: Text.Wrap
            //: Credits thank you section message
            text: qsTr("We're grateful to the open source community for creating these incredible tools that make Vexlo possible. Each library represents countless hours of work from talented developers around the world.")
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
        }
    }
}
