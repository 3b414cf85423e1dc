// One elapsed time as the workout clock shows it ("62:05"), bold, with digits of equal width so the clock does
// not jitter. The caller picks the text style.
import QtQuick
import Vexlo.UI
import Vexlo.LiveWorkout

StyledText {
    /// Seconds.
    property real elapsedTime: 0

    text: ElapsedTimeFormatter.format(elapsedTime)
    textFormat: Text.PlainText
    weight: Font.Bold
    monospacedDigits: true
    color: Colors.primary
}
