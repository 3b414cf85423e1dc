#include "platform/screentime/ShieldScreen.h"

#include <QPainter>

#include <algorithm>

namespace vexlo::screentime {

namespace {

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
    if (configuration == m_configuration)
        return;
    m_configuration = configuration;
    Q_EMIT configurationChanged();
}

void ShieldScreen::setDark(bool dark)
{
    const ColorScheme scheme = dark ? ColorScheme::Dark : ColorScheme::Light;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    Q_EMIT darkChanged();
    Q_EMIT configurationChanged();
}

QColor ShieldScreen::backdropColor() const
{
    const DynamicColor background = m_configuration.backgroundColor.value_or(DynamicColor::systemBackground());
    // Nothing of the blocked app lies behind the shield here, so the background colour stands in for it.
    QColor color = over(background.resolved(m_scheme), DynamicColor::systemBackground().resolved(m_scheme));
    if (m_configuration.backgroundBlurStyle)
        color = over(blurStyleTint(*m_configuration.backgroundBlurStyle, m_scheme), color);
    return color;
}

QSizeF ShieldScreen::iconSize() const
{
    if (!hasIcon())
        return {};
    QSizeF size = m_configuration.icon->deviceIndependentSize();
    if (size.width() > maximumIconSize || size.height() > maximumIconSize)
        size.scale(maximumIconSize, maximumIconSize, Qt::KeepAspectRatio);
    return size;
}

QColor ShieldScreen::resolved(const std::optional<ShieldConfiguration::Label>& label,
                              const DynamicColor& fallback) const
{
    return (label ? label->color : fallback).resolved(m_scheme);
}

QString ShieldScreen::titleText() const
{
    return m_configuration.title ? m_configuration.title->text : QString();
}

QColor ShieldScreen::titleColor() const
{
    return resolved(m_configuration.title, DynamicColor::label());
}

QString ShieldScreen::subtitleText() const
{
    return m_configuration.subtitle ? m_configuration.subtitle->text : QString();
}

QColor ShieldScreen::subtitleColor() const
{
    return resolved(m_configuration.subtitle, DynamicColor::secondaryLabel());
}

QString ShieldScreen::primaryButtonText() const
{
    return m_configuration.primaryButtonLabel ? m_configuration.primaryButtonLabel->text : QString();
}

QColor ShieldScreen::primaryButtonTextColor() const
{
    return resolved(m_configuration.primaryButtonLabel, DynamicColor::white());
}

QColor ShieldScreen::primaryButtonColor() const
{
    // The platform's own button colour when the configuration leaves it unset.
    return m_configuration.primaryButtonBackgroundColor
        .value_or(DynamicColor{QColor(0, 122, 255), QColor(10, 132, 255)})
        .resolved(m_scheme);
}

QString ShieldScreen::secondaryButtonText() const
{
    return m_configuration.secondaryButtonLabel ? m_configuration.secondaryButtonLabel->text : QString();
}

QColor ShieldScreen::secondaryButtonTextColor() const
{
    return resolved(m_configuration.secondaryButtonLabel, DynamicColor{QColor(0, 122, 255), QColor(10, 132, 255)});
}

ShieldIconItem::ShieldIconItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShieldIconItem::setScreen(ShieldScreen* screen)
{
    if (screen == m_screen)
        return;
    disconnect(m_connection);
    m_screen = screen;
    if (screen)
        m_connection = connect(screen, &ShieldScreen::configurationChanged, this, [this] { update(); });
    Q_EMIT screenChanged();
    update();
}

void ShieldIconItem::paint(QPainter* painter)
{
    if (!m_screen || !m_screen->hasIcon())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), m_screen->icon());
}

} // namespace vexlo::screentime
