// The leading part of the home header alone, in the smaller title font: the weather or the welcome message. Not
// inline it keeps 8 points at the sides and, for the welcome message, 120 points clear at the trailing edge; a
// long message shrinks to half size before it is cut.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    required property string welcomeMessage
    property bool isInline: false

    readonly property real sidePadding: isInline ? 0 : 8

    implicitWidth: 320
    implicitHeight: header.showsWeather ? weather.implicitHeight : welcome.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: header.leadingText

    HeaderPresenter {
        id: header
        settings: root.settings
        welcomeMessage: root.welcomeMessage
    }

    // Made only while the weather shows; its component reads this view's ids.
    // qmllint disable unqualified
    Loader {
        id: weather
        active: header.showsWeather
        x: root.sidePadding
        width: root.width - 2 * root.sidePadding
        sourceComponent: Column {
            objectName: "headerLeadingWeather"
            spacing: 0

            Row {
                spacing: 8
                StyledText {
                    objectName: "headerLeadingConditionName"
                    anchors.baseline: leadingTemperature.baseline
                    width: Math.min(implicitWidth, weather.width - leadingTemperature.implicitWidth - 56)
                    text: header.conditionName
                    textStyle: Typography.Title3
                    weight: Font.Bold
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(font.pixelSize / 2)
                    elide: Text.ElideRight
                }
                WeatherIconView {
                    anchors.baseline: leadingTemperature.baseline
                    condition: header.conditionRaw
                    font: Typography.scaledFont(Typography.Title3, Typography.scale, -1, Typography.Default, false)
                }
                StyledText {
                    id: leadingTemperature
                    objectName: "headerLeadingTemperature"
                    text: header.temperatureText
                    textStyle: Typography.Title3
                    design: Typography.Rounded
                    color: Colors.tertiaryLabel
                }
            }
            WeatherAttributionView {}
        }
    }
    // qmllint enable unqualified

    StyledText {
        id: welcome
        objectName: "headerLeadingWelcome"
        visible: !header.showsWeather
        x: root.sidePadding
        width: Math.max(0, root.width - root.sidePadding - (root.isInline ? 0 : 120))
        text: header.welcomeMessage
        textStyle: Typography.Title3
        weight: Font.Bold
        design: Typography.Rounded
        color: Colors.secondaryLabel
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(Typography.font(Typography.Title3).pixelSize / 2)
        elide: Text.ElideRight
    }
}
