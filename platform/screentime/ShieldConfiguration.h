#pragma once
// What the platform's shield service draws for a blocked app or web domain, as a shield extension hands it back.
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vexlo::screentime {

/// Light or dark: the interface style a dynamic colour is resolved for.
enum class ColorScheme { Light, Dark };

/// A colour that may differ between the light and the dark interface style, as the platform's
/// system colours do. A fixed colour has the same value in both.
struct DynamicColor
{
    QColor light;
    QColor dark;

    static DynamicColor fixed(const QColor& color) { return {color, color}; }
    static DynamicColor systemBackground();
    static DynamicColor label();
    static DynamicColor secondaryLabel();
    static DynamicColor white() { return fixed(QColor(255, 255, 255)); }

    QColor resolved(ColorScheme scheme) const { return scheme == ColorScheme::Dark ? dark : light; }
    bool operator==(const DynamicColor&) const = default;
};

/// The platform's blur-effect styles a shield can use, by their raw values.
enum class BlurStyle {
    Light = 1,
    Dark = 2,
    Regular = 4,
    Prominent = 5,
    SystemUltraThinMaterial = 6,
    SystemThinMaterial = 7,
    SystemMaterial = 8,
    SystemThickMaterial = 9,
    SystemChromeMaterial = 10,
};

/// The style's name as scripts see it ("systemThinMaterial").
QString blurStyleName(BlurStyle style);
/// The veil the style lays over what lies behind it, for the given interface style.
QColor blurStyleTint(BlurStyle style, ColorScheme scheme);

/// The platform's shield configuration record. Every field is optional; the shield service draws what is set.
struct ShieldConfiguration
{
    /// A text and the colour it is drawn in.
    struct Label
    {
        QString text;
        DynamicColor color;
        bool operator==(const Label&) const = default;
    };

    std::optional<BlurStyle> backgroundBlurStyle;
    std::optional<DynamicColor> backgroundColor;
    std::optional<QImage> icon;
    std::optional<Label> title;
    std::optional<Label> subtitle;
    std::optional<Label> primaryButtonLabel;
    std::optional<DynamicColor> primaryButtonBackgroundColor;
    std::optional<Label> secondaryButtonLabel;

    bool operator==(const ShieldConfiguration&) const = default;
};

/// "#RRGGBB", or "#RRGGBBAA" when the colour is not opaque.
QString hexText(const QColor& color);

/// The configuration as scripts read it, colours resolved for `scheme` and written as hex text; fields that
/// are not set are left out, the icon appears as its size in points.
QJsonObject toJson(const ShieldConfiguration& configuration, ColorScheme scheme);

} // namespace vexlo::screentime
