// The soft shadow of a rounded shape (the toolkit's shadow(color:radius:x:y:)); put it first in the shape's parent, or give it z: -1.
import QtQuick

Item {
    id: root

    /// The shape that casts the shadow; the shadow takes its size (fill it, or anchor it yourself).
    property real cornerRadius: 0
    property color color: Qt.rgba(0, 0, 0, 0.33)
    /// The blur radius in points.
    property real radius: 10
    property real offsetX: 0
    property real offsetY: 0

    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software

    ShaderEffect {
        objectName: "shadowEffect"
        visible: root.shaders && root.color.a > 0
        x: root.offsetX - root.radius * 2
        y: root.offsetY - root.radius * 2
        width: root.width + root.radius * 4
        height: root.height + root.radius * 4
        property size itemSize: Qt.size(width, height)
        property size shapeSize: Qt.size(root.width, root.height)
        property real radius: root.cornerRadius
        property real spread: root.radius
        property vector4d color: Qt.vector4d(root.color.r, root.color.g, root.color.b, root.color.a)
        fragmentShader: "qrc:/qt/qml/Vexlo/UI/shaders/shadow.frag.qsb"
    }

    // The software renderer runs no shaders: three widening translucent layers stand in for the blur.
    Rectangle {
        readonly property real grow: root.radius
        visible: !root.shaders && root.color.a > 0
        x: root.offsetX - grow
        y: root.offsetY - grow
        width: root.width + grow * 2
        height: root.height + grow * 2
        radius: root.cornerRadius + grow
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 3)
    }
    Rectangle {
        readonly property real grow: root.radius * 2 / 3
        visible: !root.shaders && root.color.a > 0
        x: root.offsetX - grow
        y: root.offsetY - grow
        width: root.width + grow * 2
        height: root.height + grow * 2
        radius: root.cornerRadius + grow
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 3)
    }
    Rectangle {
        readonly property real grow: root.radius / 3
        visible: !root.shaders && root.color.a > 0
        x: root.offsetX - grow
        y: root.offsetY - grow
        width: root.width + grow * 2
        height: root.height + grow * 2
        radius: root.cornerRadius + grow
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 3)
    }
}
