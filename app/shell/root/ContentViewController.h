#pragma once

#include "app/notifications/PermissionPromptController.h"
#include "app/onboarding/OnboardingServices.h"
#include "app/shell/root/RootEnvironment.h"
#include "platform/backend/signin/AccountSignInController.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// The root view's logic: which face it shows (onboarding until "hasCompletedOnboarding"), the start-up task,
/// the launch presentations, the scene-activation handler and the reaction to a finished synchronisation.
class ContentViewController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The collaborators, set once by the view (RootEnvironment of Vexlo.Managers).
    Q_PROPERTY(
        vexlo::RootEnvironment* environment READ environment WRITE setEnvironment NOTIFY environmentChanged REQUIRED)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(bool showWhatsNew READ showWhatsNew WRITE setShowWhatsNew NOTIFY showWhatsNewChanged)
    Q_PROPERTY(bool showAttribution READ showAttribution WRITE setShowAttribution NOTIFY showAttributionChanged)
    /// The environment's platform account sign-in, shown over everything while it asks; none without one.
    Q_PROPERTY(vexlo::backend::AccountSignInController* accountSignIn READ accountSignIn NOTIFY environmentChanged)
    /// The alert about damaged stores set aside at launch, told once; it waits while a permission question is up
    /// before it, and holds back those asked after it.
    Q_PROPERTY(bool showsRepairNotice READ showsRepairNotice NOTIFY repairNoticeChanged)
    Q_PROPERTY(QString repairNoticeTitle READ repairNoticeTitle NOTIFY environmentChanged)
    Q_PROPERTY(QString repairNoticeMessage READ repairNoticeMessage NOTIFY repairNoticeChanged)
    Q_PROPERTY(QString repairNoticeButton READ repairNoticeButton NOTIFY environmentChanged)
    /// What the onboarding screens and the attribution question ask of the managers.
    Q_PROPERTY(vexlo::OnboardingServices* onboarding READ onboarding NOTIFY environmentChanged)
    /// The settings manager, for the onboarding's answers.
    Q_PROPERTY(QObject* settings READ settingsObject NOTIFY environmentChanged)

public:
    explicit ContentViewController(QObject* parent = nullptr);
    ~ContentViewController() override;

    RootEnvironment* environment() const { return environment_; }
    void setEnvironment(RootEnvironment* environment);
    bool hasCompletedOnboarding() const;
    bool showWhatsNew() const { return showWhatsNew_; }
    void setShowWhatsNew(bool value);
    bool showAttribution() const { return showAttribution_; }
    void setShowAttribution(bool value);
    /// The attribution cover shows its question: the prompt is handled from now on.
    Q_INVOKABLE void attributionPresented();
    backend::AccountSignInController* accountSignIn() const
    {
        return environment_ ? environment_->accountSignIn : nullptr;
    }
    bool showsRepairNotice() const;
    QString repairNoticeTitle() const;
    QString repairNoticeMessage() const;
    QString repairNoticeButton() const;
    Q_INVOKABLE void dismissRepairNotice();

    OnboardingServices* onboarding() const { return environment_ ? environment_->onboarding : nullptr; }
    QObject* settingsObject() const;

    /// The tab container `branch` was shown: runs the start-up task (again after onboarding ends), for as long as
    /// the branch stays.
    Q_INVOKABLE void startupTask(QObject* branch);
    /// The scene phase changed; only a change to active runs the activation handler.
    void scenePhaseChanged(Qt::ApplicationState state);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void environmentChanged();
    void hasCompletedOnboardingChanged();
    void showWhatsNewChanged();
    void repairNoticeChanged();
    void showAttributionChanged();

private:
    void syncCompletedChanged();
    void orderAlerts();

    RootEnvironment* environment_ = nullptr;
    QPointer<PermissionPromptController> permissionPrompt_;
    bool showWhatsNew_ = false;
    bool showAttribution_ = false;
};

} // namespace vexlo
