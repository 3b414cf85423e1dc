#pragma once

#include <QList>
#include <QString>

namespace vexlo::language {

/// One guess of the language of a text: a BCP-47 style code ("en", "de", "pt", "zh", "zh-Hant") and how much
/// of the text it accounts for, from 0 to 1.
struct LanguageHypothesis
{
    QString code;
    double probability = 0;
    bool operator==(const LanguageHypothesis&) const = default;
};

struct LanguageRecognition
{
    /// Empty when no language could be recognised (only emoji, digits or white space).
    QString dominantLanguage;
    /// At most the number asked for, most likely first.
    QList<LanguageHypothesis> hypotheses;
};

/// Recognises the language of a text with Compact Language Detector 2. Thread-safe and stateless.
LanguageRecognition recognizeLanguage(const QString& text, int maximumHypotheses = 3);

} // namespace vexlo::language
