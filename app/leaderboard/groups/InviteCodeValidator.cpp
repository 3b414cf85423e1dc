/*
 * Applies one rule, `check`, in three ways: `validate` rewrites the field's text and sets the
 * note, `accepts` only answers, and `explain` sets the note for a code about to be sent. `check`
 * is static and touches no member, so the note changes only through `setNote`.
 */
#include "app/leaderboard/groups/InviteCodeValidator.h"

namespace vexlo::leaderboard {

namespace {
// Expects an upper-cased character; 0, 1 and accented letters fall outside both ranges.
bool inAlphabet(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('2') && c <= QLatin1Char('9'));
}
} // namespace

QValidator::State InviteCodeValidator::check(QString& input, int& position, QString* why)
{
    QString code;
    int cursor = position;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c.isSpace()) {
            // Each blank dropped before the cursor pulls it back by one: in "a b" with the cursor
            // at 3, the text becomes "AB" and the cursor 2.
            if (i < position)
                --cursor;
            continue;
        }
        const QChar upper = c.toUpper();
        if (!inAlphabet(upper)) {
            *why = alphabetNote();
            // `input` and `position` are still as they came; they are rewritten only once the
            // whole text has passed.
            return Invalid;
        }
        code.append(upper);
    }
    // Counted without blanks, so "AB 2C" is a whole code and not five characters.
    if (code.size() > codeLength) {
        *why = lengthNote();
        return Invalid;
    }
    why->clear();
    input = code;
    position = std::clamp(cursor, 0, int(code.size()));
    return code.size() == codeLength ? Acceptable : Intermediate;
}

QValidator::State InviteCodeValidator::validate(QString& input, int& position) const
{
    QString why;
    const State state = check(input, position, &why);
    setNote(why);
    return state;
}

bool InviteCodeValidator::accepts(const QString& text) const
{
    // `check` rewrites its arguments, so it gets copies, and `note_` stays as it is.
    QString copy = text;
    int position = int(copy.size());
    QString why;
    return check(copy, position, &why) == Acceptable;
}

void InviteCodeValidator::explain(const QString& text)
{
    QString copy = text;
    int position = int(copy.size());
    QString why;
    const State state = check(copy, position, &why);
    // `check` gives no reason for a short code, because that is normal while typing; only here
    // does it earn a note. A whole code clears the note.
    setNote(state == Intermediate ? incompleteNote() : why);
}

QString InviteCodeValidator::alphabetNote()
{
    return tr("Invite codes use the letters A to Z and the digits 2 to 9.",
              "Join group alert: a typed character is not part of any invite code");
}

QString InviteCodeValidator::lengthNote()
{
    return tr("An invite code has 4 characters.", "Join group alert: a fifth character was typed");
}

QString InviteCodeValidator::incompleteNote()
{
    return tr("Enter all 4 characters of the invite code.", "Join group alert: Join pressed with a short code");
}

void InviteCodeValidator::setNote(const QString& note) const
{
    if (note_ == note)
        return;
    note_ = note;
    // A refused key changes nothing else of the validator; its note is what the field shows.
    Q_EMIT const_cast<InviteCodeValidator*>(this)->noteChanged();
}

} // namespace vexlo::leaderboard
