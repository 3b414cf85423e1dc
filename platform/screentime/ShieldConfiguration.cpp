/*
 * Turns a shield's configuration into colours that can be drawn and JSON that scripts can read.
 * Colours are stored as light and dark pairs and narrowed to one scheme only on output, when
 * toJson resolves them and passes them to hexText. The functions keep no state, so a result
 * depends on the arguments alone.
 */
#include "platform/screentime/ShieldConfiguration.h"

#include <QJsonValue>

namespace vexlo::screentime {

// The pair is ordered light, then dark. These values are the reverse of label()'s, which keeps
// text in contrast with the background in both schemes.
DynamicColor DynamicColor::systemBackground()
{
    return {QColor(255, 255, 255), QColor(0, 0, 0)};
}

DynamicColor DynamicColor::label()
{
    return {QColor(0, 0, 0), QColor(255, 255, 255)};
}

DynamicColor DynamicColor::secondaryLabel()
{
    // 60% opaque, so the secondary text takes on a little of whatever it is drawn over.
    return {QColor(60, 60, 67, 153), QColor(235, 235, 245, 153)};
}

QString blurStyleName(BlurStyle style)
{
    switch (style) {
    case BlurStyle::Light:
        return QStringLiteral("light");
    case BlurStyle::Dark:
        return QStringLiteral("dark");
    case BlurStyle::Regular:
        return QStringLiteral("regular");
    case BlurStyle::Prominent:
        return QStringLiteral("prominent");
    case BlurStyle::SystemUltraThinMaterial:
        return QStringLiteral("systemUltraThinMaterial");
    case BlurStyle::SystemThinMaterial:
        return QStringLiteral("systemThinMaterial");
    case BlurStyle::SystemMaterial:
        return QStringLiteral("systemMaterial");
    case BlurStyle::SystemThickMaterial:
        return QStringLiteral("systemThickMaterial");
    case BlurStyle::SystemChromeMaterial:
        return QStringLiteral("systemChromeMaterial");
    }
    // Reached only by a value outside the enumerators, such as 3 cast to BlurStyle. With no
    // default case, compilers can warn when a new style is not handled above.
    return QStringLiteral("unknown");
}

// Light and Dark ignore the scheme; the other styles take their veil and opacity from it.
// SystemThinMaterial, for example, gives white at 0.65 in light and (28, 28, 30) at 0.7 in dark.
// Within a scheme the System materials grow more opaque from ultra-thin through thin, plain and
// thick to chrome, so keep that order when tuning a number.
QColor blurStyleTint(BlurStyle style, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::Dark;
    const QColor lightVeil(255, 255, 255);
    const QColor darkVeil(28, 28, 30);
    auto veil = [&](const QColor& base, double alpha) {
        QColor c = base;
        c.setAlphaF(float(alpha));
        return c;
    };
    switch (style) {
    case BlurStyle::Light:
        return veil(lightVeil, 0.6);
    case BlurStyle::Dark:
        return veil(darkVeil, 0.7);
    case BlurStyle::Regular:
    case BlurStyle::SystemMaterial:
        return veil(dark ? darkVeil : lightVeil, dark ? 0.82 : 0.78);
    case BlurStyle::Prominent:
    case BlurStyle::SystemThickMaterial:
        return veil(dark ? darkVeil : lightVeil, dark ? 0.9 : 0.88);
    case BlurStyle::SystemUltraThinMaterial:
        return veil(dark ? darkVeil : lightVeil, dark ? 0.55 : 0.45);
    case BlurStyle::SystemThinMaterial:
        return veil(dark ? darkVeil : lightVeil, dark ? 0.7 : 0.65);
    case BlurStyle::SystemChromeMaterial:
        return veil(dark ? darkVeil : lightVeil, dark ? 0.92 : 0.9);
    }
    // A value outside the enumerators lays no veil at all.
    return Qt::transparent;
}

// Converts to RGB first, so a colour specified as HSV, say, still yields its red, green and blue.
// Each part is padded to two digits: (60, 60, 67, 153) becomes "#3C3C4399". Alpha comes last,
// whereas QColor reads eight digits as "#AARRGGBB", so such text must not be handed straight back
// to QColor.
QString hexText(const QColor& color)
{
    const QColor rgb = color.toRgb();
    QString text = QStringLiteral("#%1%2%3")
                       .arg(rgb.red(), 2, 16, QLatin1Char('0'))
                       .arg(rgb.green(), 2, 16, QLatin1Char('0'))
                       .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
    if (rgb.alpha() != 255)
        text += QStringLiteral("%1").arg(rgb.alpha(), 2, 16, QLatin1Char('0'));
    return text.toUpper();
}

namespace {

QJsonObject labelJson(const ShieldConfiguration::Label& label, ColorScheme scheme)
{
    return {{QStringLiteral("text"), label.text}, {QStringLiteral("color"), hexText(label.color.resolved(scheme))}};
}

} // namespace

// An unset field leaves its key out, while a label that is set but has empty text still appears as
// an object. QJsonObject keeps its keys sorted, so the order of the inserts doesn't affect the
// output.
QJsonObject toJson(const ShieldConfiguration& configuration, ColorScheme scheme)
{
    QJsonObject json;
    if (configuration.backgroundBlurStyle)
        json.insert(QStringLiteral("backgroundBlurStyle"), blurStyleName(*configuration.backgroundBlurStyle));
    if (configuration.backgroundColor)
        json.insert(QStringLiteral("backgroundColor"), hexText(configuration.backgroundColor->resolved(scheme)));
    if (configuration.icon) {
        // Divides the pixel size by the image's own pixel ratio: 120 by 120 pixels at ratio 2 is
        // reported as 60 by 60.
        const QSizeF points = configuration.icon->deviceIndependentSize();
        json.insert(QStringLiteral("icon"), QJsonObject{{QStringLiteral("width"), points.width()},
                                                        {QStringLiteral("height"), points.height()}});
    }
    if (configuration.title)
        json.insert(QStringLiteral("title"), labelJson(*configuration.title, scheme));
    if (configuration.subtitle)
        json.insert(QStringLiteral("subtitle"), labelJson(*configuration.subtitle, scheme));
    if (configuration.primaryButtonLabel)
        json.insert(QStringLiteral("primaryButtonLabel"), labelJson(*configuration.primaryButtonLabel, scheme));
    if (configuration.primaryButtonBackgroundColor)
        json.insert(QStringLiteral("primaryButtonBackgroundColor"),
                    hexText(configuration.primaryButtonBackgroundColor->resolved(scheme)));
    if (configuration.secondaryButtonLabel)
        json.insert(QStringLiteral("secondaryButtonLabel"), labelJson(*configuration.secondaryButtonLabel, scheme));
    return json;
}

} // namespace vexlo::screentime
