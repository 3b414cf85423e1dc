// The app's icon in the share images' watermark: 24 points, fitted. A missing icon leaves the square empty.
import QtQuick
import Vexlo.Home

Image {
    objectName: "watermarkIcon"
    width: 24
    height: 24
    source: StepShareExport.appIcon
    sourceSize.width: 72
    sourceSize.height: 72
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
