// A sentence joined from runs of several styles, as the model writes it.
import QtQuick
import Vexlo.UI

StyledText {
    required property string html

    text: html
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: Colors.label
}
