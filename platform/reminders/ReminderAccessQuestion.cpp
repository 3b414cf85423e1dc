#include "platform/reminders/ReminderAccessQuestion.h"

#include "platform/core/MainThread.h"
#include "platform/reminders/ReminderStore.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace vexlo::reminders {
namespace {

QPointer<ReminderAccessQuestion> installedQuestion;

} // namespace

ReminderAccessQuestion::ReminderAccessQuestion(QObject* parent) : QObject(parent) {}

ReminderAccessQuestion::~ReminderAccessQuestion()
{
    if (store_)
        store_->setPermissionPrompt({});
}

void ReminderAccessQuestion::install(ReminderStore& store)
{
    store_ = &store;
    installedQuestion = this;
    QPointer<ReminderAccessQuestion> self(this);
    store.setPermissionPrompt([self](const QString& applicationName, std::function<void(bool)> answer) {
        MainThread::dispatch([self, applicationName, answer = std::move(answer)]() mutable {
            if (self)
                self->ask(applicationName, std::move(answer));
        });
    });
}

void ReminderAccessQuestion::ask(const QString& applicationName, std::function<void(bool allowed)> answer)
{
    applicationName_ = applicationName;
    answer_ = std::move(answer);
    Q_EMIT questionChanged();
}

void ReminderAccessQuestion::answer(bool allowed)
{
    if (!answer_)
        return;
    const auto answer = std::exchange(answer_, {});
    Q_EMIT questionChanged();
    answer(allowed);
}

QString ReminderAccessQuestion::title() const
{
    if (!isShown())
        return {};
    //: Title of the question that asks for full access to the user's reminders; %1 is the app's name
    return tr("“%1” Would Like Full Access to Your Reminders").arg(applicationName_);
}

QString ReminderAccessQuestion::message() const
{
    if (!isShown())
        return {};
    //: Text of the reminders access question: what the app does with reminders
    return tr("The coach adds the reminders you ask for, such as your next workout, and can remove them again.");
}

QString ReminderAccessQuestion::allowText() const
{
    //: Button of the reminders access question: allow full access
    return tr("Allow Full Access");
}

QString ReminderAccessQuestion::denyText() const
{
    //: Button of the reminders access question: refuse
    return tr("Don't Allow");
}

ReminderAccessQuestion* ReminderAccessQuestion::installed()
{
    return installedQuestion.data();
}

ReminderAccessQuestion* ReminderAccessSingleton::create(QQmlEngine* engine, QJSEngine*)
{
    if (!installedQuestion) {
        // A view loaded without the composition root (a test of another view): a question nobody asks.
        return new ReminderAccessQuestion(engine);
    }
    QJSEngine::setObjectOwnership(installedQuestion.data(), QJSEngine::CppOwnership);
    return installedQuestion.data();
}

} // namespace vexlo::reminders
