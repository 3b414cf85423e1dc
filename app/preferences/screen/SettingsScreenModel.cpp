/*
 * Turns the stored settings into the texts and menus of the settings screen, and writes back what
 * the user picks there. A pick arrives as the value its menu item carried, is checked against the
 * known choices, stored through `Settings` and announced with `valuesChanged`, on which the bound
 * rows read their values again. Work outside the settings, such as widgets, the watch, location
 * and external pages, goes through `services_`, which may be null. A re-sync has two parts that
 * end independently; whichever ends last reloads the day and reports the result.
 */
#include "app/preferences/screen/SettingsScreenModel.h"

#include "app/foundation/AppVersion.h"
#include "app/foundation/HexColor.h"
#include "app/foundation/ProductWebDomain.h"
#include "app/presentation/AppIcon.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <array>

namespace vexlo::preferences {

namespace SettingsLinks {

QString appStorePage()
{
    return QStringLiteral("https://%1/download").arg(BuildSettings::productWebDomain());
}

QString writeReviewPage()
{
    // The query is simply appended, which relies on `appStorePage()` returning an address that has
    // no query of its own.
    return appStorePage() + QStringLiteral("?action=write-review");
}

QString sitePage(const QString& path)
{
    // Nothing is put between the domain and the path, so `path` has to begin with a slash: "/docs"
    // gives a page, while "docs" would run into the host name.
    return QStringLiteral("https://%1%2").arg(BuildSettings::productWebDomain(), path);
}

QString developerProfile()
{
    return QStringLiteral("https://x.com/vexloapp");
}

} // namespace SettingsLinks

namespace {

// Looks texts up in the "SettingsView" context. The titles marked with `QT_TRANSLATE_NOOP` in this
// code name the same context; with another one here their translations would not be found.
QString settingsText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("SettingsView", text, comment);
}

// Builds a one-section menu with an item for each case of the enum, in the order of
// `EnumInfo<E>::cases`. Each item carries the case's raw string, which the matching choose method
// turns back into the enum with `fromRawValue`. Symbols appear only when `withSymbols` is true and
// a `symbol` function is given.
template <RawTextEnum E>
QList<presentation::MenuSection> enumMenu(E selected, bool withSymbols = false, QString (*symbol)(E) = nullptr)
{
    presentation::MenuSection section;
    for (const auto& c : EnumInfo<E>::cases) {
        section.items.append({displayName(c.value), withSymbols && symbol ? symbol(c.value) : QString(),
                              c.value == selected, QString::fromLatin1(c.raw)});
    }
    return {section};
}

// One appearance choice: the number that is stored, its title in untranslated form, and its
// symbol. The title goes through `settingsText` each time it is read, so the table itself holds no
// translated text.
struct AppearanceMode
{
    qint64 value;
    const char* title;
    const char* symbol;
};

// The first row is also the fallback for a stored number that matches no row. The values have to
// stay in step with the range 0 to 2 that `chooseAppearance` accepts.
const std::array<AppearanceMode, 3> appearanceModes{{
    //: Appearance mode: follow the system
    {0, QT_TRANSLATE_NOOP("SettingsView", "System"), "iphone"},
    //: Appearance mode: light
    {1, QT_TRANSLATE_NOOP("SettingsView", "Light"), "sun.max"},
    //: Appearance mode: dark
    {2, QT_TRANSLATE_NOOP("SettingsView", "Dark"), "moon"},
}};

QString insightSymbol(HomeInsightMode mode)
{
    switch (mode) {
    case HomeInsightMode::off:
        return QStringLiteral("eye.slash");
    case HomeInsightMode::motivationalMessage:
        return QStringLiteral("quote.bubble");
    case HomeInsightMode::stepComparison:
        return QStringLiteral("chart.line.text.clipboard");
    case HomeInsightMode::yearlyGoal:
        break;
    }
    // Reached by `yearlyGoal`, and also by a value outside the named cases, so a symbol is
    // returned either way.
    return QStringLiteral("target");
}

struct Language
{
    const char* code;
    const char* name;
};

// Each name is written in its own language and is not translated, so people can find theirs
// whatever the app currently shows. The names hold non-ASCII text and are read as UTF-8 in
// `languageMenu`; the codes are plain ASCII.
const std::array<Language, 10> languages{{
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"fr", "Français"},
    {"it", "Italiano"},
    {"ja", "日本語"},
    {"ko", "한국어"},
    {"pt-BR", "Português (Brasil)"},
    {"ru", "Русский"},
    {"zh-Hans", "简体中文"},
}};

