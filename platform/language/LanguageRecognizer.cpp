/*
 * Runs the text through CLD2 as UTF-8 and turns its summary into a dominant language and a list of
 * shares.
 */
#include "platform/language/LanguageRecognizer.h"

// The detector's header uses FILE without including its header.
#include <cstdio>

#include <cld2/public/compact_lang_det.h>

namespace vexlo::language {

LanguageRecognition recognizeLanguage(const QString& text, int maximumHypotheses)
{
    LanguageRecognition recognition;
    const QByteArray utf8 = text.toUtf8();
    // Blank text or a limit of zero or less gives an empty result without asking the detector.
    if (utf8.trimmed().isEmpty() || maximumHypotheses <= 0)
        return recognition;
    CLD2::Language languages[3];
    int percents[3] = {0, 0, 0};
    int textBytes = 0;
    bool reliable = false;
    // QString::toUtf8 always yields valid UTF-8, which is what this entry point requires.
    const CLD2::Language top = CLD2::ExtDetectLanguageSummary(utf8.constData(), static_cast<int>(utf8.size()), true,
                                                              languages, percents, &textBytes, &reliable);
    // The dominant language does not depend on the reliable flag, so short texts get a guess too.
    if (top != CLD2::UNKNOWN_LANGUAGE && textBytes > 0)
        recognition.dominantLanguage = QString::fromLatin1(CLD2::LanguageCode(top));
    // CLD2 reports three slots at most, so a higher limit brings no more hypotheses.
    for (int i = 0; i < 3 && recognition.hypotheses.size() < maximumHypotheses; ++i) {
        if (languages[i] == CLD2::UNKNOWN_LANGUAGE || percents[i] <= 0)
            continue;
        // A share of 97 percent becomes 0.97.
        recognition.hypotheses.append({QString::fromLatin1(CLD2::LanguageCode(languages[i])), percents[i] / 100.0});
    }
    return recognition;
}

} // namespace vexlo::language
