#pragma once
// The share sheet's QR code of the app's store page: level Q, three modules of quiet zone, round modules and eyes,
// the chosen app icon in a centred circle over a quarter of the side, dark on light in either appearance (a reader
// looks for dark modules on a light ground).
#include "platform/ui/QrCode.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

/// The share code's look: opaque black on white, a quiet zone of three modules, round modules and eyes, `logo` in
/// a centred circle a quarter of the side wide.
ui::QrDesign shareQrDesign(const QImage& logo);

/// The code of `text` drawn `sidePixels` square; an empty (null) image when the text cannot be encoded.
QImage shareQrCode(const QString& text, const QImage& logo, int sidePixels);

/// The logo of the icon named `iconName` (as the icon list names it; the primary icon for any other name), drawn
/// for a code `sidePixels` wide.
QImage shareQrLogo(const QString& iconName, int sidePixels);

/// The side of the copied image: 1024 pixels times the screen's whole scale factor.
int shareQrCodeSide(qreal devicePixelRatio);

/// Draws the share code at its pixel grid, without smoothing; made anew when the text or the icon changes.
class QrShareCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// The chosen app icon's name, whose image sits in the centre.
    Q_PROPERTY(QString iconName READ iconName WRITE setIconName NOTIFY iconNameChanged)
    /// The code is drawn clipped to a rounded square of this radius.
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    /// Whether a code has been made (it may be empty when the text could not be encoded).
    Q_PROPERTY(bool ready READ ready NOTIFY imageChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY imageChanged)

public:
    explicit QrShareCodeItem(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QString iconName() const { return iconName_; }
    void setIconName(const QString& name);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool ready() const { return ready_; }
    bool hasCode() const { return !image_.isNull(); }

    /// The code as the copy action hands it on.
    Q_INVOKABLE QImage image() const { return image_; }

    void paint(QPainter* painter) override;

protected:
    /// One code for all the properties set at creation, not one for each.
    void componentComplete() override;

Q_SIGNALS:
    void textChanged();
    void iconNameChanged();
    void cornerRadiusChanged();
    void imageChanged();

private:
    void regenerate();

    QString text_;
    QString iconName_;
    qreal cornerRadius_ = 0;
    bool ready_ = false;
    QImage image_;
};

} // namespace vexlo::preferences