/// The app's language. Its texts are written in English and it carries no translation yet, so the person's own
/// languages (a "C" locale's included) fall back to English, which the app then shows.
QString currentLanguage()
{
    return preferredLocalization(QLocale().uiLanguages(), {QStringLiteral("en")});
}

/// The workout row of the re-sync never completes sooner than this after its fetch began.
constexpr qint64 workoutPhaseMinimumMs = 4000;

} // namespace

QString preferredLocalization(const QStringList& uiLanguages, const QStringList& localizations)
{
    // The person's languages form the outer loop, so their order of preference wins over the order
    // of `localizations`: "de-AT" then "en-US" against "en" and "de" gives "de".
    for (const QString& language : uiLanguages) {
        for (const QString& localization : localizations) {
            // The prefix test runs both ways because either side may be the more specific one:
            // "de-AT" begins with "de", and "pt-BR" begins with "pt". "pt-PT" and "pt-BR" do not
            // match each other.
            if (language.startsWith(localization, Qt::CaseInsensitive) ||
                localization.startsWith(language, Qt::CaseInsensitive))
                return localization;
        }
    }
    // The default covers an empty `localizations` list, where there is no first entry to return.
    return localizations.value(0, QStringLiteral("en"));
}

QString SyncProgressTexts::amount(bool done, int filled, int totalSlots)
{
    if (done)
        return settingsText("Done");
    // Multiplying before the integer division keeps the fraction: 4 of 10 is 400 / 10 = 40,
    // whereas 4 / 10 would already be 0. The result is rounded down, so 2 of 3 gives 66. The clamp
    // holds it between 0 and 100 when `filled` is out of range, and a total of zero or less gives
    // 0 instead of a division by zero.
    const int percent = totalSlots > 0 ? std::clamp(filled, 0, totalSlots) * 100 / totalSlots : 0;
    //: Share of a re-sync estimated as done
    return settingsText("%1%").arg(percent);
}

QString SyncProgressTexts::sheetTitle(SettingsSheet::Kind sheet)
{
    switch (sheet) {
    case SettingsSheet::YearlyGoal:
        //: Yearly goal screen title
        return settingsText("Yearly Goal");
    case SettingsSheet::AppLock:
        //: Navigation title of the app lock sheet
        return settingsText("App Lock");
    case SettingsSheet::ColorTheme:
        //: Navigation title for color theme settings
        return settingsText("Color Theme");
    case SettingsSheet::AppIcon:
        //: Title of the app icon chooser
        return settingsText("App Icon");
    case SettingsSheet::FeatureRequest:
        //: Title of the feature request board
        return settingsText("Feedback Board");
    case SettingsSheet::HomeScreenWidget:
        //: Title of the home screen widget settings
        return settingsText("Home Screen widgets");
    case SettingsSheet::Changelog:
        //: Changelog page title
        return settingsText("What's New");
    case SettingsSheet::ProfileEditor:
        //: Title of the profile editor
        return settingsText("Profile");
    // These kinds get an empty title. They are listed by name rather than under a `default`, so a
    // compiler that checks enum switches can point out a newly added kind.
    case SettingsSheet::None:
    case SettingsSheet::Share:
    case SettingsSheet::Credits:
    case SettingsSheet::DailyGoal:
    case SettingsSheet::Notifications:
    case SettingsSheet::Measurements:
        break;
    }
    return {};
}

QString SyncProgressTexts::notInThisVersion()
{
    //: Shown in place of a settings screen this version does not have
    return settingsText("This screen is not in this version of Vexlo yet.");
}

SettingsScreenModel::SettingsScreenModel(QObject* parent)
    : QObject(parent), workoutsDoneTimer_(this, [this] {
          // The flag has to be set before `finishSyncWhenDone` runs, because that method returns
          // early until both parts are marked done.
          isWorkoutsDone_ = true;
          Q_EMIT syncChanged();
          finishSyncWhenDone();
      })
{
}

