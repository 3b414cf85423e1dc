#pragma once
// The invite code field's rule: four characters of A-Z and 2-9, typed in either case (shown and kept in capitals,
// blanks dropped). A key that would break the rule is refused, and `note` says why until the next one is taken.

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

class InviteCodeValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
    /// Why the last change was refused, or why the code cannot be sent yet; "" while there is nothing to say.
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)

public:
    static constexpr qsizetype codeLength = 4;

    using QValidator::QValidator;

    /// Upper-cases and drops blanks; Invalid for a character outside the code's alphabet or a fifth character,
    /// Intermediate below four, Acceptable at four.
    State validate(QString& input, int& position) const override;
    const QString& note() const { return note_; }
    /// True when `text` is a whole code once made over (upper-cased, blanks dropped). A field's own
    /// `acceptableInput` does not follow a change the rule made to the text (a last letter typed in lower case).
    Q_INVOKABLE bool accepts(const QString& text) const;
    /// The person asked to send `text`: says so when it is not a whole code yet.
    Q_INVOKABLE void explain(const QString& text);

    /// The notes, for the field and its tests.
    static QString alphabetNote();
    static QString lengthNote();
    static QString incompleteNote();

Q_SIGNALS:
    void noteChanged();

private:
    /// The rule itself: the state, `input` and `position` made over when taken, and why when refused.
    static State check(QString& input, int& position, QString* why);
    void setNote(const QString& note) const;

    mutable QString note_;
};

} // namespace vexlo::leaderboard
