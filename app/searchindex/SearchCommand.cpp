/*
 * Answers a search typed in the terminal: the terms become one text, which must hold a word, the
 * index is opened for reading, and the hits are written to `out`. Messages about a missing term or
 * an unreadable index go to `err`, and the return value is the status.
 */
#include "app/searchindex/SearchCommand.h"

#include "platform/searchindex/FtsSearchIndex.h"
#include "platform/searchindex/SearchTerms.h"

namespace vexlo::searchindex {

QString printable(const QString& text)
{
    QString shown = text;
    // The loop sees UTF-16 units; surrogates lie far above both ranges, so an emoji passes
    // unchanged.
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

int runSearchCommand(const QStringList& terms, const QString& indexPath, QTextStream& out, QTextStream& err)
{
    const QString text = terms.join(QLatin1Char(' ')).simplified();
    // Tests the split words, not the text, so terms without one end here before the index is
    // opened.
    if (searchWords(text).isEmpty()) {
        err << "vexlo search: give a word to search for, as in: vexlo search run\n";
        return 2;
    }
    FtsSearchIndex index(indexPath, FtsSearchIndex::Access::read);
    if (!index.isOpen()) {
        err << "vexlo search: there is no search index yet at " << indexPath
            << ": open Vexlo once, and it indexes your workouts and boards.\n";
        return 1;
    }
    QString error;
    // One more than is printed, to tell whether there are more.
    const auto hits = index.search(text, searchCommandLimit + 1, &error);
    if (!hits) {
        err << "vexlo search: could not read the search index: " << error << '\n';
        return 1;
    }
    if (hits->isEmpty()) {
        out << "No workouts or boards match \u201C" << printable(text) << "\u201D.\n";
        return 1;
    }
    // With 51 hits, 50 are printed and the last only brings on the closing line.
    for (const auto& hit : hits->mid(0, searchCommandLimit)) {
        out << printable(hit.title);
        if (!hit.subtitle.isEmpty())
            out << " \u00B7 " << printable(hit.subtitle);
        out << "\n    " << printable(hit.link) << '\n';
    }
    if (hits->size() > searchCommandLimit)
        out << "These are the first " << searchCommandLimit << "; add a word to narrow the search.\n";
    return 0;
}

} // namespace vexlo::searchindex
