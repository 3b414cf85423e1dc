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
    // The reveal below writes this text: its markup while streaming, the finished markup after.
    wrapMode: Text.Wrap
    onLinkActivated: link => CoachViewPresenter.openLink(link, WebLinks)
    Accessible.role: Accessible.StaticText
    Accessible.name: plain

    StreamingMarkup {
        id: reveal
        target: root
        active: root.streaming
        fallback: root.markup
        source: root.streaming ? root.source : ""
        interpretsMarkdown: root.markdown
        perGlyph: root.perGlyph
        softness: root.softness
        textColor: root.color
        codeBackground: Colors.withOpacity(Colors.systemGray, 0.2)
        linkColor: Colors.systemBlue
    }
}
