// The app's icon in the share images' watermark: 24 points, clipped to a continuous rounded square of radius 6.
// A missing icon leaves the square empty.
import QtQuick
import Vexlo.Presentation

ShareImageView {
    objectName: "watermarkIcon"
    width: 24
    height: 24
    implicitWidth: 24
    implicitHeight: 24
    image: ShareImageStyle.appIconImage
}