void SettingsScreenModel::setServices(PreferencesServices* services)
{
    if (services_ == services)
        return;
    // The old object's connections are cut before the pointer changes; otherwise its signals would
    // keep reaching this model. On the first call the handles are still empty and disconnecting
    // them does nothing.
    disconnect(locationConnection_);
    disconnect(appIconConnection_);
    services_ = services;
    if (services_) {
        locationConnection_ = connect(services_, &PreferencesServices::locationAuthorizationChanged, this,
                                      &SettingsScreenModel::weatherAuthorizationChanged);
        appIconConnection_ =
            connect(services_, &PreferencesServices::appIconChanged, this, &SettingsScreenModel::valuesChanged);
    }
    Q_EMIT servicesChanged();
}

// The manager serves here as the source of change signals; the row values themselves are read
// through `Settings`. Replacing it drops the old connections, and passing null leaves the model
// with none.
void SettingsScreenModel::setSettings(SettingsManager* settings)
{
    if (settings_ == settings)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(settingsConnections_))
        disconnect(connection);
    settingsConnections_.clear();
    settings_ = settings;
    if (settings_) {
        // All the signals lead to the one `valuesChanged`, so a change to any of these settings
        // makes every bound row and menu read again. A row that shows a further setting needs its
        // signal added to this list to follow changes made elsewhere.
        const auto changed = &SettingsScreenModel::valuesChanged;
        settingsConnections_ = {
            connect(settings_, &SettingsManager::unitSystemChanged, this, changed),
            connect(settings_, &SettingsManager::temperatureUnitChanged, this, changed),
            connect(settings_, &SettingsManager::weekStartsOnChanged, this, changed),
            connect(settings_, &SettingsManager::calendarViewModeChanged, this, changed),
            connect(settings_, &SettingsManager::homeChartRangeChanged, this, changed),
            connect(settings_, &SettingsManager::stepGoalChanged, this, changed),
            connect(settings_, &SettingsManager::yearlyStepGoalChanged, this, changed),
            connect(settings_, &SettingsManager::enableGoalNotificationsChanged, this, changed),
            connect(settings_, &SettingsManager::enableWorkoutNotificationsChanged, this, changed),
            connect(settings_, &SettingsManager::enableAppUnlockNotificationsChanged, this, changed),
            connect(settings_, &SettingsManager::enableDailyRemindersChanged, this, changed),
            connect(settings_, &SettingsManager::appLockEnabledChanged, this, changed),
            connect(settings_, &SettingsManager::appearanceModeChanged, this, changed),
            connect(settings_, &SettingsManager::colorThemePresetChanged, this, changed),
            connect(settings_, &SettingsManager::customInProgressColorHexChanged, this, changed),
            connect(settings_, &SettingsManager::customCompletedColorHexChanged, this, changed),
            connect(settings_, &SettingsManager::homeInsightModeChanged, this, changed),
            connect(settings_, &SettingsManager::averageBaselineWindowChanged, this, changed),
            connect(settings_, &SettingsManager::showWeatherChanged, this, changed),
        };
    }
    Q_EMIT settingsChanged();
    Q_EMIT valuesChanged();
}

void SettingsScreenModel::setSelectedDate(const QDateTime& date)
{
    if (selectedDate_ == date)
        return;
    selectedDate_ = date;
    Q_EMIT selectedDateChanged();
}

double SettingsScreenModel::sheetHeight(SettingsSheet::Kind sheet)
{
    return sheet == SettingsSheet::Share ? 500 : 0;
}

double SettingsScreenModel::sheetCornerRadius(SettingsSheet::Kind sheet)
{
    return sheet == SettingsSheet::Share ? 32 : 16;
}

QString SettingsScreenModel::appURL() const
{
    return SettingsLinks::appStorePage();
}

// Values -----------------------------------------------------------------------------------------------------

QString SettingsScreenModel::measurementsValue() const
{
    return displayName(Settings::unitSystem().read());
}

QString SettingsScreenModel::temperatureValue() const
{
    return displayName(Settings::temperatureUnit().read());
}

// Anything stored other than "Monday" counts as Sunday. `weekStartMenu` and `chooseWeekStart`
// follow the same rule, so the row, the tick and the stored value agree.
QString SettingsScreenModel::weekStartValue() const
{
    //: Day of week
    return Settings::weekStartsOn().read() == QLatin1String("Monday") ? settingsText("Monday") : settingsText("Sunday");
}

QString SettingsScreenModel::timeframeValue() const
{
    return displayName(Settings::calendarViewMode().read());
}

QString SettingsScreenModel::homeChartValue() const
{
    return displayName(Settings::homeChartRange().read());
}

bool SettingsScreenModel::showsHomeChartRow() const
{
    return Settings::calendarViewMode().read() == CalendarViewMode::daily;
}

