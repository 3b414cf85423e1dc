/*
 * Walks a text from one grapheme boundary to the next with Qt's boundary finder, either counting
 * the steps or cutting after a given number of them.
 */
#include "app/foundation/GraphemeText.h"

#include <QTextBoundaryFinder>

namespace vexlo::GraphemeText {

qsizetype count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype graphemes = 0;
    // The finder starts at 0 and returns -1 when no boundary is left, so empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++graphemes;
    return graphemes;
}

QString prefix(const QString& text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype graphemes = 0;
    qsizetype end = 0;
    while ((end = finder.toNextBoundary()) > 0) {
        // Stops at the boundary that closes the last allowed character, without scanning the rest.
        if (++graphemes == limit)
            return text.left(end);
    }
    return text;
}

} // namespace vexlo::GraphemeText
