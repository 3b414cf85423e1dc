// One movie of the module's media, muted and repeated without end, filling its square (cropped, never
// letterboxed). It plays while it is in a window, pauses when it leaves one and resumes where it stopped; the
// player goes with the item. A missing movie leaves the square blank.
import QtQuick
import QtMultimedia

Item {
    id: root

    required property string resourceName
    required property string resourceExtension
    readonly property alias player: player
    readonly property bool inWindow: Window.window !== null

    Accessible.ignored: true

    function follow() {
        if (root.inWindow)
            player.play();
        else
            player.pause();
    }

    onInWindowChanged: follow()
    Component.onCompleted: follow()

    MediaPlayer {
        id: player
        objectName: "showcasePlayer"
        // No audio output: the clip has no sound and the player never opens an audio device.
        source: Qt.resolvedUrl("media/" + root.resourceName + "." + root.resourceExtension)
        loops: MediaPlayer.Infinite
        videoOutput: output
    }
    VideoOutput {
        id: output
        objectName: "showcaseVideo"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }
}
