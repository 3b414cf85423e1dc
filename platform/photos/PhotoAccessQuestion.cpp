#include "platform/photos/PhotoAccessQuestion.h"

#include "platform/core/MainThread.h"
#include "platform/photos/DesktopPhotoLibrary.h"

#include <QJSEngine>
#include <QPointer>

namespace vexlo::photos {
namespace {

QPointer<PhotoAccessQuestion> installedQuestion;

} // namespace

PhotoAccessQuestion::PhotoAccessQuestion(QObject* parent) : QObject(parent) {}

PhotoAccessQuestion::~PhotoAccessQuestion()
{
    if (library_)
        library_->setPermissionPrompt({});
}

void PhotoAccessQuestion::install(DesktopPhotoLibrary& library)
{
    library_ = &library;
    installedQuestion = this;
    QPointer<PhotoAccessQuestion> self(this);
    library.setPermissionPrompt([self](const QString& applicationName, std::function<void(bool)> answer) {
        MainThread::dispatch([self, applicationName, answer = std::move(answer)]() mutable {
            if (self)
                self->ask(applicationName, std::move(answer));
        });
    });
}

void PhotoAccessQuestion::ask(const QString& applicationName, std::function<void(bool allowed)> answer)
{
    applicationName_ = applicationName;
    answer_ = std::move(answer);
    Q_EMIT questionChanged();
}

void PhotoAccessQuestion::answer(bool allowed)
{
    if (!answer_)
        return;
    const auto answer = std::exchange(answer_, {});
    Q_EMIT questionChanged();
    answer(allowed);
}

QString PhotoAccessQuestion::title() const
{
    if (!isShown())
        return {};
    //: Title of the question that asks to add images to the photo library; %1 is the app's name
    return tr("“%1” Would Like to Add to your Photos").arg(applicationName_);
}

QString PhotoAccessQuestion::allowText() const
{
    //: Button of the photo library question: allow adding
    return tr("Allow");
}

QString PhotoAccessQuestion::denyText() const
{
    //: Button of the photo library question: refuse
    return tr("Don't Allow");
}

PhotoAccessQuestion* PhotoAccessQuestion::create(QQmlEngine*, QJSEngine*)
{
    if (!installedQuestion)
        qFatal("The photo library question is read by QML before the composition root installed it");
    QJSEngine::setObjectOwnership(installedQuestion.data(), QJSEngine::CppOwnership);
    return installedQuestion.data();
}

} // namespace vexlo::photos
