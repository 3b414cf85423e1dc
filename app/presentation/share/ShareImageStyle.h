#pragma once
// What every share image takes from the app rather than from its inputs: the watermark (the app's icon and the
// product's web domain), the ink of a transparent image, and fonts that keep to greyscale antialiasing.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// Black ink for the dark appearance, white for the light one (an `Appearance` as int); the secondary ink is
/// the same at 0.6.
QColor sharePrimaryInk(int appearance);
QColor shareSecondaryInk(int appearance);
/// The product's web domain ("vexlo.app"), as the watermark shows it.
QString shareWebDomain();
/// The app's icon for the 24-point watermark: drawn once for the process at three times that size, clipped to
/// a continuous rounded square of radius 6. Null when the icon is missing (the watermark then keeps an empty
/// square).
QImage shareAppIconImage();
/// The fonts of share images: a fixed size, or a text style at the default text size (an image does not follow
/// the reader's text size). Greyscale antialiasing only: the screen's subpixel colours would fringe every glyph
/// once the image lies over other pixels.
QFont shareImageFont(qreal size, int weight, int design);
QFont shareImageTextStyle(int style, int weight, int design);

/// QML's view of the above (singleton `ShareImageStyle`).
class ShareImageStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString webDomain READ webDomain CONSTANT)
    /// A QImage (null when the icon is missing).
    // QVariant: QML has no image type; it passes the QImage on as it is.
    Q_PROPERTY(QVariant appIconImage READ appIconImage CONSTANT)

public:
    using QObject::QObject;
    QString webDomain() const { return shareWebDomain(); }
    QVariant appIconImage() const { return QVariant::fromValue(shareAppIconImage()); }
    Q_INVOKABLE QColor primaryInk(int appearance) const { return sharePrimaryInk(appearance); }
    Q_INVOKABLE QColor secondaryInk(int appearance) const { return shareSecondaryInk(appearance); }
    Q_INVOKABLE QFont imageFont(qreal size, int weight, int design) const
    {
        return shareImageFont(size, weight, design);
    }
    Q_INVOKABLE QFont imageTextStyle(int style, int weight, int design) const
    {
        return shareImageTextStyle(style, weight, design);
    }
};

} // namespace vexlo::presentation
