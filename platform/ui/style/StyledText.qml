// Text in one of the platform's text styles (body, headline, caption ...), following the user's text size.
import QtQuick
import Vexlo.UI

Text {
    /// A Typography.TextStyle value.
    property int textStyle: Typography.Body
    /// A QFont weight, or -1 for the style's own (semibold for headline).
    property int weight: -1
    /// A Typography.Design value: Default, Rounded, Serif or Monospaced.
    property int design: Typography.Default
    /// Every digit equally wide, for numbers that change in place.
    property bool monospacedDigits: false
    /// A fixed point size instead of the text style (the framework's "system font of size N"); 0 for the style.
    property real fixedSize: 0

    color: Colors.label
    font: fixedSize > 0 ? Typography.fixedFont(fixedSize, weight < 0 ? Font.Normal : weight, design, monospacedDigits)
                        : Typography.scaledFont(textStyle, Typography.scale, weight, design, monospacedDigits)
}
