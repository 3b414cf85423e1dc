#pragma once

// Colours as the hex texts that themes and settings keep ("ED772F", "#ed772f", "FFF", "80FF0000").

#include <QColor>
#include <QList>
#include <QString>

namespace vexlo {

/// The colour a hex text names. Characters other than letters and digits are trimmed from both
/// ends, then the leading hexadecimal number is read (an "0x" prefix is accepted). The length of
/// the trimmed text picks the layout: 8 is alpha, red, green, blue; 6 is red, green, blue; 3 is one
/// digit each for red, green and blue (times 17); any other length gives red 1, green 1, blue 0 and
/// alpha 1 of 255, an almost transparent near-black. Never fails.
QColor colorFromHex(QStringView hex);

/// Six upper-case hex digits of the colour's red, green and blue, each component × 255 cut toward
/// zero. Components outside 0...1 (extended-range colours) are clamped, never wrapped; an invalid
/// colour gives "000000".
QString toHex(const QColor& color);

/// The same from raw colour components, as a colour space hands them out: red, green, blue (and
/// alpha) in order, or a grey level (and alpha), which stands for equal red, green and blue.
/// No components give "000000".
QString hexFromComponents(const QList<double>& components);

/// The app's accent colour ("ED772F", the classic in-progress colour), made once.
const QColor& brandOrange();

} // namespace vexlo
