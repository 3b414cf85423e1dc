// Thin diagonal lines over the whole frame, in the secondary colour at a quarter opacity; clip it to a shape.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

HatchCanvas {
    color: Colors.withOpacity(Colors.secondary, 0.25)
}
