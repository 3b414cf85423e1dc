/*
 * Joins the styled runs of a sentence into one string, either bare or as rich text with a span for
 * each role but the plain one, which takes the surrounding style.
 */
#include "app/insights/TextRun.h"

namespace vexlo::insights {

QString plainText(const TextRuns& runs)
{
    QString text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

QString runsToHtml(const TextRuns& runs, const QString& secondaryColor, double highlightSize, double titleSize)
{
    QString html;
    for (const auto& run : runs) {
        // Escaped before it is put into markup, so a "<" or "&" in a run shows as itself.
        const QString text = run.text.toHtmlEscaped();
        switch (run.role) {
        case TextRun::Role::plain:
            html += text;
            break;
        case TextRun::Role::secondary:
            html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(secondaryColor, text);
            break;
        case TextRun::Role::strong:
            html += QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(text);
            break;
        case TextRun::Role::highlight:
            // The size goes in before the text: a "%1" inside the text would otherwise be taken
            // for a placeholder by the second call. A size of 20.4 is written as 20px.
            html += QStringLiteral("<span style=\"font-size:%1px;font-weight:500\">%2</span>")
                        .arg(qRound(highlightSize))
                        .arg(text);
            break;
        case TextRun::Role::title:
            html += QStringLiteral("<span style=\"font-size:%1px;font-weight:600\">%2</span>")
                        .arg(qRound(titleSize))
                        .arg(text);
            break;
        }
    }
    // Spaces at the ends of runs are kept, not folded away by the rich-text reader.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>").arg(html);
}

} // namespace vexlo::insights
