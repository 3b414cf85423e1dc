// Presents `content` as a sheet on regular-width windows and as a full-screen cover on compact ones, from the
// caller's `isPresented`. It is one presentation that takes the form the window's width asks for: a change of width
// class while presented reshapes it in place, and is no closing. The content is made once a presenting, so what
// the person did in it (a sheet opened from it, a scroll, a text typed) outlives the change, and it keeps its place
// in the window's presentation stack. Closing it (by the user or by `isPresented` false) emits `dismissed`.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property bool isPresented: false
    required property Component content
    /// The tall form sheet sizing of the content: 540 wide, as tall as the window allows (regular, from 18).
    property bool tallFormSheet: false
    /// The window's width class; regular from 700 points.
    readonly property bool regular: AdaptiveSheetPresenter.isRegularWidth(Window.width)
    /// A sheet of this fixed height (0: none): a sheet at every width, from the bottom edge when compact.
    property real detentHeight: 0
    /// The sheet's corner radius, which the content's own rounded frame can match.
    property real cornerRadius: 16
    readonly property real formWidth: tallFormSheet ? AdaptiveSheetPresenter.tallFormSheetWidth(Platform.systemVersion, Window.width) : 0
    readonly property bool sheetShown: presentation.visible && !presentation.cover
    readonly property bool coverShown: presentation.visible && presentation.cover
    /// Which form holds the content now.
    readonly property presentationTargets targets: AdaptiveSheetPresenter.detentPresentationTargets(isPresented, Window.width, detentHeight)

    signal dismissed()

    function sync() {
        // The form follows the width while presented and stays as it was while the presentation goes.
        if (targets.sheet || targets.cover)
            presentation.cover = targets.cover
        const wanted = targets.sheet || targets.cover
        if (wanted && !presentation.visible)
            presentation.open()
        if (!wanted && presentation.visible)
            presentation.close()
    }
    onTargetsChanged: sync()
    Component.onCompleted: sync()

    Popup {
        id: presentation
        objectName: "adaptivePresentation"
        /// A full-screen cover; a sheet otherwise.
        property bool cover: false
        /// How far a cover is below its place: it slides up on its way in and down on its way out.
        property real slide: 0
        readonly property bool detent: root.detentHeight > 0
        readonly property rect detentFrame: AdaptiveSheetPresenter.detentSheetFrame(parent ? parent.width : 0, parent ? parent.height : 0, root.detentHeight)
        readonly property real sheetWidth: detent ? detentFrame.width : root.formWidth > 0 ? root.formWidth : Math.min(540, parent ? parent.width - 40 : 540)
        readonly property real sheetHeight: detent ? detentFrame.height : parent ? (root.formWidth > 0 ? parent.height - 48 : Math.min(620, parent.height - 80)) : 620

        parent: Overlay.overlay
        modal: true
        dim: !cover
        padding: 0
        // Scrolled content stays inside the sheet: it never reaches over the dimmed screen around it.
        clip: true
        focus: true
        closePolicy: cover ? Popup.CloseOnEscape : Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Presentation.covers: opened && cover
        width: cover ? (parent ? parent.width : 0) : sheetWidth
        height: cover ? (parent ? parent.height : 0) : sheetHeight
        x: cover ? 0 : detent ? detentFrame.x : parent ? (parent.width - width) / 2 : 0
        y: cover ? slide : detent ? detentFrame.y : parent ? (parent.height - height) / 2 : 0
        // Along a phone's bottom edge the lower corners run on below it: the clip squares them off.
        background: Item {
            Rectangle {
                objectName: "adaptiveSheetGround"
                anchors.fill: parent
                anchors.bottomMargin: !presentation.cover && presentation.detent && !root.regular ? -radius : 0
                radius: presentation.cover ? 0 : root.cornerRadius
                color: Colors.systemBackground
            }
        }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
        // Each way in sets what the other form's way out may have left behind.
        enter: cover ? coverEnter : sheetEnter
        exit: cover ? coverExit : sheetExit
        property Transition sheetEnter: Transition {
            NumberAnimation { property: "slide"; to: 0; duration: 0 }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
        property Transition sheetExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
        }
        property Transition coverEnter: Transition {
            NumberAnimation { property: "opacity"; to: 1; duration: 0 }
            NumberAnimation { property: "scale"; to: 1; duration: 0 }
            NumberAnimation { property: "slide"; from: presentation.height; to: 0; duration: 350; easing.type: Easing.OutCubic }
        }
        property Transition coverExit: Transition {
            NumberAnimation { property: "slide"; from: 0; to: presentation.height; duration: 300; easing.type: Easing.InCubic }
        }
        contentItem: Loader {
            active: presentation.visible
            sourceComponent: root.content
        }
        onClosed: {
            if (root.isPresented)
                root.isPresented = false
            root.dismissed()
        }
    }
}
