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
    readonly property url movie: Qt.resolvedUrl("media/" + resourceName + "." + resourceExtension)
    // Where to go on once a reopened movie is ready, or -1.
    property int reopenAt: -1
    // Whether the movie has played since it was last reopened: a movie that cannot play at all is not retried.
    property bool playedSinceReopen: true

    Accessible.ignored: true

    function follow() {
        if (root.inWindow)
            player.play();
        else
            player.pause();
    }

    // The pipeline may give up on a resume after the movie left its window: open it again where it stood.
    function reopen() {
        // The position is a 64-bit integer, a type the linter's description of the player lacks.
        // qmllint disable type
        root.reopenAt = player.position;
        // qmllint enable type
        root.playedSinceReopen = false;
        player.stop();
        player.source = "";
        player.source = root.movie;
        if (root.inWindow)
            player.play();
    }

    onInWindowChanged: follow()
    Component.onCompleted: follow()

    MediaPlayer {
        id: player
        objectName: "showcasePlayer"
        // No audio output: the clip has no sound and the player never opens an audio device.
        source: root.movie
        loops: MediaPlayer.Infinite
        videoOutput: output
        onMediaStatusChanged: {
            if (mediaStatus === MediaPlayer.InvalidMedia && root.playedSinceReopen && root.inWindow) {
                root.reopen();
            } else if (mediaStatus === MediaPlayer.BufferedMedia || mediaStatus === MediaPlayer.LoadedMedia) {
                if (root.reopenAt >= 0 && seekable) {
                    // qmllint disable type
                    position = root.reopenAt;
                    // qmllint enable type
                    root.reopenAt = -1;
                }
                if (mediaStatus === MediaPlayer.BufferedMedia && root.reopenAt < 0)
                    root.playedSinceReopen = true;
            }
        }
    }
    VideoOutput {
        id: output
        objectName: "showcaseVideo"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }
}