QString SettingsScreenModel::dailyGoalValue() const
{
    //: Number of steps with unit label
    return settingsText("%1 steps").arg(LocaleFormat::integer(Settings::stepGoal().read()));
}

QString SettingsScreenModel::yearlyGoalValue() const
{
    //: Number of steps with unit label, formatted with grouping
    return settingsText("%1 steps").arg(QLocale().toString(Settings::yearlyStepGoal().read()));
}

QString SettingsScreenModel::notificationsValue() const
{
    const bool any = Settings::enableGoalNotifications().read() || Settings::enableWorkoutNotifications().read() ||
                     Settings::enableAppUnlockNotifications().read() || Settings::enableDailyReminders().read();
    //: Status indicator for notification settings
    return any ? settingsText("On") : settingsText("Off");
}

QString SettingsScreenModel::appLockValue() const
{
    //: Status indicator when app lock is enabled
    return Settings::appLockEnabled().read() ? settingsText("On") : settingsText("Off");
}

QString SettingsScreenModel::languageValue() const
{
    const QLocale locale;
    return locale.nativeLanguageName();
}

// A stored number that is in no row shows the first row's title, and `appearanceSymbol` falls back
// the same way, so title and symbol stay paired. In `appearanceMenu` such a number leaves every
// item unticked.
QString SettingsScreenModel::appearanceValue() const
{
    const qint64 mode = Settings::appearanceMode().read();
    for (const AppearanceMode& row : appearanceModes) {
        if (row.value == mode)
            return settingsText(row.title);
    }
    return settingsText(appearanceModes.front().title);
}

QString SettingsScreenModel::appearanceSymbol() const
{
    const qint64 mode = Settings::appearanceMode().read();
    for (const AppearanceMode& row : appearanceModes) {
        if (row.value == mode)
            return QString::fromLatin1(row.symbol);
    }
    return QString::fromLatin1(appearanceModes.front().symbol);
}

QString SettingsScreenModel::colorThemeName() const
{
    return displayName(Settings::colorThemePreset().read());
}

QVariantList SettingsScreenModel::colorThemeSwatches() const
{
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    return {colorFromHex(inProgressColorHex(preset)), colorFromHex(completedColorHex(preset))};
}

QString SettingsScreenModel::homeInsightValue() const
{
    return displayName(Settings::homeInsightMode().read());
}

QString SettingsScreenModel::homeInsightSymbol() const
{
    return insightSymbol(Settings::homeInsightMode().read());
}

bool SettingsScreenModel::showsBaselineRow() const
{
    return Settings::homeInsightMode().read() == HomeInsightMode::stepComparison;
}

QString SettingsScreenModel::baselineValue() const
{
    return displayName(Settings::averageBaselineWindow().read());
}

QString SettingsScreenModel::appIconName() const
{
    // Without services the icon is looked up with no alternate name, so the row still has a text
    // to show.
    return presentation::displayName(
        presentation::appIconFromCurrent(services_ ? services_->currentAlternateIconName() : std::nullopt));
}

bool SettingsScreenModel::showWeather() const
{
    return Settings::showWeather().read();
}

QString SettingsScreenModel::versionFooter() const
{
    return settingsText("Vexlo: Workout & Pedometer v%1").arg(appVersionText());
}

// Menus ------------------------------------------------------------------------------------------------------

QList<presentation::MenuSection> SettingsScreenModel::weekStartMenu() const
{
    // The titles are translated but the values carried are the fixed words "Sunday" and "Monday",
    // which `chooseWeekStart` compares. Carrying the translated title instead would make Monday
    // unrecognisable in another language.
    const bool monday = Settings::weekStartsOn().read() == QLatin1String("Monday");
    //: Day of week
    return {{{},
             {{settingsText("Sunday"), {}, !monday, QStringLiteral("Sunday")},
              {settingsText("Monday"), {}, monday, QStringLiteral("Monday")}}}};
}

QList<presentation::MenuSection> SettingsScreenModel::timeframeMenu() const
{
    return enumMenu(Settings::calendarViewMode().read());
}

QList<presentation::MenuSection> SettingsScreenModel::homeChartMenu() const
{
    return enumMenu(Settings::homeChartRange().read());
}

