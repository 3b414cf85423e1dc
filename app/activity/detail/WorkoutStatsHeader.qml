// The stats sheet's header: the kind's symbol on a tinted disc, then the name (after "Indoor" or "Outdoor" where
// the place matters), the date and time, and the weather when the workout recorded it; the coach chat button,
// when there is one, at the trailing end.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    required property WorkoutStatsPresenter presenter
    property Component chatButton: null

    implicitHeight: Math.max(icon.height, texts.implicitHeight, chatLoader.height)

    Item {
        id: icon
        objectName: "statsHeaderIcon"
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 56
        Accessible.ignored: true

        Rectangle {
            objectName: "statsHeaderDisc"
            anchors.fill: parent
            radius: width / 2
            opacity: 0.3
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(root.presenter.kindColor, 1.2) }
                GradientStop { position: 1; color: root.presenter.kindColor }
            }
        }
        Symbol {
            objectName: "statsHeaderSymbol"
            anchors.centerIn: parent
            name: root.presenter.symbolName
            size: 28 * Typography.scale
            color: root.presenter.kindColor
        }
    }

    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: chatLoader.left
        anchors.rightMargin: chatLoader.width > 0 ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            objectName: "statsHeaderTitle"
            width: parent.width
            // A word space between the place and the name: tighter reads as one word.
            spacing: 4
            Accessible.role: Accessible.Heading
            Accessible.name: root.presenter.placeLabel === "" ? root.presenter.kindName
                                                              : root.presenter.placeLabel + " " + root.presenter.kindName

            StyledText {
                objectName: "statsHeaderPlace"
                visible: root.presenter.placeLabel !== ""
                text: root.presenter.placeLabel
                textFormat: Text.PlainText
                textStyle: Typography.Headline
                weight: Font.Bold
                Accessible.ignored: true
            }
            StyledText {
                objectName: "statsHeaderName"
                width: Math.min(implicitWidth, parent.width - x)
                text: root.presenter.kindName
                textFormat: Text.PlainText
                textStyle: Typography.Headline
                weight: Font.Bold
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        StyledText {
            objectName: "statsHeaderDate"
            width: parent.width
            text: root.presenter.dateLine
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            // A long date wraps before "at" and keeps the time whole: the line is built with a no-break space
            // after "at".
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            objectName: "statsHeaderWeather"
            visible: root.presenter.temperature !== undefined || root.presenter.humidity !== undefined
            spacing: 8

            WeatherItem {
                objectName: "statsHeaderTemperature"
                item: root.presenter.temperature
            }
            WeatherItem {
                objectName: "statsHeaderHumidity"
                item: root.presenter.humidity
            }
        }
    }

    Loader {
        id: chatLoader
        objectName: "statsHeaderChat"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        active: root.chatButton !== null && Platform.systemVersion >= 26
        // Unsized, the loader takes its button's size, and none while it loads nothing.
        sourceComponent: root.chatButton
    }

    component WeatherItem: Row {
        id: weather
        /// Undefined, or {symbol, text, primaryColorName, secondaryColorName}.
        property var item
        visible: item !== undefined
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: visible ? item.text : ""

        Symbol {
            objectName: "weatherSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: weather.item === undefined ? "" : weather.item.symbol
            size: 12 * Typography.scale
            color: weather.item !== undefined ? Colors.named(weather.item.primaryColorName) : Colors.secondary
            secondaryColor: weather.item !== undefined ? Colors.named(weather.item.secondaryColorName) : Colors.secondary
        }
        StyledText {
            objectName: "weatherText"
            anchors.verticalCenter: parent.verticalCenter
            text: weather.item !== undefined ? weather.item.text : ""
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            Accessible.ignored: true
        }
    }
}
