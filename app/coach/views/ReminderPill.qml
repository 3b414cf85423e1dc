// The coach's offer to add a reminder.
import QtQuick
import Vexlo.UI
import Vexlo.Coach

CoachPill {
    glassId: "reminderPill"
    symbolName: "bell.badge.fill"
    gradientSymbol: false
    symbolColor: Colors.systemRed
    symbolTextStyle: Typography.Caption
}
