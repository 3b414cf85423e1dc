/*
 * Backs the app lock settings screen by passing switch changes to the lock manager and letting the
 * picker edit a copy of the manager's selection. Opening the picker loads the installed
 * applications and copies the selection into `picked_`; the toggles and web domain calls touch
 * only that copy, and confirming sends it to the manager while cancelling does not. The list of
 * applications is read once per model and shared by the picker rows and the card of locked items.
 * The manager and the settings object are held weakly and can be absent, so methods that use the
 * manager check it first.
 */
#include "app/applock/AppLockSettingsModel.h"

#include "app/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vexlo::applock {

namespace {

// A category is built without an icon, so its map still has the "icon" key, holding an empty
// string.
QVariantMap item(AppLockSettingsModel::ItemKind kind, const QString& name, const QString& icon = {})
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("name"), name}, {QStringLiteral("icon"), icon}};
}

void toggle(QStringList& list, const QString& value)
{
    // `removeAll` returns how many entries it took out, so 0 means the value was absent and has to
    // be added. Toggling twice restores membership but not position: toggling a twice in [a, b]
    // gives [b], then [b, a].
    if (!list.removeAll(value))
        list.append(value);
}

} // namespace

QString iconFile(const QString& icon, const QStringList& dataDirectories)
{
    if (icon.isEmpty())
        return {};
    // A missing absolute path ends the search with ""; it never falls through to the theme lookup
    // below.
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo::exists(icon) ? QUrl::fromLocalFile(icon).toString() : QString();
    // Bitmaps from the larger sizes down, then the scalable drawing, then the old pixmaps directory.
    const QStringList sizes{"128x128", "96x96", "64x64", "48x48", "scalable", "32x32"};
    // The directory outranks the size: a 32x32 bitmap in the first directory wins over a 128x128
    // one in the second.
    for (const QString& directory : dataDirectories) {
        for (const QString& size : sizes) {
            for (const char* suffix : {".png", ".svg"}) {
                // For "/usr/share" and the icon "editor" the first try is
                // /usr/share/icons/hicolor/128x128/apps/editor.png. One `arg` call with all four
                // values fills them in a single pass, so a "%1" inside an icon name is not
                // replaced again.
                const QString path =
                    QStringLiteral("%1/icons/hicolor/%2/apps/%3%4").arg(directory, size, icon, QLatin1String(suffix));
                if (QFileInfo::exists(path))
                    return QUrl::fromLocalFile(path).toString();
            }
        }
        for (const char* suffix : {".png", ".svg", ".xpm"}) {
            const QString path = QStringLiteral("%1/pixmaps/%2%3").arg(directory, icon, QLatin1String(suffix));
            if (QFileInfo::exists(path))
                return QUrl::fromLocalFile(path).toString();
        }
    }
    return {};
}

AppLockSettingsModel::AppLockSettingsModel(QObject* parent)
    : QObject(parent), dataDirectories_(screentime::xdgDataDirectories())
{
}

void AppLockSettingsModel::setManagerObject(QObject* manager)
{
    // An object of another type casts to null and is handled like clearing the manager.
    AppLockManager* lock = qobject_cast<AppLockManager*>(manager);
    if (manager_ == lock)
        return;
    // The previous manager may still be alive, and its signals would go on reaching this model if
    // they were not cut first.
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    manager_ = lock;
    if (manager_) {
        connections_ = {
            connect(manager_, &AppLockManager::selectionChanged, this, &AppLockSettingsModel::selectionChanged),
            connect(manager_, &AppLockManager::isAuthorizationAskedChanged, this,
                    &AppLockSettingsModel::isAuthorizationAskedChanged),
        };
    }
    Q_EMIT managerChanged();
    // `selectedItems` and `hasShieldedItems` are computed from the manager, so a new manager
    // changes them without any signal of its own.
    Q_EMIT selectionChanged();
}

