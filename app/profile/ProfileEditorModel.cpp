/*
 * Buffers the edits of a name and country and passes the account actions on to the manager.
 * Setting a manager copies nothing: applyInitialProfileValues has to be called after it. Saving
 * and deleting raise a flag, wait for the manager's callback and emit dismissRequested on success.
 * The busy state joins the model's own saving flag with the manager's loading flag, so a change of
 * either one is signalled.
 */
#include "app/profile/ProfileEditorModel.h"

#include "app/foundation/GraphemeText.h"

namespace vexlo {

ProfileEditorModel::ProfileEditorModel(QObject* parent) : QObject(parent) {}

void ProfileEditorModel::setManager(ProfileManager* manager)
{
    if (manager_ == manager)
        return;
    // Without this, the former manager would go on triggering isBusyChanged here.
    if (manager_)
        disconnect(manager_, nullptr, this, nullptr);
    manager_ = manager;
    if (manager_)
        connect(manager_, &ProfileManager::isLoadingChanged, this, &ProfileEditorModel::isBusyChanged);
    Q_EMIT managerChanged();
    // The new manager may already be loading, which changes isBusy without any signal from it.
    Q_EMIT isBusyChanged();
}

void ProfileEditorModel::setDisplayName(const QString& name)
{
    if (displayName_ == name)
        return;
    displayName_ = name;
    Q_EMIT displayNameChanged();
}

void ProfileEditorModel::setSelectedCountryCode(const QString& code)
{
    if (countryCode_ == code)
        return;
    countryCode_ = code;
    Q_EMIT selectedCountryCodeChanged();
}

bool ProfileEditorModel::isBusy() const
{
    return isSaving_ || (manager_ && manager_->isLoading());
}

QString ProfileEditorModel::savedName(const QString& typed)
{
    // Trimming comes first, so white space in front of the name uses up none of the 50 characters.
    return GraphemeText::prefix(typed.trimmed(), nameLimit);
}

void ProfileEditorModel::applyInitialProfileValues()
{
    // A call made before a manager is set leaves the flag down, so a later call can still fill the
    // form.
    if (didApplyInitialProfileValues_ || !manager_)
        return;
    didApplyInitialProfileValues_ = true;
    const auto& profile = manager_->userProfile();
    setDisplayName(profile ? profile->display_name.value_or(QString()) : QString());
    setSelectedCountryCode(profile ? profile->country_code.value_or(QString()) : QString());
}

void ProfileEditorModel::save()
{
    const QString name = savedName(displayName_);
    if (name.isEmpty() || isSaving_ || !manager_)
        return;
    setSaving(true);
    // No country goes on as nullopt, which updateProfile sends as a JSON null to remove the stored
    // one.
    const std::optional<QString> country = countryCode_.isEmpty() ? std::nullopt : std::optional(countryCode_);
    QPointer<ProfileEditorModel> self(this);
    QPointer<ProfileManager> manager = manager_;
    manager_->updateProfile(name, country, [self, manager] {
        if (!self)
            return;
        self->setSaving(false);
        // The callback carries no result, so the manager's error text decides whether the editor
        // closes.
        if (manager && !manager->errorMessage())
            Q_EMIT self->dismissRequested();
    });
}

void ProfileEditorModel::uploadPicture(const QImage& picture)
{
    if (manager_ && !picture.isNull())
        manager_->uploadAvatar(picture);
}

void ProfileEditorModel::uploadPickedPhoto(QObject* picker)
{
    // A missing `photo` property, or one that is not an image, yields a null QImage, which
    // uploadPicture ignores.
    if (picker)
        uploadPicture(picker->property("photo").value<QImage>());
}

void ProfileEditorModel::removePhoto()
{
    if (manager_)
        manager_->removeAvatar();
}

void ProfileEditorModel::signOut()
{
    if (!manager_)
        return;
    QPointer<ProfileEditorModel> self(this);
    manager_->signOut([self] {
        if (self)
            Q_EMIT self->dismissRequested();
    });
}

void ProfileEditorModel::deleteAccount()
{
    // The flag stays up until the manager answers, so a second tap cannot start another deletion.
    if (!manager_ || isDeleting_)
        return;
    setDeleting(true);
    QPointer<ProfileEditorModel> self(this);
    QPointer<ProfileManager> manager = manager_;
    manager_->deleteAccount([self, manager](const std::optional<backend::BackendError>& error) {
        if (!self)
            return;
        if (!error) {
            Q_EMIT self->dismissRequested();
        } else if (manager) {
            //: Error: account deletion failed
            manager->showErrorMessage(tr("Failed to delete account. Please try again."));
        }
        self->setDeleting(false);
    });
}

void ProfileEditorModel::clearError()
{
    if (manager_)
        manager_->clearErrorMessage();
}

void ProfileEditorModel::setSaving(bool value)
{
    if (isSaving_ == value)
        return;
    isSaving_ = value;
    Q_EMIT isSavingChanged();
    Q_EMIT isBusyChanged();
}

void ProfileEditorModel::setDeleting(bool value)
{
    if (isDeleting_ == value)
        return;
    isDeleting_ = value;
    Q_EMIT isDeletingChanged();
}

} // namespace vexlo
