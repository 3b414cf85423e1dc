#pragma once
// A question the app shows on the platform's behalf until the person answers it ("Would Like to Add to your
// Photos", Allow, Don't Allow): the asker gives the words, a view shows them while `isShown`, and the choice goes
// back to the asker once.
#include <QObject>
#include <QString>

#include <functional>

namespace vexlo {

/// One pending question at a time; a new question takes the place of one still up, which then stays unanswered.
/// A question that goes while asked leaves its asker unanswered. Lives on the GUI thread.
class AccessQuestion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY questionChanged)
    /// "" while no question is up.
    Q_PROPERTY(QString title READ title NOTIFY questionChanged)
    /// "" while no question is up, or when the asker gives no message.
    Q_PROPERTY(QString message READ message NOTIFY questionChanged)
    Q_PROPERTY(QString allowText READ allowText CONSTANT)
    Q_PROPERTY(QString denyText READ denyText CONSTANT)

public:
    using Answer = std::function<void(bool allowed)>;
    /// How an asker on any thread puts a question: it is shown on the GUI thread, and not at all once this
    /// question is gone.
    using Prompt = std::function<void(const QString& title, const QString& message, Answer answer)>;

    /// The buttons' labels, the same for every question asked here.
    AccessQuestion(QString allowText, QString denyText, QObject* parent = nullptr);

    /// Shows the question until `answer` is given.
    void ask(const QString& title, const QString& message, Answer answer);
    /// The person's choice; nothing while no question is up.
    Q_INVOKABLE void answer(bool allowed);

    bool isShown() const { return static_cast<bool>(answer_); }
    QString title() const { return title_; }
    QString message() const { return message_; }
    QString allowText() const { return allowText_; }
    QString denyText() const { return denyText_; }

    Prompt prompt();

Q_SIGNALS:
    void questionChanged();

private:
    QString allowText_;
    QString denyText_;
    QString title_;
    QString message_;
    Answer answer_;
};

} // namespace vexlo
