/*
 * Keeps one question's wording together with the callback waiting for its answer. The callback
 * being set is what makes the question count as shown, so wording and callback change together
 * before the signal goes out.
 */
#include "platform/core/AccessQuestion.h"

#include "platform/core/MainThread.h"

#include <QPointer>

#include <utility>

namespace vexlo {

AccessQuestion::AccessQuestion(QString allowText, QString denyText, QObject* parent)
    : QObject(parent), allowText_(std::move(allowText)), denyText_(std::move(denyText))
{
}

void AccessQuestion::ask(const QString& title, const QString& message, Answer answer)
{
    title_ = title;
    message_ = message;
    answer_ = std::move(answer);
    Q_EMIT questionChanged();
}

void AccessQuestion::answer(bool allowed)
{
    if (!answer_)
        return;
    // Taking the callback out before it runs means a second answer finds nothing to call, and a
    // callback that asks a new question does not have that question wiped afterwards.
    const Answer answer = std::exchange(answer_, {});
    title_.clear();
    message_.clear();
    Q_EMIT questionChanged();
    answer(allowed);
}

AccessQuestion::Prompt AccessQuestion::prompt()
{
    return [self = QPointer<AccessQuestion>(this)](const QString& title, const QString& message, Answer answer) {
        MainThread::dispatch([self, title, message, answer = std::move(answer)]() mutable {
            if (self)
                self->ask(title, message, std::move(answer));
        });
    };
}

} // namespace vexlo
