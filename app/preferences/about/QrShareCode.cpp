/*
 * Encodes a text as a QR symbol, renders it with the app icon in its centre and shows the result
 * as a QML item. A changed text or icon name runs regenerate(), which sizes, encodes and stores
 * the image; paint() only fits that stored image into the item. Until the component is complete
 * the setters just keep their values, and componentComplete() then makes the first code.
 */
#include "app/preferences/about/QrShareCode.h"

#include "app/presentation/AppIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace vexlo::preferences {

ui::QrDesign shareQrDesign(const QImage& logo)
{
    ui::QrDesign design;
    design.foreground = QColor(Qt::black);
    design.background = QColor(Qt::white);
    design.quietModules = 3;
    design.modules = ui::QrShape::Circle;
    design.eyes = ui::QrShape::Circle;
    // A round eye's own pupil is round; a square one in a ring misleads a reader's finder search on large codes.
    design.eyeCentres = ui::QrShape::Circle;
    design.logo = logo;
    design.logoFraction = 0.25;
    return design;
}

QImage shareQrCode(const QString& text, const QImage& logo, int sidePixels)
{
    // Quartile level can restore about a quarter of the codewords, which leaves room for modules
    // hidden under the logo.
    const std::optional<ui::QrSymbol> symbol = ui::QrSymbol::encode(text, ui::QrErrorLevel::Quartile);
    if (!symbol)
        return {};
    return ui::renderQrCode(*symbol, shareQrDesign(logo), sidePixels);
}

QImage shareQrLogo(const QString& iconName, int sidePixels)
{
    // The quarter matches logoFraction in shareQrDesign(): a side of 1024 asks for a 256 pixel
    // icon. Sides under 4 still ask for one pixel.
    return presentation::appIconImage(presentation::appIconFromAlternateName(iconName), false,
                                      std::max(1, sidePixels / 4));
}

int shareQrCodeSide(qreal devicePixelRatio)
{
    // A ratio of 1.75 gives 1024 and 2.5 gives 2048; a ratio below 1 still gives 1024.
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
    if (isComponentComplete())
        regenerate();
}

void QrShareCodeItem::setIconName(const QString& name)
{
    if (iconName_ == name)
        return;
    iconName_ = name;
    Q_EMIT iconNameChanged();
    if (isComponentComplete())
        regenerate();
}

void QrShareCodeItem::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(cornerRadius_, radius))
        return;
    cornerRadius_ = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void QrShareCodeItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    regenerate();
}

void QrShareCodeItem::regenerate()
{
    const qreal ratio = window() ? window()->devicePixelRatio() : qGuiApp->devicePixelRatio();
    const int side = shareQrCodeSide(ratio);
    image_ = shareQrCode(text_, shareQrLogo(iconName_, side), side);
    // Set even when encoding failed, and before imageChanged, which announces both `ready` and
    // `hasCode`.
    ready_ = true;
    Q_EMIT imageChanged();
    update();
}

void QrShareCodeItem::paint(QPainter* painter)
{
    if (image_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The code stays square and centred: an item of 300 by 200 draws it 200 wide, starting at x =
    // 50.
    const qreal side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    if (cornerRadius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, cornerRadius_, cornerRadius_);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setClipPath(clip);
    }
    painter->drawImage(target, image_);
}

} // namespace vexlo::preferences
