// A capsule backdrop for small controls: regular glass from version 26, else the ultra-thin material clipped
// to a capsule. The caller pads its content first; the backdrop follows the content's frame.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

CapsuleGlass {
    materialThickness: MaterialSurface.UltraThin
}
