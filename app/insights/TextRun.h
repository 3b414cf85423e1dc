#pragma once
// A sentence that mixes styles, as the runs it is joined from: the view draws each run in its role's style.

#include <QList>
#include <QMetaType>
#include <QString>

namespace vexlo::insights {

struct TextRun
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(Role role MEMBER role)

public:
    enum class Role {
        /// The primary colour in the surrounding font.
        plain,
        /// The secondary colour in the surrounding font.
        secondary,
        /// Semibold, primary, in the surrounding size.
        strong,
        /// The title-3 size at medium weight, primary.
        highlight,
        /// The title size, semibold, primary.
        title,
    };
    Q_ENUM(Role)

    QString text;
    Role role = Role::plain;

    bool operator==(const TextRun&) const = default;
};

using TextRuns = QList<TextRun>;

/// The runs joined, for tests and accessibility.
QString plainText(const TextRuns& runs);

/// The runs as rich text for a Text item, each text escaped: `secondaryColor` and the two sizes (pixels) come
/// from the view's theme.
QString runsToHtml(const TextRuns& runs, const QString& secondaryColor, double highlightSize, double titleSize);

} // namespace vexlo::insights
