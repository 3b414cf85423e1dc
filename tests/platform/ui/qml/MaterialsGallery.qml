// Materials, glass, shapes, shadows and gradients over a busy backdrop, for the gallery screenshots.
import QtQuick
import Vexlo.UI

Rectangle {
    id: page
    color: Colors.systemBackground

    Item {
        id: scenery
        objectName: "scenery"
        anchors.fill: parent

        LinearGradientFill {
            anchors.fill: parent
            colors: [Colors.systemTeal, Colors.systemIndigo, Colors.systemPink]
            startPoint: Qt.point(0, 0)
            endPoint: Qt.point(1, 1)
        }
        Repeater {
            model: 14
            Rectangle {
                required property int index
                x: 0
                y: index * 64
                width: 393
                height: 18
                color: index % 2 ? "#ffffff" : "#111111"
                opacity: 0.85
            }
        }
        StyledText {
            x: 16
            y: 190
            text: "Backdrop text under glass"
            textStyle: Typography.LargeTitle
            weight: Font.Bold
            color: "white"
        }
    }

    Backdrop {
        id: sceneBackdrop
        sourceItem: scenery
    }

    Column {
        x: 16
        y: 16
        spacing: 12
        width: page.width - 32

        Row {
            spacing: 8
            MaterialSurface {
                width: 68
                height: 80
                cornerRadius: 14
                thickness: 0
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "ultraThin"; textStyle: Typography.Caption2; weight: Font.DemiBold }
            }
            MaterialSurface {
                width: 68
                height: 80
                cornerRadius: 14
                thickness: 1
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "thin"; textStyle: Typography.Caption2; weight: Font.DemiBold }
            }
            MaterialSurface {
                width: 68
                height: 80
                cornerRadius: 14
                thickness: 2
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "regular"; textStyle: Typography.Caption2; weight: Font.DemiBold }
            }
            MaterialSurface {
                width: 68
                height: 80
                cornerRadius: 14
                thickness: 3
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "thick"; textStyle: Typography.Caption2; weight: Font.DemiBold }
            }
            MaterialSurface {
                width: 68
                height: 80
                cornerRadius: 14
                thickness: 4
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "ultraThick"; textStyle: Typography.Caption2; weight: Font.DemiBold }
            }
        }

        Row {
            spacing: 10
            GlassSurface {
                objectName: "glassRegular"
                width: 110
                height: 64
                cornerRadius: 20
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "Regular"; textStyle: Typography.Headline }
            }
            GlassSurface {
                objectName: "glassClear"
                width: 110
                height: 64
                cornerRadius: 20
                variant: GlassSurface.Clear
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "Clear"; textStyle: Typography.Headline }
            }
            GlassSurface {
                width: 110
                height: 64
                cornerRadius: 20
                variant: GlassSurface.Clear
                tint: Qt.rgba(0, 0, 0, 0.7)
                backdrop: sceneBackdrop
                StyledText { anchors.centerIn: parent; text: "Tinted"; textStyle: Typography.Headline; color: "white" }
            }
        }

        Row {
            spacing: 10
            GlassButton {
                objectName: "glassButton"
                text: "Resume"
                symbol: "arrow.clockwise"
                backdrop: sceneBackdrop
            }
            GlassButton {
                objectName: "prominentButton"
                text: "Pause"
                symbol: "pause.fill"
                prominent: true
                backdrop: sceneBackdrop
            }
            GlassButton {
                symbol: "xmark"
                backdrop: sceneBackdrop
            }
        }

        Row {
            spacing: 14
            Item {
                width: 110
                height: 70
                SoftShadow { anchors.fill: parent; cornerRadius: 16; radius: 10; offsetY: 5; color: Qt.rgba(0, 0, 0, 0.35) }
                ContinuousRectangle { anchors.fill: parent; radius: 16; fillColor: Colors.cardBackground }
                StyledText { anchors.centerIn: parent; text: "Shadow"; textStyle: Typography.Footnote }
            }
            ContinuousRectangle {
                width: 110
                height: 70
                radius: 16
                fillColor: Colors.withOpacity(Colors.systemBackground, 0.6)
                strokeColor: Colors.label
                strokeWidth: 2
                dashPattern: [6, 4]
                StyledText { anchors.centerIn: parent; text: "Dashed"; textStyle: Typography.Footnote }
            }
            Capsule {
                width: 110
                height: 44
                fillColor: Colors.accentOrange
                StyledText { anchors.centerIn: parent; text: "Capsule"; textStyle: Typography.Headline; color: "white" }
            }
        }

        Row {
            spacing: 14
            LinearGradientFill {
                width: 110
                height: 70
                radius: 16
                colors: [Colors.accentOrange, "transparent"]
                startPoint: Qt.point(0, 1)
                endPoint: Qt.point(1, 0)
            }
            RadialGradientFill {
                width: 110
                height: 70
                radius: 16
                colors: [Colors.withOpacity(Colors.accentOrange, 0.9), "transparent"]
                center: Qt.point(0, 0.5)
                endRadius: 110
            }
            AngularGradientFill {
                width: 70
                height: 70
                radius: 35
                colors: [Colors.systemRed, Colors.systemYellow, Colors.systemGreen, Colors.systemBlue, Colors.systemRed]
            }
        }
    }
}