QList<presentation::MenuSection> SettingsScreenModel::languageMenu() const
{
    const QString current = currentLanguage();
    presentation::MenuSection section;
    for (const Language& language : languages) {
        const QString code = QString::fromLatin1(language.code);
        // Compared both ways because either code may carry a region or script the other lacks.
        // `currentLanguage` offers only "en", so the English row is the ticked one.
        const bool selected = current.startsWith(code) || code.startsWith(current);
        section.items.append({QString::fromUtf8(language.name), {}, selected, code});
    }
    return {section};
}

QList<presentation::MenuSection> SettingsScreenModel::appearanceMenu() const
{
    const qint64 mode = Settings::appearanceMode().read();
    presentation::MenuSection section;
    // The value carried is the number itself, unlike the raw strings of the enum menus, and
    // `chooseAppearance` reads it back as a number.
    for (const AppearanceMode& row : appearanceModes)
        section.items.append({settingsText(row.title), QString::fromLatin1(row.symbol), row.value == mode, row.value});
    return {section};
}

QList<presentation::MenuSection> SettingsScreenModel::homeInsightMenu() const
{
    return enumMenu(Settings::homeInsightMode().read(), true, &insightSymbol);
}

QList<presentation::MenuSection> SettingsScreenModel::baselineMenu() const
{
    return enumMenu(Settings::averageBaselineWindow().read());
}

QList<presentation::MenuSection> SettingsScreenModel::unitSystemMenu() const
{
    return enumMenu(Settings::unitSystem().read());
}

QList<presentation::MenuSection> SettingsScreenModel::temperatureMenu() const
{
    return enumMenu(Settings::temperatureUnit().read());
}

// Presentations ----------------------------------------------------------------------------------------------

void SettingsScreenModel::present(SettingsSheet::Kind sheet)
{
    if (presentedSheet_ == sheet)
        return;
    // One value holds the sheet that is up, so presenting another replaces it and nothing is
    // queued. `dismissSheet` comes through here with `None`, which makes a second dismissal
    // silent.
    presentedSheet_ = sheet;
    Q_EMIT presentedSheetChanged();
}

void SettingsScreenModel::dismissSheet()
{
    present(SettingsSheet::None);
}

void SettingsScreenModel::setSafariURL(const QString& url)
{
    if (safariURL_ == url)
        return;
    safariURL_ = url;
    Q_EMIT safariURLChanged();
}

void SettingsScreenModel::openSitePage(const QString& path)
{
    const QUrl url(SettingsLinks::sitePage(path));
    // An address that does not parse becomes the empty string, which is the closed state, so the
    // browser is not opened on it.
    setSafariURL(url.isValid() ? url.toString() : QString());
}

void SettingsScreenModel::closeBrowser()
{
    setSafariURL({});
}

void SettingsScreenModel::leaveReview()
{
    // The review page and the developer's profile are handed to `openExternal` rather than to the
    // in-app browser, so `safariURL_` is untouched. Without services nothing happens.
    const QUrl url(SettingsLinks::writeReviewPage());
    if (url.isValid() && services_)
        services_->openExternal(url.toString());
}

void SettingsScreenModel::followDeveloper()
{
    const QUrl url(SettingsLinks::developerProfile());
    if (url.isValid() && services_)
        services_->openExternal(url.toString());
}

// In-place changes -------------------------------------------------------------------------------------------

void SettingsScreenModel::chooseWeekStart(const QVariant& value)
{
    const QString day =
        value.toString() == QLatin1String("Monday") ? QStringLiteral("Monday") : QStringLiteral("Sunday");
    // Choosing the day already in force stops here, which spares the widgets a reload and the
    // watch a sync.
    if (Settings::weekStartsOn().read() == day)
        return;
    Settings::weekStartsOn().write(day);
    // Announced here as well as through the manager's signals, so the rows refresh even when no
    // settings manager is set.
    Q_EMIT valuesChanged();
    if (!services_)
        return;
    services_->reloadWidgetTimelines();
    services_->syncSettingsToWatch();
}

void SettingsScreenModel::chooseTimeframe(const QVariant& value)
{
    // A raw value that names no case leaves the stored setting as it was. `valuesChanged` is still
    // sent, and the row then shows the stored value again.
    if (const auto mode = fromRawValue<CalendarViewMode>(value.toString()))
        Settings::calendarViewMode().write(*mode);
    Q_EMIT valuesChanged();
}

void SettingsScreenModel::chooseHomeChart(const QVariant& value)
{
    if (const auto mode = fromRawValue<CalendarViewMode>(value.toString()))
        Settings::homeChartRange().write(*mode);
    Q_EMIT valuesChanged();
}

