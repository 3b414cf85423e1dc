// Presents `content` as a sheet on regular-width windows and as a full-screen cover on compact ones, from the
// caller's `isPresented`. Exactly one of the two can be up; a change of width class while presented moves the
// content from one to the other, and is no closing. Closing either one (by the user or by `isPresented` false)
// emits `dismissed`.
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
    readonly property bool sheetShown: sheet.visible
    readonly property bool coverShown: cover.visible
    /// Which of the two holds the content now.
    readonly property presentationTargets targets: AdaptiveSheetPresenter.detentPresentationTargets(isPresented, Window.width, detentHeight)

    signal dismissed()

    function sync() {
        if (targets.sheet && !sheet.visible)
            sheet.open()
        if (!targets.sheet && sheet.visible)
            sheet.close()
        if (targets.cover && !cover.visible)
            cover.open()
        if (!targets.cover && cover.visible)
            cover.close()
    }
    onTargetsChanged: sync()
    Component.onCompleted: sync()

    Popup {
        id: sheet
        objectName: "adaptiveSheet"
        parent: Overlay.overlay
        modal: true
        dim: true
        padding: 0
        // Scrolled content stays inside the sheet: it never reaches over the dimmed screen around it.
        clip: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        readonly property bool detent: root.detentHeight > 0
        readonly property rect detentFrame: AdaptiveSheetPresenter.detentSheetFrame(parent ? parent.width : 0, parent ? parent.height : 0, root.detentHeight)
        width: detent ? detentFrame.width : root.formWidth > 0 ? root.formWidth : Math.min(540, parent ? parent.width - 40 : 540)
        height: detent ? detentFrame.height : parent ? (root.formWidth > 0 ? parent.height - 48 : Math.min(620, parent.height - 80)) : 620
        x: detent ? detentFrame.x : parent ? (parent.width - width) / 2 : 0
        y: detent ? detentFrame.y : parent ? (parent.height - height) / 2 : 0
        // Along a phone's bottom edge the lower corners run on below it: the clip squares them off.
        background: Item {
            Rectangle {
                objectName: "adaptiveSheetGround"
                anchors.fill: parent
                anchors.bottomMargin: sheet.detent && !root.regular ? -radius : 0
                radius: root.cornerRadius
                color: Colors.systemBackground
            }
        }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
        }
        contentItem: Loader {
            active: sheet.visible
            sourceComponent: root.content
        }
        /// Closed because a change of width class hands the content to the cover: that is no closing. Told as
        /// the closing starts (a close asked for again while it runs is no new one).
        property bool handingOver: false
        onAboutToHide: handingOver = root.targets.cover
        onClosed: {
            if (root.isPresented && root.regular)
                root.isPresented = false
            if (!handingOver)
                root.dismissed()
            handingOver = false
        }
    }

    Popup {
        id: cover
        objectName: "adaptiveCover"
        parent: Overlay.overlay
        modal: true
        dim: false
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnEscape
        Presentation.covers: opened
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        background: Rectangle { color: Colors.systemBackground }
        enter: Transition {
            NumberAnimation { property: "y"; from: cover.height; to: 0; duration: 350; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: 0; to: cover.height; duration: 300; easing.type: Easing.InCubic }
        }
        contentItem: Loader {
            active: cover.visible
            sourceComponent: root.content
        }
        /// Closed because a change of width class hands the content to the sheet.
        property bool handingOver: false
        onAboutToHide: handingOver = root.targets.sheet
        onClosed: {
            if (root.isPresented && !root.regular)
                root.isPresented = false
            if (!handingOver)
                root.dismissed()
            handingOver = false
        }
    }
}
