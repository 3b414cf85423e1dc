/*
 * Turns a text into a QR image for sharing and paints it as a QML item. The setters store a new
 * text or scheme and call regenerate, which builds the image with shareQrCode at the size
 * shareQrCodeSide gives; paint then scales the finished image into the item, centred.
 */
#include "app/preferences/QrShareCode.h"

#include "app/presentation/share/ShareImageStyle.h"
#include "platform/ui/QrCode.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace vexlo::preferences {

QImage shareQrCode(const QString& text, bool dark, const QImage& logo, int sidePixels)
{
    // The logo hides modules in the middle, and the redundancy of the Quartile level has to make
    // up for them; a lower level leaves less to spare.
    const std::optional<ui::QrSymbol> symbol = ui::QrSymbol::encode(text, ui::QrErrorLevel::Quartile);
    if (!symbol)
        return {};
    ui::QrDesign design;
    design.foreground = dark ? QColor(Qt::white) : QColor(Qt::black);
    design.background = dark ? QColor(Qt::black) : QColor(Qt::white);
    design.quietModules = 3;
    design.modules = ui::QrShape::Circle;
    design.eyes = ui::QrShape::Circle;
    design.logo = logo;
    design.logoFraction = 0.25;
    return ui::renderQrCode(*symbol, design, sidePixels);
}

int shareQrCodeSide(qreal devicePixelRatio)
{
    // A ratio of 2.75 gives 2048 and 1.5 gives 1024; the max keeps a ratio below 1 from giving 0.
    return 1024 * std::max(1, static_cast<int>(std::floor(devicePixelRatio)));
}

QrShareCodeItem::QrShareCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setSmooth(false);
}

void QrShareCodeItem::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    Q_EMIT textChanged();
    regenerate();
}

void QrShareCodeItem::setDark(bool dark)
{
    if (dark_ == dark)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    regenerate();
}

void QrShareCodeItem::regenerate()
{
    // Until the item is in a window, the application's ratio stands in.
    const qreal ratio = window() ? window()->devicePixelRatio() : qGuiApp->devicePixelRatio();
    image_ = shareQrCode(text_, dark_, presentation::shareAppIconImage(), shareQrCodeSide(ratio));
    ready_ = true;
    Q_EMIT imageChanged();
    update();
}

void QrShareCodeItem::paint(QPainter* painter)
{
    if (image_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal side = std::min(width(), height());
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), image_);
}

} // namespace vexlo::preferences