void SettingsScreenModel::chooseLanguage(const QVariant&)
{
    // The language is changed in the system settings, whichever one was tapped.
    if (services_)
        services_->openAppSettings();
}

void SettingsScreenModel::chooseAppearance(const QVariant& value)
{
    bool ok = false;
    const qint64 mode = value.toLongLong(&ok);
    // `ok` has to be tested because a failed conversion yields 0, which is itself a valid mode:
    // text that is no number would otherwise select "System".
    if (!ok || mode < 0 || mode > 2)
        return;
    Settings::appearanceMode().write(mode);
    Q_EMIT valuesChanged();
}

// An unknown value ends the call with nothing stored or announced. Choosing the current mode again
// is not filtered out, so it reloads the widgets too; the watch is not told of this setting.
void SettingsScreenModel::chooseHomeInsight(const QVariant& value)
{
    const auto mode = fromRawValue<HomeInsightMode>(value.toString());
    if (!mode)
        return;
    Settings::homeInsightMode().write(*mode);
    Q_EMIT valuesChanged();
    if (services_)
        services_->reloadWidgetTimelines();
}

void SettingsScreenModel::chooseBaseline(const QVariant& value)
{
    if (const auto window = fromRawValue<AverageBaselineWindow>(value.toString()))
        Settings::averageBaselineWindow().write(*window);
    Q_EMIT valuesChanged();
}

void SettingsScreenModel::chooseUnitSystem(const QVariant& value)
{
    const auto system = fromRawValue<UnitSystem>(value.toString());
    // The optional is tested before it is dereferenced. An unknown unit system and the one already
    // in force both end here, before the widget reload and the watch sync.
    if (!system || *system == Settings::unitSystem().read())
        return;
    Settings::unitSystem().write(*system);
    Q_EMIT valuesChanged();
    if (!services_)
        return;
    services_->reloadWidgetTimelines();
    services_->syncSettingsToWatch();
}

void SettingsScreenModel::chooseTemperature(const QVariant& value)
{
    if (const auto unit = fromRawValue<TemperatureUnit>(value.toString()))
        Settings::temperatureUnit().write(*unit);
    Q_EMIT valuesChanged();
}

void SettingsScreenModel::setShowWeather(bool on)
{
    if (Settings::showWeather().read() == on)
        return;
    // The wish is stored before the permission is looked at. While the system's question is open
    // the setting therefore reads true, and `weatherAuthorizationChanged` relies on that to know
    // that weather is wanted.
    Settings::showWeather().write(on);
    Q_EMIT valuesChanged();
    if (!services_)
        return;
    if (!on) {
        services_->clearWeather();
        return;
    }
    using Authorization = PreferencesServices::LocationAuthorization;
    switch (services_->locationAuthorization()) {
    case Authorization::Denied:
    case Authorization::Restricted:
        // Location cannot be used, so the switch is put back at once. The second `valuesChanged`
        // is what makes the row, already announced as on, return to off.
        Settings::showWeather().write(false);
        Q_EMIT valuesChanged();
        return;
    case Authorization::NotDetermined:
        // The switch stays on while the user decides. The answer comes back through
        // `weatherAuthorizationChanged`: a refusal calls `setShowWeather(false)`, which also
        // clears the weather, and a grant asks for a location fix.
        services_->requestWhenInUseLocation();
        return;
    case Authorization::WhenInUse:
    case Authorization::Always:
        services_->requestLocationFix();
        return;
    }
}

void SettingsScreenModel::weatherAuthorizationChanged()
{
    using Authorization = PreferencesServices::LocationAuthorization;
    // `services_` is used without a null test because this runs only from the connection made in
    // `setServices`, when that object sends its signal.
    const Authorization status = services_->locationAuthorization();
    // Both branches require the switch to be on, so a permission change made while weather is off
    // has no effect. A status that is still undetermined matches neither branch.
    if ((status == Authorization::Denied || status == Authorization::Restricted) && Settings::showWeather().read())
        setShowWeather(false);
    else if ((status == Authorization::WhenInUse || status == Authorization::Always) && Settings::showWeather().read())
        services_->requestLocationFix();
}

// Alerts and the re-sync -------------------------------------------------------------------------------------

void SettingsScreenModel::askRestartOnboarding()
{
    if (showRestartConfirmation_)
        return;
    showRestartConfirmation_ = true;
    Q_EMIT alertsChanged();
}

