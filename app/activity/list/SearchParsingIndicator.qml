// Shown while a search is being parsed: a spinner over "Thinking" with dots that count up. The invisible widest
// label keeps the text from moving as dots come; assistive technologies read only "Thinking".
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Activity

Item {
    id: indicator

    property bool reduceMotion: false
    readonly property int dotCount: presenter.dotCount

    implicitHeight: column.implicitHeight

    SearchParsingPresenter {
        id: presenter
        reduceMotion: indicator.reduceMotion
        active: indicator.visible
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        BusyIndicator {
            objectName: "parsingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            running: indicator.visible
            implicitWidth: 32
            implicitHeight: 32
        }
        Item {
            objectName: "parsingLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: widest.implicitWidth
            height: widest.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: presenter.accessibleName

            StyledText {
                id: widest
                text: presenter.widestLabel
                textStyle: Typography.Subheadline
                opacity: 0
            }
            StyledText {
                objectName: "parsingText"
                text: presenter.label
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
            }
        }
    }
}
