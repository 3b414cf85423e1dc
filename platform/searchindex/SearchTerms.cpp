#include "platform/searchindex/SearchTerms.h"

#include <QChar>

namespace vexlo::searchindex {

namespace {

/// The characters the index's tokenizer keeps in a word (unicode61: letters, numbers, private use, and the marks
/// that it folds away).
bool isWordCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_PrivateUse:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

QStringList words(QStringView text)
{
    QStringList found;
    QString current;
    qsizetype currentLength = 0;
    const auto finish = [&] {
        if (!current.isEmpty())
            found.append(current);
        current.clear();
        currentLength = 0;
    };
    for (const char32_t c : text.toUcs4()) {
        if (!isWordCharacter(c)) {
            finish();
            if (found.size() >= maximumTerms)
                break;
            continue;
        }
        if (currentLength < maximumTermLength)
            current.append(QString::fromUcs4(&c, 1));
        ++currentLength;
    }
    finish();
    if (found.size() > maximumTerms)
        found.resize(maximumTerms);
    return found;
}

} // namespace

QStringList searchWords(QStringView text)
{
    QStringList found = words(text);
    for (QString& word : found)
        word = word.toLower();
    return found;
}

QString matchExpression(const QStringList& words)
{
    QStringList terms;
    terms.reserve(words.size());
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        // A quoted FTS5 string takes a double quote as two; the words hold none, but the quoting does not rely on it.
        QString quoted = word;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        terms.append(QLatin1Char('"') + quoted + QLatin1String("\"*"));
    }
    return terms.join(QLatin1Char(' '));
}

} // namespace vexlo::searchindex
