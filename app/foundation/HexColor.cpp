#include "app/foundation/HexColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexlo {
namespace {

QStringView trimmedToLettersAndDigits(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && !text[start].isLetterOrNumber())
        ++start;
    while (end > start && !text[end - 1].isLetterOrNumber())
        --end;
    return text.sliced(start, end - start);
}

/// The hexadecimal number at the start of the text; 0 when there are no digits.
quint64 leadingHexNumber(QStringView text)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text = text.sliced(2);
    quint64 value = 0;
    for (const QChar c : text) {
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            break;
        // Saturate rather than wrap: only texts of 3, 6 or 8 characters are read as colours.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = (value << 4) | static_cast<quint64>(digit);
    }
    return value;
}

/// A component × 255, clamped to the byte range (an infinity too); NaN, which has no place in it,
/// gives 0. The tiny allowance keeps 237/255 × 255 from truncating to 236 through rounding error.
int componentByte(double component)
{
    if (std::isnan(component))
        return 0;
    const double scaled = std::clamp(component, 0.0, 1.0) * 255.0;
    return std::min(255, static_cast<int>(scaled + 1e-9));
}

QString hexOf(double red, double green, double blue)
{
    return QString::asprintf("%02X%02X%02X", componentByte(red), componentByte(green), componentByte(blue));
}

} // namespace

QColor colorFromHex(QStringView hex)
{
    const QStringView trimmed = trimmedToLettersAndDigits(hex);
    const quint64 value = leadingHexNumber(trimmed);
    int alpha = 255;
    int red = 0;
    int green = 0;
    int blue = 0;
    switch (trimmed.size()) {
    case 3:
        red = static_cast<int>((value >> 8) & 0xF) * 17;
        green = static_cast<int>((value >> 4) & 0xF) * 17;
        blue = static_cast<int>(value & 0xF) * 17;
        break;
    case 6:
        red = static_cast<int>((value >> 16) & 0xFF);
        green = static_cast<int>((value >> 8) & 0xFF);
        blue = static_cast<int>(value & 0xFF);
        break;
    case 8:
        alpha = static_cast<int>((value >> 24) & 0xFF);
        red = static_cast<int>((value >> 16) & 0xFF);
        green = static_cast<int>((value >> 8) & 0xFF);
        blue = static_cast<int>(value & 0xFF);
        break;
    default:
        alpha = 1;
        red = 1;
        green = 1;
        blue = 0;
        break;
    }
    return QColor::fromRgb(red, green, blue, alpha);
}

QString toHex(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("000000");
    // Extended RGB keeps components beyond 0...1 for the clamp to see; other specs convert exactly.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    return hexOf(rgb.redF(), rgb.greenF(), rgb.blueF());
}

QString hexFromComponents(const QList<double>& components)
{
    if (components.isEmpty())
        return QStringLiteral("000000");
    // A grey-scale space gives a white level (and alpha): all three channels take that level.
    if (components.size() < 3)
        return hexOf(components[0], components[0], components[0]);
    return hexOf(components[0], components[1], components[2]);
}

const QColor& brandOrange()
{
    static const QColor colour = colorFromHex(u"ED772F");
    return colour;
}

} // namespace vexlo
