// The title and subtitle of an onboarding screen, centred.
import QtQuick
import Vexlo.UI

Column {
    id: header

    property string title
    property string subtitle
    property color titleColor: Colors.label
    property color subtitleColor: Colors.secondaryLabel

    spacing: 12

    StyledText {
        objectName: "onboardingTitle"
        width: header.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textStyle: Typography.LargeTitle
        weight: Font.Bold
        design: Typography.Rounded
        color: header.titleColor
        text: header.title
    }
    StyledText {
        objectName: "onboardingSubtitle"
        width: header.width
        visible: text.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textStyle: Typography.Body
        design: Typography.Rounded
        color: header.subtitleColor
        text: header.subtitle
    }
}