void AppLockSettingsModel::setSettingsObject(QObject* settings)
{
    SettingsManager* manager = qobject_cast<SettingsManager*>(settings);
    if (settings_ == manager)
        return;
    // Harmless on the first call, when the handle is still empty, and after the old settings
    // object has died.
    disconnect(settingsConnection_);
    settings_ = manager;
    if (settings_)
        settingsConnection_ = connect(settings_, &SettingsManager::appLockEnabledChanged, this,
                                      &AppLockSettingsModel::appLockEnabledChanged);
    Q_EMIT settingsChanged();
    Q_EMIT appLockEnabledChanged();
}

bool AppLockSettingsModel::appLockEnabled() const
{
    // Reads the stored setting, not `settings_`, so it answers without a settings object too; that
    // object only supplies the change signal.
    return Settings::appLockEnabled().read();
}

bool isVexloEntry(const screentime::LockableApplication& application)
{
    const QString vexlo = QStringLiteral("vexlo");
    // One match of the three is enough, but each compares the whole string: "Vexlo.desktop"
    // matches, "vexlo-tools.desktop" does not.
    return application.id.compare(vexlo + QStringLiteral(".desktop"), Qt::CaseInsensitive) == 0 ||
           application.executable.compare(vexlo, Qt::CaseInsensitive) == 0 ||
           application.windowClass.compare(vexlo, Qt::CaseInsensitive) == 0;
}

// Reads the desktop entries once; later calls return at once. `setDataDirectories` therefore has
// to come before the first load to affect the list.
void AppLockSettingsModel::loadApplications()
{
    if (applicationsLoaded_)
        return;
    applications_ = screentime::lockableApplications(dataDirectories_);
    applications_.removeIf(isVexloEntry);
    applicationsLoaded_ = true;
}

QString AppLockSettingsModel::applicationName(const QString& id) const
{
    // Searches only what `loadApplications` has filled in, so callers load first; otherwise even
    // an installed application would show its id.
    for (const screentime::LockableApplication& application : applications_) {
        if (application.id == id)
            return application.name;
    }
    // An entry no longer installed keeps its id, without ".desktop".
    return QString(id).remove(QStringLiteral(".desktop"));
}

QVariantList AppLockSettingsModel::selectedItems() const
{
    if (!manager_)
        return {};
    // The list is loaded on first read, from a const getter. The load emits no signal, so reading
    // the property cannot set off another read of it.
    const_cast<AppLockSettingsModel*>(this)->loadApplications();
    QVariantList items;
    const screentime::ActivitySelection& selection = manager_->selection();
    for (const QString& id : selection.applicationTokens) {
        QString icon;
        for (const screentime::LockableApplication& application : applications_) {
            if (application.id == id)
                icon = iconFile(application.icon, dataDirectories_);
        }
        items.append(item(AppLockSettingsModel::Application, applicationName(id), icon));
    }
    for (const QString& category : selection.categoryTokens)
        items.append(item(AppLockSettingsModel::Category, category));
    return items;
}

bool AppLockSettingsModel::hasShieldedItems() const
{
    // A selection of web domains alone gives false, in step with `selectedItems`, which leaves
    // domains out, whereas `pickerCount` does count them.
    return manager_ &&
           (!manager_->selection().applicationTokens.isEmpty() || !manager_->selection().categoryTokens.isEmpty());
}

QVariantList AppLockSettingsModel::pickerApplications() const
{
    QVariantList rows;
    // A picked application that is no longer installed gets no row, yet its id stays in `picked_`:
    // with three picked and one uninstalled, two rows are selected, `pickerCount` still counts
    // three, and confirming keeps all three.
    for (const screentime::LockableApplication& application : applications_) {
        rows.append(QVariantMap{{QStringLiteral("id"), application.id},
                                {QStringLiteral("name"), application.name},
                                {QStringLiteral("icon"), iconFile(application.icon, dataDirectories_)},
                                {QStringLiteral("selected"), picked_.applicationTokens.contains(application.id)}});
    }
    return rows;
}

QVariantList AppLockSettingsModel::pickerCategories() const
{
    QVariantList rows;
    for (const QString& category : screentime::applicationCategories(applications_)) {
        rows.append(QVariantMap{{QStringLiteral("id"), category},
                                {QStringLiteral("name"), category},
                                {QStringLiteral("selected"), picked_.categoryTokens.contains(category)}});
    }
    return rows;
}

