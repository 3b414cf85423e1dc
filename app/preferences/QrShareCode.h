#pragma once
// The share sheet's QR code of the app's store page: level Q, three modules of quiet zone, round modules and eyes,
// the app icon in a centred circle over a quarter of the side, black on white or white on black.
#include "platform/ui/QrCode.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

/// The share code's look: opaque black on white (white on black when dark), a quiet zone of three modules, round
/// modules and eyes, `logo` in a centred circle a quarter of the side wide.
ui::QrDesign shareQrDesign(bool dark, const QImage& logo);

/// The code of `text` drawn `sidePixels` square; an empty (null) image when the text cannot be encoded.
QImage shareQrCode(const QString& text, bool dark, const QImage& logo, int sidePixels);

/// The side of the copied image: 1024 pixels times the screen's whole scale factor.
int shareQrCodeSide(qreal devicePixelRatio);

/// Draws the share code at its pixel grid, without smoothing; made anew when the text or the scheme changes.
class QrShareCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    /// The code is drawn clipped to a rounded square of this radius.
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    /// Whether a code has been made (it may be empty when the text could not be encoded).
    Q_PROPERTY(bool ready READ ready NOTIFY imageChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY imageChanged)

public:
    explicit QrShareCodeItem(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool ready() const { return ready_; }
    bool hasCode() const { return !image_.isNull(); }

    /// The code as the copy action hands it on.
    Q_INVOKABLE QImage image() const { return image_; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();
    void darkChanged();
    void cornerRadiusChanged();
    void imageChanged();

private:
    void regenerate();

    QString text_;
    bool dark_ = false;
    qreal cornerRadius_ = 0;
    bool ready_ = false;
    QImage image_;
};

} // namespace vexlo::preferences
