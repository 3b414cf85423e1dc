#pragma once
// Text limits counted in user-perceived characters: an emoji with its modifiers, a letter with its combining
// marks and a surrogate pair each count once and are never cut apart.

#include <QString>

namespace vexlo::GraphemeText {

qsizetype count(const QString& text);
/// The first `limit` characters, or the whole text when it is not longer.
QString prefix(const QString& text, qsizetype limit);

} // namespace vexlo::GraphemeText
