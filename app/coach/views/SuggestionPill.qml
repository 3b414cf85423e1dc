// A suggested follow-up question; tapping it sends it.
import QtQuick
import Vexlo.Coach

CoachPill {
    glassId: text
}
