/*
 * Builds a QFont from a text style, weight and design, with the size following the user's text
 * scale. font() passes the stored scale to scaledFont(), which works out a whole size and hands it
 * to fixedFont(), where families, size and weight are set. The scale is the one piece of state,
 * changed through setScale().
 */
#include "platform/ui/style/Typography.h"

#include "platform/ui/QmlInstance.h"
#include "platform/ui/style/Fonts.h"

#include <algorithm>
#include <cmath>

namespace vexlo::ui {

Typography* Typography::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Typography>::create();
}

void Typography::setScale(qreal scale)
{
    // Clamping comes before the comparison, so asking for 5 when the scale is already 3.1 emits
    // nothing.
    const qreal clamped = std::clamp(scale, 0.8, 3.1);
    if (qFuzzyCompare(clamped, scale_))
        return;
    scale_ = clamped;
    Q_EMIT scaleChanged();
}

qreal Typography::baseSize(TextStyle style)
{
    switch (style) {
    case LargeTitle:
        return 34;
    case Title:
        return 28;
    case Title2:
        return 22;
    case Title3:
        return 20;
    case Headline:
    case Body:
        return 17;
    case Callout:
        return 16;
    case Subheadline:
        return 15;
    case Footnote:
        return 13;
    case Caption:
        return 12;
    case Caption2:
        return 11;
    }
    // Reached only by a value outside the enum, which gets the body size.
    return 17;
}

int Typography::defaultWeight(TextStyle style)
{
    return style == Headline ? QFont::DemiBold : QFont::Normal;
}

QStringList Typography::families(Design design, qreal size)
{
    const QString emoji = QString::fromLatin1(Fonts::emojiFamily);
    switch (design) {
    case Serif:
        return {QStringLiteral("DejaVu Serif"), emoji};
    case Monospaced:
        return {QString::fromLatin1(Fonts::monospacedFamily), QString::fromLatin1(Fonts::wideFormsFamily), emoji};
    case Default:
    case Rounded:
        break;
    }
    QStringList list;
    // The size is the scaled one: Body at 1.2 arrives as 20 and gains the display cut, while
    // Title3 at 0.8 arrives as 16 and loses it.
    if (size >= 20)
        list << QStringLiteral("Inter Display");
    list << QString::fromLatin1(Fonts::textFamily) << emoji;
    return list;
}

QFont Typography::font(int style, int weight, int design, bool monospacedDigits) const
{
    return scaledFont(style, scale_, weight, design, monospacedDigits);
}

QFont Typography::scaledFont(int style, qreal scale, int weight, int design, bool monospacedDigits)
{
    // QML passes plain integers, so an out-of-range style becomes the nearest end of the enum.
    const auto textStyle = TextStyle(std::clamp(style, int(LargeTitle), int(Caption2)));
    // Headline at 1.5 gives 25.5, rounded to 26. The scale is clamped again because callers of
    // this static method can pass any value.
    const qreal size = std::round(baseSize(textStyle) * std::clamp(scale, 0.8, 3.1));
    return fixedFont(size, weight < 0 ? defaultWeight(textStyle) : weight, design, monospacedDigits);
}

QFont Typography::fixedFont(qreal size, int weight, int design, bool monospacedDigits)
{
    const auto fontDesign = Design(std::clamp(design, int(Default), int(Monospaced)));
    QFont font;
    QStringList families = Typography::families(fontDesign, size);
    // Families are tried in order, so the digits family must come first to supply the digits.
    if (monospacedDigits && fontDesign != Monospaced && Fonts::hasTabularDigits())
        families.prepend(QString::fromLatin1(Fonts::tabularDigitsFamily));
    font.setFamilies(families);
    // A size that rounds to 0 becomes 1, as Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

} // namespace vexlo::ui
