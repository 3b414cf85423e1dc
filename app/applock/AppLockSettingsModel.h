#pragma once
// The app lock sheet's state: the switch (asking for screen-time authorization first), what is locked, and the
// picker of desktop applications, their categories and web domains, which hands its choice to the lock when it
// is confirmed.
#include "app/applock/AppLockManager.h"
#include "app/settings/SettingsManager.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::applock {

/// The icon file of a desktop entry's Icon value: an absolute path as it is, else the hicolor theme's or the
/// pixmaps' file of that name under `dataDirectories`; "" when there is none.
QString iconFile(const QString& icon, const QStringList& dataDirectories);

/// Whether a desktop entry is Vexlo's own (its id, program or window class is "vexlo"): the lock keeps people
/// away from other apps, so the picker never offers the app that does the locking.
bool isVexloEntry(const screentime::LockableApplication& application);

class AppLockSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* manager READ managerObject WRITE setManagerObject NOTIFY managerChanged REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(bool appLockEnabled READ appLockEnabled NOTIFY appLockEnabledChanged)
    Q_PROPERTY(bool isAuthorizing READ isAuthorizing NOTIFY isAuthorizingChanged)
    Q_PROPERTY(bool showAuthError READ showAuthError NOTIFY showAuthErrorChanged)
    Q_PROPERTY(bool isAuthorizationAsked READ isAuthorizationAsked NOTIFY isAuthorizationAskedChanged)
    Q_PROPERTY(bool showActivityPicker READ showActivityPicker NOTIFY showActivityPickerChanged)
    /// The locked items, applications first: {kind: ItemKind, name, icon}.
    Q_PROPERTY(QVariantList selectedItems READ selectedItems NOTIFY selectionChanged)
    /// Whether the selection card lists anything: applications or categories.
    Q_PROPERTY(bool hasShieldedItems READ hasShieldedItems NOTIFY selectionChanged)
    /// The picker's rows while it is open: {id, name, icon, selected}.
    Q_PROPERTY(QVariantList pickerApplications READ pickerApplications NOTIFY pickerChanged)
    /// {id, name, selected}.
    Q_PROPERTY(QVariantList pickerCategories READ pickerCategories NOTIFY pickerChanged)
    Q_PROPERTY(QStringList pickerWebDomains READ pickerWebDomains NOTIFY pickerChanged)
    Q_PROPERTY(int pickerCount READ pickerCount NOTIFY pickerChanged)

public:
    /// What a locked item is.
    enum ItemKind { Application, Category };
    Q_ENUM(ItemKind)

    explicit AppLockSettingsModel(QObject* parent = nullptr);

    QObject* managerObject() const { return manager_; }
    void setManagerObject(QObject* manager);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings);
    /// Where the picker looks for desktop entries; the XDG data directories unless a test sets others.
    void setDataDirectories(QStringList directories) { dataDirectories_ = std::move(directories); }

    bool appLockEnabled() const;
    bool isAuthorizing() const { return isAuthorizing_; }
    bool showAuthError() const { return showAuthError_; }
    bool isAuthorizationAsked() const { return manager_ && manager_->isAuthorizationAsked(); }
    bool showActivityPicker() const { return showActivityPicker_; }
    QVariantList selectedItems() const;
    bool hasShieldedItems() const;
    QVariantList pickerApplications() const;
    QVariantList pickerCategories() const;
    QStringList pickerWebDomains() const { return picked_.webDomains; }
    int pickerCount() const;

    /// The switch: on asks for authorization, then switches the lock on (or shows the alert); off at once.
    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE void answerAuthorization(bool allow);
    Q_INVOKABLE void dismissAuthError();

    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void togglePickerApplication(const QString& id);
    Q_INVOKABLE void togglePickerCategory(const QString& category);
    /// Adds a typed web domain; "" when added, else why not.
    Q_INVOKABLE QString addPickerWebDomain(const QString& typed);
    Q_INVOKABLE void removePickerWebDomain(const QString& domain);
    /// The picker's choice becomes the lock's selection.
    Q_INVOKABLE void confirmPicker();
    Q_INVOKABLE void cancelPicker();

Q_SIGNALS:
    void managerChanged();
    void settingsChanged();
    void appLockEnabledChanged();
    void isAuthorizingChanged();
    void showAuthErrorChanged();
    void isAuthorizationAskedChanged();
    void showActivityPickerChanged();
    void selectionChanged();
    void pickerChanged();

private:
    void setIsAuthorizing(bool value);
    void setShowAuthError(bool value);
    void loadApplications();
    QString applicationName(const QString& id) const;

    QPointer<AppLockManager> manager_;
    QPointer<SettingsManager> settings_;
    QList<QMetaObject::Connection> connections_;
    QMetaObject::Connection settingsConnection_;
    QStringList dataDirectories_;
    QList<screentime::LockableApplication> applications_;
    bool applicationsLoaded_ = false;
    bool isAuthorizing_ = false;
    bool showAuthError_ = false;
    bool showActivityPicker_ = false;
    screentime::ActivitySelection picked_;
};

} // namespace vexlo::applock
