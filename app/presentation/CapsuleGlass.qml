// Glass in a capsule from version 26; before it a material background, the whole clipped to a capsule.
// `onMaterial` draws the fallback material as a capsule shape behind the content instead of clipping it.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

ContentModifier {
    id: root

    property bool onMaterial: false
    /// The fallback material's thickness (0 ultra thin .. 3 thick).
    property int materialThickness: 2
    readonly property bool glass: Platform.hasGlass

    behind: [
        GlassShape {
            anchors.fill: parent
            visible: root.glass
        },
        MaterialShape {
            objectName: "capsuleMaterial"
            anchors.fill: parent
            visible: !root.glass
            radius: height / 2
            thickness: root.materialThickness
        }
    ]
}
