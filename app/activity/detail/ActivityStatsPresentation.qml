// The workout statistics panel: a sheet that stays up while the screen behind it keeps working, resting at a
// peek, half height or nearly full height. As a bottom sheet it spans the window with its grabber always shown;
// where the system places sheets at the leading edge and the screen asks for it, it is a 380-point side panel
// whose tallest height stops under the screen's top bars. It cannot be swiped away: the presenting screen
// closes it. The screen owns the resting height: a drag or a tap on the grabber reports the new one through
// `selectionEdited`, and the panel moves when `selection` follows.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root

    property bool isPresented: false
    property bool usesLeadingPlacement: false
    /// A StatsPanelPresenter.Detent.
    property int selection: StatsPanelPresenter.Medium
    /// The height of the presenting screen's top bars (StatsToolbarInsetReader.inset).
    property real toolbarInset: 0
    required property Component content

    signal selectionEdited(int detent)
    /// Escape with the focus in the panel: the screen decides.
    signal escapePressed()

    /// The screen's Tab bridges (TabBridge) before its first and after its last control: Tab runs from the screen
    /// into the panel and back round, although the panel is a popup of its own.
    property Item screenStart: null
    property Item screenEnd: null
    /// The open panel's first and last controls in Tab's order; null while it is closed or has none.
    function firstInPanel() {
        return panel.opened ? frame.firstControl() : null;
    }
    function lastInPanel() {
        return panel.opened ? frame.lastControl() : null;
    }

    readonly property int systemVersion: Platform.systemVersion
    readonly property bool leading: StatsPanelPresenter.leadingPlacement(usesLeadingPlacement, systemVersion)
    readonly property real windowHeight: panel.parent ? panel.parent.height : 0
    readonly property real windowWidth: panel.parent ? panel.parent.width : 0
    readonly property real containerHeight: ContainerLayout.containerSize.height
    readonly property int shownDetent: StatsPanelPresenter.shownDetent(usesLeadingPlacement, systemVersion, selection)
    readonly property real restingHeight: StatsPanelPresenter.detentHeight(shownDetent, windowHeight, containerHeight,
                                                                       toolbarInset)
    /// True while the user drags the grabber; the panel then follows the hand instead of its resting height.
    property bool dragging: false
    property real dragStartHeight: 0
    property real draggedHeight: 0
    readonly property bool panelShown: panel.visible

    // A panel asked for before the screen is in a window opens once it is, after the panel's own place in the
    // window's overlay has followed.
    readonly property bool inWindow: root.Window.window !== null
    onIsPresentedChanged: isPresented ? openPanel() : panel.close()
    onInWindowChanged: if (isPresented)
        openLater.restart()
    Component.onCompleted: if (isPresented)
        openPanel()

    function openPanel() {
        if (root.inWindow && root.isPresented && panel.parent)
            panel.open()
    }
    Timer {
        id: openLater
        interval: 0
        onTriggered: root.openPanel()
    }

    Popup {
        id: panel
        objectName: "statsPanel"
        parent: Overlay.overlay
        // Not modal: the screen behind keeps its taps and drags at every height.
        modal: !StatsPanelPresenter.backgroundInteraction(root.usesLeadingPlacement, root.systemVersion)
        Presentation.backgroundInteraction: !modal
        dim: false
        closePolicy: Popup.NoAutoClose
        padding: 0
        width: StatsPanelPresenter.panelWidth(root.usesLeadingPlacement, root.systemVersion, root.windowWidth)
        height: root.dragging ? root.draggedHeight : root.restingHeight
        x: 0
        y: root.windowHeight - height

        Behavior on height {
            enabled: !root.dragging
            NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
        }

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
        }

        background: Item {
            objectName: "statsPanelBackground"
            readonly property real radius: StatsPanelPresenter.cornerRadius(root.usesLeadingPlacement, root.systemVersion,
                                                                        PresentationHelpers.displayCornerRadius)
            // A soft fade above the top edge lifts the panel off the screen behind it.
            Rectangle {
                objectName: "statsPanelShade"
                y: -10
                width: parent.width
                height: 10 + parent.radius
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.3 : 0.06) }
                }
            }
            Rectangle {
                objectName: "statsPanelSurface"
                anchors.fill: parent
                // Only the top corners round: the panel stands on the window's bottom edge.
                anchors.bottomMargin: -radius
                radius: parent.radius
                color: Colors.cardBackground
                // A hairline edge keeps the panel apart from a screen of the same colour behind it.
                border.width: 0.5
                border.color: Colors.separator
            }
        }

        // Its id makes the assignment immediate: the screen's Tab bridges ask the frame for its ends.
        // qmllint disable deferred-property-id
        contentItem: StatsPanelFrame {
            id: frame
            // qmllint enable deferred-property-id
            objectName: "statsPanelFrame"
            afterLast: () => root.screenStart ? root.screenStart.nextItemInFocusChain(true) : null
            beforeFirst: () => root.screenEnd ? root.screenEnd.nextItemInFocusChain(false) : null
            onEscapePressed: root.escapePressed()
            grabberShown: StatsPanelPresenter.dragIndicatorVisible(root.usesLeadingPlacement, root.systemVersion)
            content: root.content
            loaded: panel.visible
            onDragMoved: offset => {
                if (!root.dragging) {
                    root.dragStartHeight = panel.height
                    root.draggedHeight = panel.height
                    root.dragging = true
                }
                root.draggedHeight = StatsPanelPresenter.draggedHeight(root.usesLeadingPlacement, root.systemVersion,
                                                                   root.dragStartHeight - offset, root.windowHeight,
                                                                   root.containerHeight, root.toolbarInset)
            }
            onDragEnded: {
                const detent = StatsPanelPresenter.settledDetent(root.usesLeadingPlacement, root.systemVersion,
                                                             root.draggedHeight, root.windowHeight,
                                                             root.containerHeight, root.toolbarInset)
                root.dragging = false
                root.selectionEdited(detent)
            }
            onGrabberTapped: root.selectionEdited(StatsPanelPresenter.nextDetent(root.usesLeadingPlacement,
                                                                              root.systemVersion, root.selection))
        }
    }
}
