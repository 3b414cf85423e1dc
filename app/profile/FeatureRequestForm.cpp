/*
 * Holds the draft of a feature request and turns it into one record for the board to insert. The
 * minimum, the text and the address share one change signal, on which the word count, hint and
 * validity are computed afresh. A submission ends in either an error text or a success alert, and
 * only confirming that alert asks for the sheet to close.
 */
#include "app/profile/FeatureRequestForm.h"

#include "platform/core/Clock.h"

#include <QRegularExpression>
#include <QUuid>

namespace vexlo {

FeatureRequestForm::FeatureRequestForm(QObject* parent) : QObject(parent) {}

void FeatureRequestForm::setBoard(FeatureRequestBoard* board)
{
    if (board_ == board)
        return;
    board_ = board;
    Q_EMIT boardChanged();
}

void FeatureRequestForm::setMinWordCount(int count)
{
    if (minWordCount_ == count)
        return;
    minWordCount_ = count;
    Q_EMIT formChanged();
}

void FeatureRequestForm::setRequestText(const QString& text)
{
    if (requestText_ == text)
        return;
    requestText_ = text;
    Q_EMIT formChanged();
}

void FeatureRequestForm::setEmail(const QString& text)
{
    if (email_ == text)
        return;
    email_ = text;
    Q_EMIT formChanged();
}

int FeatureRequestForm::wordCount(const QString& text)
{
    // Skipping empty parts keeps white space at either end from counting: "  add dark mode " gives
    // 3, and an empty text gives 0.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    return int(text.split(whitespace, Qt::SkipEmptyParts).size());
}

QString FeatureRequestForm::wordCountHint() const
{
    const QString trimmed = requestText_.trimmed();
    const int count = wordCount(trimmed);
    // A blank field gets no hint, yet isFormValid still refuses it.
    if (trimmed.isEmpty() || count >= minWordCount_)
        return {};
    //: Hint under a feature request that is too short: the least number of words, then the count so far
    return tr("Please write at least %1 words (%2/%1)").arg(minWordCount_).arg(count);
}

bool FeatureRequestForm::isFormValid() const
{
    const QString trimmed = requestText_.trimmed();
    return !trimmed.isEmpty() && wordCount(trimmed) >= minWordCount_;
}

void FeatureRequestForm::submitRequest()
{
    // The board is held by a QPointer, so one that has been destroyed also stops the request here.
    if (!isFormValid() || isSubmitting_ || !board_)
        return;
    setSubmitting(true);
    FeatureRequest request;
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    request.createdAt = Clock::now();
    request.content = requestText_.trimmed();
    // The sender counts as the first voter; sent ids are remembered together with voted ones.
    request.upvotes = 1;
    request.status = QStringLiteral("pending");
    const QString email = email_.trimmed();
    if (!email.isEmpty())
        request.userEmail = email;
    if (!board_->appVersion().isEmpty())
        request.appVersion = board_->appVersion();
    // The form can be closed before the answer comes; the pointer then reads as null.
    QPointer<FeatureRequestForm> self(this);
    board_->submit(request, [self](const std::optional<QString>& failure) {
        if (!self)
            return;
        // Cleared on either outcome, so a failed request can be sent again with its text still in
        // place.
        self->setSubmitting(false);
        if (failure) {
            //: Error shown when a feature request could not be sent; the reason follows on the next line
            self->setErrorMessage(tr("Failed to submit request. Please try again.") + u'\n' + *failure);
            return;
        }
        self->showingSuccessAlert_ = true;
        Q_EMIT self->showingSuccessAlertChanged();
    });
}

void FeatureRequestForm::confirmSuccess()
{
    if (!showingSuccessAlert_)
        return;
    // Lowered before the signals go out, so a handler that calls back in finds nothing left to
    // confirm.
    showingSuccessAlert_ = false;
    Q_EMIT showingSuccessAlertChanged();
    Q_EMIT requestSubmitted();
    Q_EMIT dismissRequested();
}

void FeatureRequestForm::clearError()
{
    setErrorMessage({});
}

void FeatureRequestForm::setSubmitting(bool value)
{
    if (isSubmitting_ == value)
        return;
    isSubmitting_ = value;
    Q_EMIT isSubmittingChanged();
}

void FeatureRequestForm::setErrorMessage(const QString& text)
{
    if (errorMessage_ == text)
        return;
    errorMessage_ = text;
    Q_EMIT errorMessageChanged();
}

} // namespace vexlo
