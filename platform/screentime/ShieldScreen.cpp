/*
 * Turns one shield configuration into the plain colours, texts and sizes that a view can bind, and
 * paints its icon. The getters store nothing: they work from the configuration and the colour
 * scheme on each call. Those two change only in the setters, which emit the signals that make the
 * view read again. The icon item listens to the same signal to repaint itself.
 */
#include "platform/screentime/ShieldScreen.h"

#include <QPainter>

#include <algorithm>

namespace vexlo::screentime {

namespace {

// Black at an alpha of 0.25 over white gives 0.75 in each channel. The result is always opaque, so
// it can serve as the bottom of a further layer.
QColor over(const QColor& top, const QColor& bottom)
{
    // Source-over of two colours; the backdrop must be opaque for the window, so the bottom is taken as such.
    const double a = top.alphaF();
    auto mix = [a](double t, double b) { return t * a + b * (1.0 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

} // namespace

ShieldScreen::ShieldScreen(QObject* parent) : QObject(parent) {}

void ShieldScreen::setConfiguration(const ShieldConfiguration& configuration)
{
    // An equal configuration emits nothing, which spares the view a new reading of every binding.
    if (configuration == configuration_)
        return;
    configuration_ = configuration;
    Q_EMIT configurationChanged();
}

void ShieldScreen::setDark(bool dark)
{
    const ColorScheme scheme = dark ? ColorScheme::Dark : ColorScheme::Light;
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    Q_EMIT darkChanged();
    // The colours depend on the scheme but notify through this signal; without it the view would
    // keep those of the old style.
    Q_EMIT configurationChanged();
}

QColor ShieldScreen::backdropColor() const
{
    // Built from the bottom up: the system background, the configured colour over it, then the
    // tint of the blur style if there is one. The order matters, as each layer may be translucent.
    const DynamicColor background = configuration_.backgroundColor.value_or(DynamicColor::systemBackground());
    // Nothing of the blocked app lies behind the shield here, so the background colour stands in for it.
    QColor color = over(background.resolved(scheme_), DynamicColor::systemBackground().resolved(scheme_));
    if (configuration_.backgroundBlurStyle)
        color = over(blurStyleTint(*configuration_.backgroundBlurStyle, scheme_), color);
    return color;
}

QSizeF ShieldScreen::iconSize() const
{
    if (!hasIcon())
        return {};
    QSizeF size = configuration_.icon->deviceIndependentSize();
    // Icons are only ever made smaller: 300 by 200 becomes 120 by 80, while 60 by 40 stays as it
    // is.
    if (size.width() > maximumIconSize || size.height() > maximumIconSize)
        size.scale(maximumIconSize, maximumIconSize, Qt::KeepAspectRatio);
    return size;
}

QColor ShieldScreen::resolved(const std::optional<ShieldConfiguration::Label>& label,
                              const DynamicColor& fallback) const
{
    // The fallback goes through the scheme as well, so a missing label still follows light and
    // dark.
    return (label ? label->color : fallback).resolved(scheme_);
}

QString ShieldScreen::titleText() const
{
    // Empty both for a missing title and for one without text; `hasTitle` tells them apart.
    return configuration_.title ? configuration_.title->text : QString();
}

QColor ShieldScreen::titleColor() const
{
    return resolved(configuration_.title, DynamicColor::label());
}

QString ShieldScreen::subtitleText() const
{
    return configuration_.subtitle ? configuration_.subtitle->text : QString();
}

QColor ShieldScreen::subtitleColor() const
{
    return resolved(configuration_.subtitle, DynamicColor::secondaryLabel());
}

QString ShieldScreen::primaryButtonText() const
{
    return configuration_.primaryButtonLabel ? configuration_.primaryButtonLabel->text : QString();
}

QColor ShieldScreen::primaryButtonTextColor() const
{
    return resolved(configuration_.primaryButtonLabel, DynamicColor::white());
}

QColor ShieldScreen::primaryButtonColor() const
{
    // The platform's own button colour when the configuration leaves it unset.
    return configuration_.primaryButtonBackgroundColor.value_or(DynamicColor{QColor(0, 122, 255), QColor(10, 132, 255)})
        .resolved(scheme_);
}

QString ShieldScreen::secondaryButtonText() const
{
    return configuration_.secondaryButtonLabel ? configuration_.secondaryButtonLabel->text : QString();
}

QColor ShieldScreen::secondaryButtonTextColor() const
{
    // The default is the same pair of blues that fills the primary button.
    return resolved(configuration_.secondaryButtonLabel, DynamicColor{QColor(0, 122, 255), QColor(10, 132, 255)});
}

ShieldIconItem::ShieldIconItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShieldIconItem::setScreen(ShieldScreen* screen)
{
    if (screen == screen_)
        return;
    // Without this the former screen would go on repainting the item. On the first call there is
    // no connection yet, and disconnecting does nothing.
    disconnect(connection_);
    screen_ = screen;
    if (screen)
        connection_ = connect(screen, &ShieldScreen::configurationChanged, this, [this] { update(); });
    Q_EMIT screenChanged();
    update();
}

void ShieldIconItem::paint(QPainter* painter)
{
    if (!screen_ || !screen_->hasIcon())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to the item's bounds, so its proportions hold only if the view sizes
    // the item in the ratio of `iconSize`.
    painter->drawImage(boundingRect(), screen_->icon());
}

} // namespace vexlo::screentime
