#include "app/shell/root/ContentViewController.h"

#include "app/foundation/AppVersion.h"
#include "app/notifications/PermissionPromptController.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/launch/LaunchProcedures.h"
#include "app/shell/launch/LaunchPromptCheck.h"
#include "app/shell/launch/StoreRepairNotice.h"
#include "app/shell/root/RootEnvironment.h"
#include "app/shell/services/ShellServices.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <utility>

namespace vexlo {

ContentViewController::ContentViewController(QObject* parent) : QObject(parent) {}

ContentViewController::~ContentViewController()
{
    // Questions asked after the root view is gone are not held back by an alert nobody can see.
    if (permissionPrompt_)
        permissionPrompt_->setHeld(false);
}

bool ContentViewController::showsRepairNotice() const
{
    const bool questionUp = permissionPrompt_ && permissionPrompt_->isAsking();
    return environment_ && environment_->repairNotice && environment_->repairNotice->isShown() && !questionUp;
}

void ContentViewController::orderAlerts()
{
    // The repair alert and the permission questions come one after another: the one up first stays, the other
    // waits until it is dismissed or answered.
    if (permissionPrompt_) {
        const bool repairPending = environment_->repairNotice && environment_->repairNotice->isShown();
        permissionPrompt_->setHeld(repairPending && !permissionPrompt_->isAsking());
    }
    Q_EMIT repairNoticeChanged();
}

QString ContentViewController::repairNoticeTitle() const
{
    return environment_ && environment_->repairNotice ? environment_->repairNotice->title() : QString();
}

QString ContentViewController::repairNoticeMessage() const
{
    return environment_ && environment_->repairNotice ? environment_->repairNotice->message() : QString();
}

QString ContentViewController::repairNoticeButton() const
{
    return environment_ && environment_->repairNotice ? environment_->repairNotice->buttonText() : QString();
}

void ContentViewController::dismissRepairNotice()
{
    // While it waits behind a question it is not on screen: nobody dismissed it.
    if (showsRepairNotice())
        environment_->repairNotice->dismiss();
}

void ContentViewController::setEnvironment(RootEnvironment* environment)
{
    // Set once, as the view makes the controller.
    if (environment_ || !environment)
        return;
    environment_ = environment;
    if (environment_->settings)
        connect(environment_->settings, &SettingsManager::hasCompletedOnboardingChanged, this,
                &ContentViewController::hasCompletedOnboardingChanged);
    permissionPrompt_ = environment_->permissionPrompt;
    if (environment_->repairNotice)
        connect(environment_->repairNotice, &StoreRepairNotice::isShownChanged, this,
                &ContentViewController::orderAlerts);
    if (permissionPrompt_) {
        connect(permissionPrompt_, &PermissionPromptController::questionChanged, this,
                &ContentViewController::orderAlerts);
        // Neither is on screen yet (the presentations are made after the first frame): the repair alert goes
        // first, as it tells why a question comes again.
        if (environment_->repairNotice && environment_->repairNotice->isShown())
            permissionPrompt_->setHeld(true);
    }
    // A workout set up while the release notes show (a start-workout link, a quick action) comes first: the sheet
    // makes way for the workout's screen rather than hold it back.
    if (environment_->services)
        connect(&environment_->services->workout, &ShellWorkout::workoutConfigurationChanged, this, [this] {
            if (environment_->services->workout.hasConfiguration())
                setShowWhatsNew(false);
        });
    Q_EMIT environmentChanged();
    Q_EMIT repairNoticeChanged();
    // A binding that read the flag before the controller had its settings reads it again.
    Q_EMIT hasCompletedOnboardingChanged();
}

void ContentViewController::componentComplete()
{
    // Changes of the phase and of the sync flag, never their first values.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &ContentViewController::scenePhaseChanged);
    if (DataStore* store = environment_ ? environment_->dataStore : nullptr)
        connect(store, &DataStore::isSyncCompletedChanged, this, &ContentViewController::syncCompletedChanged);
}

bool ContentViewController::hasCompletedOnboarding() const
{
    return environment_ && environment_->settings && environment_->settings->hasCompletedOnboarding();
}

void ContentViewController::setShowWhatsNew(bool value)
{
    if (showWhatsNew_ == value)
        return;
    showWhatsNew_ = value;
    Q_EMIT showWhatsNewChanged();
}

void ContentViewController::setShowAttribution(bool value)
{
    if (showAttribution_ == value)
        return;
    showAttribution_ = value;
    Q_EMIT showAttributionChanged();
}

void ContentViewController::attributionPresented()
{
    if (showAttribution_)
        attributionPromptPresented();
}

void ContentViewController::startupTask(QObject* branch)
{
    if (!environment_)
        return;
    // The branch goes before this controller does, so the branch is the guard.
    environment_->procedures->runStartupTask(branch ? branch : this, [this] {
        const LaunchPrompt prompt = runLaunchPromptCheck(Clock::now(), mainBundleInfo());
        if (prompt.showAttribution)
            setShowAttribution(true);
        // The rule stores the version either way; an empty sheet is never shown, nor one over a workout that a
        // link set up before the tabs were ready.
        if (prompt.showWhatsNew && environment_->hasReleaseNotes &&
            !(environment_->services && environment_->services->workout.hasConfiguration()))
            setShowWhatsNew(true);
    });
}

QObject* ContentViewController::settingsObject() const
{
    return environment_ ? environment_->settings : nullptr;
}

void ContentViewController::scenePhaseChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && environment_)
        environment_->procedures->runSceneActivation();
}

void ContentViewController::syncCompletedChanged()
{
    if (!environment_->dataStore->isSyncCompleted())
        return;
    if (environment_->successToasts)
        //: Toast after the health data finished its first full synchronisation
        environment_->successToasts->showSuccess(tr("Data synced"));
    environment_->dataStore->setIsSyncCompleted(false);
}

} // namespace vexlo
