#pragma once
// The profile editor's state: the name and country being edited, the save and the deletion under way, and the
// account actions, all through the one profile manager. The form is filled from the stored profile once; a save
// that fails keeps the edits.
#include "app/profile/ProfileManager.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class ProfileEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::ProfileManager* manager READ manager WRITE setManager NOTIFY managerChanged REQUIRED)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    /// The region code being edited; "" for none.
    Q_PROPERTY(QString selectedCountryCode READ selectedCountryCode WRITE setSelectedCountryCode NOTIFY
                   selectedCountryCodeChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY isDeletingChanged)
    /// Saving, or the manager busy with a sign-in, an update or an upload.
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    /// The longest name saved, in user-perceived characters.
    static constexpr qsizetype nameLimit = 50;

    explicit ProfileEditorModel(QObject* parent = nullptr);

    ProfileManager* manager() const { return manager_; }
    void setManager(ProfileManager* manager);
    QString displayName() const { return displayName_; }
    void setDisplayName(const QString& name);
    QString selectedCountryCode() const { return countryCode_; }
    void setSelectedCountryCode(const QString& code);
    bool isSaving() const { return isSaving_; }
    bool isDeleting() const { return isDeleting_; }
    bool isBusy() const;

    /// The name as it is saved: without surrounding white space and line breaks, cut to `nameLimit` characters.
    static QString savedName(const QString& typed);

    /// Copies the stored name and country into the form, the first time only.
    Q_INVOKABLE void applyInitialProfileValues();
    /// Saves the name and country; a name of nothing but white space sends nothing. Closes on success.
    Q_INVOKABLE void save();
    /// Uploads a picked picture; the manager sizes and encodes it.
    Q_INVOKABLE void uploadPicture(const QImage& picture);
    /// Uploads the `photo` a photo picker decoded.
    Q_INVOKABLE void uploadPickedPhoto(QObject* picker);
    Q_INVOKABLE void removePhoto();
    /// Signs out and closes, whatever the backend answers.
    Q_INVOKABLE void signOut();
    /// Deletes the account; closes on success, else shows why and stays.
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void clearError();

Q_SIGNALS:
    void managerChanged();
    void displayNameChanged();
    void selectedCountryCodeChanged();
    void isSavingChanged();
    void isDeletingChanged();
    void isBusyChanged();
    /// The sheet closes.
    void dismissRequested();

private:
    void setSaving(bool value);
    void setDeleting(bool value);

    QPointer<ProfileManager> manager_;
    QString displayName_;
    QString countryCode_;
    bool didApplyInitialProfileValues_ = false;
    bool isSaving_ = false;
    bool isDeleting_ = false;
};

} // namespace vexlo
