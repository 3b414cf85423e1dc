// How a sheet closes: from system version 26 a navigation bar with the system's close button (and an optional
// title); before it a round close button in the top-leading corner over a strip that blurs the content
// progressively from the top. Pad the content's top by `topPadding` so it starts below the chrome.
// From 26 the content begins under the 60-point bar.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    default property alias content: holder.data
    /// Controls at the trailing end of the bar (Save, a menu), after the close button for Tab.
    property alias trailing: trailingHolder.data
    property string title
    /// What the close button's glass blurs; without one it is a translucent tint.
    property Backdrop backdrop: null
    readonly property bool glass: Platform.hasGlass
    /// The content's top inset: 24 under the close bar, 80 under the drawn strip.
    readonly property real topPadding: AdaptiveSheetPresenter.sheetTopPadding(Platform.systemVersion)
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    signal dismiss()

    // Version 26 and later.
    Item {
        objectName: "closeBar"
        visible: root.glass
        z: 1
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 60

        PlainButton {
            id: glassClose
            objectName: "glassCloseButton"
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
                backdrop: root.backdrop
            }
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: 17
                weight: Font.DemiBold
                color: Colors.label
            }
        }
        StyledText {
            objectName: "sheetTitle"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 0
            width: Math.min(implicitWidth, parent.width - 2 * (glassClose.x + glassClose.width + 8))
            elide: Text.ElideRight
            text: root.title
            textStyle: Typography.Headline
            visible: text.length > 0
        }
    }

    // Before version 26: the blur strip and the hand-drawn button.
    Item {
        objectName: "blurStrip"
        visible: !root.glass
        z: 1
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 80

        ShaderEffect {
            objectName: "variableBlur"
            anchors.fill: parent
            visible: root.shadersWork
            // A live copy of the strip under the chrome.
            readonly property Item source: ShaderEffectSource {
                sourceItem: holder
                sourceRect: Qt.rect(0, 0, holder.width, 80)
                live: true
                smooth: true
            }
            property size viewSize: Qt.size(width, height)
            property real maxRadius: 20
            fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/variableblur.frag.qsb"
        }
        Rectangle {
            // Without shaders the strip cannot blur: fade the content out under the button instead.
            anchors.fill: parent
            visible: !root.shadersWork
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.withOpacity(Colors.systemBackground, 0.85) }
                GradientStop { position: 1; color: Colors.withOpacity(Colors.systemBackground, 0) }
            }
        }
    }
    PlainButton {
        objectName: "drawnCloseButton"
        visible: !root.glass
        z: 1
        x: 0
        y: 0
        // The system's default padding around the label, all of it tappable; the ring hugs the label.
        width: 40 + 2 * 16
        height: 40 + 2 * 16
        focusOutset: -12
        //: The close button of a sheet
        Accessible.name: qsTr("Close")
        onTriggered: root.dismiss()

        CloseButtonLabel {
            x: 16
            y: 16
        }
    }

    Row {
        id: trailingHolder
        objectName: "sheetTrailingControls"
        z: 1
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 8
        height: 44
        spacing: 8
    }

    // From 26 the content lies below the navigation bar, as in a navigation stack; before it, under the strip.
    // Declared after the bar's controls, which Tab reaches first, and drawn under them.
    Item {
        id: holder
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.top: parent.top
        anchors.topMargin: root.glass ? 60 : 0
    }
}