int AppLockSettingsModel::pickerCount() const
{
    return static_cast<int>(picked_.applicationTokens.size() + picked_.categoryTokens.size() +
                            picked_.webDomains.size());
}

void AppLockSettingsModel::setIsAuthorizing(bool value)
{
    if (isAuthorizing_ == value)
        return;
    isAuthorizing_ = value;
    Q_EMIT isAuthorizingChanged();
}

void AppLockSettingsModel::setShowAuthError(bool value)
{
    if (showAuthError_ == value)
        return;
    showAuthError_ = value;
    Q_EMIT showAuthErrorChanged();
}

void AppLockSettingsModel::setEnabled(bool on)
{
    // While a request is pending, flipping the switch either way is ignored.
    if (!manager_ || isAuthorizing_)
        return;
    if (!on) {
        manager_->disableAppLock();
        return;
    }
    // Set before the request, because a callback that ran before `requestAuthorization` returned
    // would clear the flag first and leave it stuck on true.
    setIsAuthorizing(true);
    // The answer can arrive after this model is destroyed, so the callback holds a weak pointer
    // and checks it before touching anything.
    QPointer<AppLockSettingsModel> self(this);
    manager_->requestAuthorization([self](bool approved) {
        if (!self)
            return;
        // Uses the manager present when the answer arrives. If it has gone by then, even an
        // approval ends in the error branch.
        if (approved && self->manager_) {
            self->manager_->enableAppLock();
        } else {
            Settings::appLockEnabled().write(false);
            self->setShowAuthError(true);
        }
        self->setIsAuthorizing(false);
    });
}

void AppLockSettingsModel::answerAuthorization(bool allow)
{
    if (manager_)
        manager_->answerAuthorization(allow);
}

void AppLockSettingsModel::dismissAuthError()
{
    setShowAuthError(false);
}

void AppLockSettingsModel::openPicker()
{
    if (!manager_)
        return;
    // Loaded before `pickerChanged`, since that signal makes the view read the rows.
    loadApplications();
    picked_ = manager_->selection();
    showActivityPicker_ = true;
    Q_EMIT pickerChanged();
    Q_EMIT showActivityPickerChanged();
}

void AppLockSettingsModel::togglePickerApplication(const QString& id)
{
    toggle(picked_.applicationTokens, id);
    Q_EMIT pickerChanged();
}

void AppLockSettingsModel::togglePickerCategory(const QString& category)
{
    toggle(picked_.categoryTokens, category);
    Q_EMIT pickerChanged();
}

QString AppLockSettingsModel::addPickerWebDomain(const QString& typed)
{
    const std::optional<QString> domain = screentime::normalizedWebDomain(typed);
    if (!domain)
        //: Shown under the web domain field of the app lock picker
        return QCoreApplication::translate("AppLockSettingsView", "Enter a web domain such as example.com.");
    // A domain already in the list also returns "", but emits nothing. The comparison uses the
    // normalized form, so two spellings that normalize alike count as one.
    if (!picked_.webDomains.contains(*domain)) {
        picked_.webDomains.append(*domain);
        Q_EMIT pickerChanged();
    }
    return {};
}

void AppLockSettingsModel::removePickerWebDomain(const QString& domain)
{
    if (picked_.webDomains.removeAll(domain))
        Q_EMIT pickerChanged();
}

void AppLockSettingsModel::confirmPicker()
{
    // A second confirm does nothing. Without a manager the picker stays open, and `cancelPicker`
    // can still close it.
    if (!showActivityPicker_ || !manager_)
        return;
    // Cleared before the update, so code that reacts to the new selection already finds the picker
    // closed.
    showActivityPicker_ = false;
    manager_->updateSelection(picked_);
    Q_EMIT showActivityPickerChanged();
}

void AppLockSettingsModel::cancelPicker()
{
    if (!showActivityPicker_)
        return;
    // `picked_` keeps the abandoned edits, which do no harm because the next `openPicker`
    // overwrites it.
    showActivityPicker_ = false;
    Q_EMIT showActivityPickerChanged();
}

} // namespace vexlo::applock
