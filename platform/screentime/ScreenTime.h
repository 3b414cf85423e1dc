#pragma once
// The screen-time controls as the app lock uses them, on the desktop: what can be locked (the desktop's
// applications from their .desktop entries, their categories, and web domains typed in), the selection, the
// authorization asked through our own question, the named store of shields and the daily schedule. Everything
// kept is kept user-only: the store in the app-group container (the shield and the lock watcher read it), the
// answer and the schedule in the platform's directory.
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexlo::screentime {

/// An application the user can lock: one desktop entry.
struct LockableApplication
{
    /// The desktop file id ("org.gnome.Calculator.desktop"): the token the selection keeps.
    QString id;
    QString name;
    /// The entry's Icon value: a theme name or an absolute path.
    QString icon;
    QStringList categories;
    /// The window class its windows carry (StartupWMClass), else empty.
    QString windowClass;
    /// The program's file name from Exec, without path or arguments ("gnome-calculator").
    QString executable;

    bool operator==(const LockableApplication&) const = default;
    /// Whether a window of this WM_CLASS (instance and class) belongs to it: the window class when the entry names
    /// one, else the executable; case-insensitive.
    bool ownsWindow(const QString& instanceName, const QString& className) const;
};

/// One .desktop entry read; none when it is no application, is hidden or not shown, or has no name.
std::optional<LockableApplication> readDesktopEntry(const QString& id, const QString& text, const QString& locale = {});

/// The applications of the `applications/` directories under `dataDirectories` (XDG order: an id found in an
/// earlier directory hides the later ones), by name.
QList<LockableApplication> lockableApplications(const QStringList& dataDirectories);
/// `$XDG_DATA_HOME` (or ~/.local/share) then `$XDG_DATA_DIRS` (or /usr/local/share:/usr/share).
QStringList xdgDataDirectories();

/// The categories of these applications (the freedesktop main categories they name), sorted.
QStringList applicationCategories(const QList<LockableApplication>& applications);
/// The categories an application can be blocked by: the freedesktop main categories, as they are spelt there.
const QStringList& blockableCategories();

/// A web domain as the person typed it, lowered and without scheme, path or port; none when it is no domain.
std::optional<QString> normalizedWebDomain(const QString& typed);

/// What the user picked: applications (desktop ids), categories and web domains.
struct ActivitySelection
{
    QStringList applicationTokens;
    QStringList categoryTokens;
    QStringList webDomains;

    bool operator==(const ActivitySelection&) const = default;
    bool isEmpty() const { return applicationTokens.isEmpty() && categoryTokens.isEmpty() && webDomains.isEmpty(); }

    QJsonObject toJson() const;
    /// None when the value is no selection; entries that are no text are dropped.
    static std::optional<ActivitySelection> fromJson(const QJsonObject& object);
};

enum class AuthorizationStatus { NotDetermined, Denied, Approved };

/// The screen-time authorization: asked through our own question, the answer kept under the platform directory.
class AuthorizationCenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY isAskingChanged)
public:
    /// Keeps the answer in `file`.
    explicit AuthorizationCenter(QString file, QObject* parent = nullptr);

    AuthorizationStatus authorizationStatus() const;
    /// Approved at once when approved; else asks the question (once at a time) and calls back with the answer:
    /// true when approved. A refusal is kept, and asked again on the next request.
    void requestAuthorization(std::function<void(bool approved)> completion);
    bool isAsking() const { return !pending_.isEmpty(); }
    /// The person answered the question.
    Q_INVOKABLE void answer(bool allow);

Q_SIGNALS:
    void isAskingChanged();
    void authorizationStatusChanged();

private:
    QString file_;
    QList<std::function<void(bool)>> pending_;
};

/// A named store of shields: the applications and categories to shield, none when not set.
class ManagedSettingsStore
{
public:
    /// The store named `name` in `directory` (the app-group container's "ManagedSettings").
    ManagedSettingsStore(QString directory, QString name);

    std::optional<QSet<QString>> shieldedApplications() const;
    std::optional<QSet<QString>> shieldedCategories() const;
    void setShieldedApplications(const std::optional<QSet<QString>>& applications);
    void setShieldedCategories(const std::optional<QSet<QString>>& categories);
    /// Lifts every shield of this store.
    void clearAllSettings();
    QString path() const;

private:
    QJsonObject read() const;
    void write(const QJsonObject& object) const;

    QString directory_;
    QString name_;
};

/// A repeating daily interval, as hours and minutes.
struct DailySchedule
{
    int startHour = 0;
    int startMinute = 0;
    int endHour = 23;
    int endMinute = 59;
    bool repeats = true;
    bool operator==(const DailySchedule&) const = default;
};

/// The activities monitored on a schedule, kept in a file; the app asks it when the next interval starts.
class DeviceActivityCenter
{
public:
    explicit DeviceActivityCenter(QString file);
    /// Monitors `name` on `schedule` (replacing an earlier one of that name); false when it cannot be kept.
    bool startMonitoring(const QString& name, const DailySchedule& schedule);
    void stopMonitoring(const QStringList& names);
    std::optional<DailySchedule> schedule(const QString& name) const;

private:
    QString file_;
};

/// The next start of a daily interval after `now` (its start time today if still ahead, else tomorrow's), in
/// `now`'s time zone.
QDateTime nextIntervalStart(const DailySchedule& schedule, const QDateTime& now);

} // namespace vexlo::screentime
