#pragma once
// The new feature request form: the text with its word count, the optional contact address, and the one insert a
// tap on "Submit Request" sends. While it sends, nothing sends again.
#include "app/profile/FeatureRequestBoard.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class FeatureRequestForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::FeatureRequestBoard* board READ board WRITE setBoard NOTIFY boardChanged REQUIRED)
    Q_PROPERTY(int minWordCount READ minWordCount WRITE setMinWordCount NOTIFY formChanged)
    Q_PROPERTY(QString requestText READ requestText WRITE setRequestText NOTIFY formChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY formChanged)
    /// "Please write at least 5 words (3/5)" while the text is short; "" when it is empty or long enough.
    Q_PROPERTY(QString wordCountHint READ wordCountHint NOTIFY formChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY formChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(bool showingSuccessAlert READ showingSuccessAlert NOTIFY showingSuccessAlertChanged)
    /// The error alert's text; "" while none shows.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    explicit FeatureRequestForm(QObject* parent = nullptr);

    FeatureRequestBoard* board() const { return board_; }
    void setBoard(FeatureRequestBoard* board);
    int minWordCount() const { return minWordCount_; }
    void setMinWordCount(int count);
    QString requestText() const { return requestText_; }
    void setRequestText(const QString& text);
    QString email() const { return email_; }
    void setEmail(const QString& text);
    int wordCount() const { return wordCount(requestText_); }
    QString wordCountHint() const;
    bool isFormValid() const;
    bool isSubmitting() const { return isSubmitting_; }
    bool showingSuccessAlert() const { return showingSuccessAlert_; }
    QString errorMessage() const { return errorMessage_; }

    /// Words are the pieces between runs of white space and line breaks.
    static int wordCount(const QString& text);

    /// Sends the request once; does nothing while the form is not valid or a submission is in flight.
    Q_INVOKABLE void submitRequest();
    /// The success alert's "OK": the board reloads, then the sheet closes.
    Q_INVOKABLE void confirmSuccess();
    /// The error alert's "OK".
    Q_INVOKABLE void clearError();

Q_SIGNALS:
    void boardChanged();
    void formChanged();
    void isSubmittingChanged();
    void showingSuccessAlertChanged();
    void errorMessageChanged();
    /// After a confirmed submission, before `dismissRequested`.
    void requestSubmitted();
    void dismissRequested();

private:
    void setSubmitting(bool value);
    void setErrorMessage(const QString& text);

    QPointer<FeatureRequestBoard> board_;
    int minWordCount_ = 5;
    QString requestText_;
    QString email_;
    bool isSubmitting_ = false;
    bool showingSuccessAlert_ = false;
    QString errorMessage_;
};

} // namespace vexlo
