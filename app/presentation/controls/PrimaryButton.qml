// The primary call to action: prominent glass from system version 26 (tinted by the caller), else a full-width
// blue bar 56 points high with fully rounded ends, a soft shadow, a hairline border and a white label. The blue
// does not follow the tint.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

GlassProminentButton {
    fallbackHeight: 56
    fallbackRadius: 28
    fallbackFill: Colors.blue
    fallbackForeground: "white"
}
