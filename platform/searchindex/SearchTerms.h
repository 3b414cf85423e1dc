#pragma once
// A person's search text as the index matches it. The text never becomes query syntax: it is cut into words the
// way the index's tokenizer cuts its texts (letters, digits and marks; everything else separates), and each word
// becomes a quoted prefix term, all of them required.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vexlo::searchindex {

/// At most this many words of a search count, each of at most `maximumTermLength` characters.
inline constexpr int maximumTerms = 12;
inline constexpr int maximumTermLength = 64;

/// The words of `text`, in order, lower-cased; empty when it has none (only blanks or punctuation).
QStringList searchWords(QStringView text);

/// The FTS5 expression for `words`: `"word"*` for each, joined by blanks (every one must match). Empty for none.
QString matchExpression(const QStringList& words);

} // namespace vexlo::searchindex
