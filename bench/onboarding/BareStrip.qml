import QtQuick

// One strip as wide as the window and as high as the welcome screen's three emoji rows, drawn once into a texture
// and moved sideways for ever on the render thread, where the rows stand.
Rectangle {
    id: root

    color: "#F2F0EF"

    Item {
        y: root.height * 0.26
        width: root.width
        height: 3 * 48

        Rectangle {
            id: strip
            width: 2 * root.width
            height: parent.height
            layer.enabled: true
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#ED772F" }
                GradientStop { position: 0.5; color: "#34C759" }
                GradientStop { position: 1; color: "#ED772F" }
            }

            XAnimator on x {
                // Started once the window has its size, which sets the distance and the time.
                running: root.width > 0
                from: 0
                to: -root.width
                duration: root.width / 20 * 1000
                loops: Animation.Infinite
            }
        }
    }
}
