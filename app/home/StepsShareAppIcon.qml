// The app's icon in the share images' watermark: 24 points, fitted. A missing icon leaves the square empty.
import QtQuick
import Vexlo.Presentation
import Vexlo.Home

ShareImageView {
    objectName: "watermarkIcon"
    width: 24
    height: 24
    image: StepShareExport.appIconImage
}
