// One text block of an answer: its inline styles drawn from our own markup. While the answer streams, new
// characters fade in behind a moving reveal front; once it is done the text is drawn as it is.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Coach

StyledText {
    id: root

    /// The block's inline Markdown as written.
    property string source
    /// Its full markup, drawn when not streaming.
    property string markup
    /// What it reads as, without markup: the screen reader's text.
    property string plain
    property bool streaming: false
    /// False: the source is shown as written (no inline Markdown).
    property bool markdown: true
    /// Seconds per revealed character, and the width of the fading edge in characters.
    property real perGlyph: 0.014
    property real softness: 8

    textFormat: Text.RichText
    wrapMode: Text.Wrap
    onLinkActivated: link => CoachViewRules.openLink(link)
    Accessible.role: Accessible.StaticText
    Accessible.name: plain

    // Writes this text: the reveal while streaming, the finished markup after.
    StreamingMarkup {
        id: reveal
        target: root
        active: root.streaming
        fallback: root.markup
        source: root.streaming ? root.source : ""
        interpretsMarkdown: root.markdown
        softness: root.softness
        textColor: root.color
        codeBackground: Colors.withOpacity(Colors.systemGray, 0.2)
        linkColor: Colors.systemBlue
        // The front starts at 0 and moves to the end whenever the text grows.
        onCountChanged: root.advanceReveal(count)
        Component.onCompleted: root.advanceReveal(count)
    }

    NumberAnimation {
        id: revealAnimation
        target: reveal
        property: "revealed"
        easing.type: Easing.OutQuad
    }

    /// The front's end value: the animation's target while it runs.
    property real revealTarget: 0

    function advanceReveal(count: int) {
        if (!root.streaming)
            return;
        const target = count + root.softness;
        if (root.revealTarget < target) {
            const seconds = Math.min(0.5, Math.max(0.16, (target - root.revealTarget) * root.perGlyph));
            revealAnimation.stop();
            revealAnimation.from = reveal.revealed;
            revealAnimation.to = target;
            revealAnimation.duration = seconds * 1000;
            root.revealTarget = target;
            revealAnimation.start();
        } else {
            revealAnimation.stop();
            root.revealTarget = target;
            reveal.revealed = target;
        }
    }
}
