// The glyph of a weather condition: its emoji, in the font, size and colour the caller gives (set `font`).
import QtQuick
import Vexlo.Presentation

Text {
    /// The weather service's raw text of the condition ("mostlyClear"); an unknown one shows a question mark.
    required property string condition

    text: WeatherGlyphs.emoji(condition)
}