void SettingsScreenModel::askResync()
{
    // A running re-sync also blocks the question, so the user is not asked to confirm something
    // `resync` would then ignore.
    if (showSyncConfirmation_ || syncing_)
        return;
    showSyncConfirmation_ = true;
    Q_EMIT alertsChanged();
}

void SettingsScreenModel::cancelAlert()
{
    if (!showRestartConfirmation_ && !showSyncConfirmation_)
        return;
    // Both alerts are lowered together and announced once, since they share the `alertsChanged`
    // signal.
    showRestartConfirmation_ = false;
    showSyncConfirmation_ = false;
    Q_EMIT alertsChanged();
}

void SettingsScreenModel::restartOnboarding()
{
    cancelAlert();
    // From 26 the settings close first; before it they stay open under the onboarding that follows.
    if (SystemVersion::hasGlass())
        Q_EMIT dismissRequested();
    Settings::hasCompletedOnboarding().write(false);
}

void SettingsScreenModel::resync()
{
    // Comes before the guard so that the confirmation closes even when a re-sync is already
    // running or there are no services.
    cancelAlert();
    if (syncing_ || !services_)
        return;
    // The flags are reset and announced before the fetch is started. A callback that arrived at
    // once would otherwise have its done flag wiped by the reset.
    syncing_ = true;
    isStepsDone_ = false;
    isWorkoutsDone_ = false;
    showSyncProgress_ = true;
    Q_EMIT syncChanged();
    workoutPhaseStart_ = Clock::now();
    // The callbacks may come after the screen is gone. The `QPointer` turns null when the model is
    // destroyed, and each callback tests it before touching any member.
    QPointer<SettingsScreenModel> self(this);
    services_->resyncHealthData(
        [self](bool answered) {
            if (!self)
                return;
            // The step part counts as done even when the health store did not answer, so the
            // progress can come to an end. `stepsAnswered_` keeps the difference for
            // `finishSyncWhenDone`, and so has to be set before that is called.
            self->isStepsDone_ = true;
            self->stepsAnswered_ = answered;
            Q_EMIT self->syncChanged();
            self->finishSyncWhenDone();
        },
        [self] {
            if (self)
                self->finishSyncPartLater();
        });
}

void SettingsScreenModel::finishSyncPartLater()
{
    const qint64 elapsed = workoutPhaseStart_.msecsTo(Clock::now());
    // Waits for what is left of the 4000 ms minimum: workouts that arrive after 1500 ms wait
    // another 2500, and after 5200 ms the difference is -1200, which becomes 0. The type is named
    // because `std::max` cannot deduce one type from a `qint64` and an `int`.
    workoutsDoneTimer_.start(std::chrono::milliseconds(std::max<qint64>(workoutPhaseMinimumMs - elapsed, 0)));
}

void SettingsScreenModel::finishSyncWhenDone()
{
    // Called at the end of both parts; the first call returns here and the second goes on, in
    // whichever order the parts finish.
    if (!isStepsDone_ || !isWorkoutsDone_ || !services_)
        return;
    QPointer<SettingsScreenModel> self(this);
    // Falls back to the current time when no valid day was set, so there is always a day to
    // reload.
    const QDateTime date = selectedDate_.isValid() ? selectedDate_ : Clock::now();
    services_->reloadDay(date, [self] {
        if (!self)
            return;
        // Cleared only once the day has been reloaded, so the progress stays up and a new re-sync
        // stays blocked until the fresh data is in place.
        self->syncing_ = false;
        self->showSyncProgress_ = false;
        Q_EMIT self->syncChanged();
        if (!self->stepsAnswered_) {
            // The stored days were kept; saying "Synced" would hide that nothing was read.
            if (self->services_)
                self->services_->showWarning(QCoreApplication::translate(
                    "SettingsView", "Could not re-sync: the health store did not answer. Your step days are kept."));
            return;
        }
        // Counts only the re-syncs in which the health store answered, since the other case has
        // returned above. A counter changes every time, so observers notice a second success as
        // well, which a flag left at true would not show them.
        ++self->isSyncCompleted_;
        Q_EMIT self->isSyncCompletedChanged();
        if (self->services_)
            //: Success message after health data sync
            self->services_->showToast(QCoreApplication::translate("SettingsView", "Synced successfully"),
                                       QStringLiteral("checkmark.circle.fill"));
    });
}

} // namespace vexlo::preferences
