#pragma once
// The settings screen's state: which sheet, alert or cover is up, the values its rows show and the menus they
// open, and the changes that rows make in place (week start, units, appearance, the home insight, weather), each
// with its side effects. Rows only ask; the screen presents. The re-sync of the health data runs here too.
#include "app/preferences/PreferencesServices.h"
#include "app/presentation/controls/SectionMenuValues.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Timer.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

/// The settings screen's sheets (`SettingsSheet.DailyGoal`, ... in QML); `None` while none is up.
class SettingsSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Names the settings screen's sheets")
public:
    enum Kind {
        None,
        Share,
        Credits,
        Changelog,
        DailyGoal,
        YearlyGoal,
        AppLock,
        Notifications,
        Measurements,
        ColorTheme,
        AppIcon,
        FeatureRequest,
        HomeScreenWidget,
        ProfileEditor
    };
    Q_ENUM(Kind)
};

/// The web pages the settings open: the product's site and the store's pages of the app.
namespace SettingsLinks {
QString appStorePage();
QString writeReviewPage();
/// The product site's page at `path` ("/docs", "/blog").
QString sitePage(const QString& path);
QString developerProfile();
} // namespace SettingsLinks

/// The language the app shows its texts in, as the platform picks an app's preferred localization: the first of
/// the person's languages (`uiLanguages`, most wanted first) that one of the app's `localizations` begins or is
/// begun by, else the first localization, the one the texts are written in.
QString preferredLocalization(const QStringList& uiLanguages, const QStringList& localizations);

/// The texts of the sheets and covers that stand apart from the screen's model (singleton `SyncProgressTexts`).
class SyncProgressTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    /// "Done" once the part is done, else the share of lit slots as a whole percentage: 4 of 10 read "40%".
    Q_INVOKABLE static QString amount(bool done, int filled, int totalSlots);
    /// The title of a sheet this build shows a placeholder for.
    Q_INVOKABLE static QString sheetTitle(vexlo::preferences::SettingsSheet::Kind sheet);
    /// That the screen is not in this version.
    Q_INVOKABLE static QString notInThisVersion();
};

class SettingsScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::preferences::PreferencesServices* services READ services WRITE setServices NOTIFY servicesChanged
                   REQUIRED)
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// The day the home screen showed when the screen was made; reloaded after a re-sync.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(vexlo::preferences::SettingsSheet::Kind presentedSheet READ presentedSheet NOTIFY presentedSheetChanged)
    /// The page the in-app browser shows; "" while it is closed.
    Q_PROPERTY(QString safariURL READ safariURL NOTIFY safariURLChanged)
    Q_PROPERTY(bool showRestartConfirmation READ showRestartConfirmation NOTIFY alertsChanged)
    Q_PROPERTY(bool showSyncConfirmation READ showSyncConfirmation NOTIFY alertsChanged)
    Q_PROPERTY(bool showSyncProgress READ showSyncProgress NOTIFY syncChanged)
    Q_PROPERTY(bool isStepsDone READ isStepsDone NOTIFY syncChanged)
    Q_PROPERTY(bool isWorkoutsDone READ isWorkoutsDone NOTIFY syncChanged)
    /// Raised by one at the end of each re-sync.
    Q_PROPERTY(int isSyncCompleted READ isSyncCompleted NOTIFY isSyncCompletedChanged)
    Q_PROPERTY(QString appURL READ appURL CONSTANT)

    // The rows' values.
    Q_PROPERTY(QString measurementsValue READ measurementsValue NOTIFY valuesChanged)
    Q_PROPERTY(QString temperatureValue READ temperatureValue NOTIFY valuesChanged)
    Q_PROPERTY(QString weekStartValue READ weekStartValue NOTIFY valuesChanged)
    Q_PROPERTY(QString timeframeValue READ timeframeValue NOTIFY valuesChanged)
    Q_PROPERTY(QString homeChartValue READ homeChartValue NOTIFY valuesChanged)
    Q_PROPERTY(bool showsHomeChartRow READ showsHomeChartRow NOTIFY valuesChanged)
    Q_PROPERTY(QString dailyGoalValue READ dailyGoalValue NOTIFY valuesChanged)
    Q_PROPERTY(QString yearlyGoalValue READ yearlyGoalValue NOTIFY valuesChanged)
    Q_PROPERTY(QString notificationsValue READ notificationsValue NOTIFY valuesChanged)
    Q_PROPERTY(QString appLockValue READ appLockValue NOTIFY valuesChanged)
    Q_PROPERTY(QString languageValue READ languageValue CONSTANT)
    Q_PROPERTY(QString appearanceValue READ appearanceValue NOTIFY valuesChanged)
    Q_PROPERTY(QString appearanceSymbol READ appearanceSymbol NOTIFY valuesChanged)
    Q_PROPERTY(QString colorThemeName READ colorThemeName NOTIFY valuesChanged)
    /// The theme's in-progress and completed colours.
    Q_PROPERTY(QVariantList colorThemeSwatches READ colorThemeSwatches NOTIFY valuesChanged)
    Q_PROPERTY(QString homeInsightValue READ homeInsightValue NOTIFY valuesChanged)
    Q_PROPERTY(QString homeInsightSymbol READ homeInsightSymbol NOTIFY valuesChanged)
    Q_PROPERTY(bool showsBaselineRow READ showsBaselineRow NOTIFY valuesChanged)
    Q_PROPERTY(QString baselineValue READ baselineValue NOTIFY valuesChanged)
    Q_PROPERTY(QString appIconName READ appIconName NOTIFY valuesChanged)
    Q_PROPERTY(bool showWeather READ showWeather NOTIFY valuesChanged)
    Q_PROPERTY(QString versionFooter READ versionFooter CONSTANT)

    // The menus of the rows that change a setting in place.
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> weekStartMenu READ weekStartMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> timeframeMenu READ timeframeMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> homeChartMenu READ homeChartMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> languageMenu READ languageMenu CONSTANT)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> appearanceMenu READ appearanceMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> homeInsightMenu READ homeInsightMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> baselineMenu READ baselineMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> unitSystemMenu READ unitSystemMenu NOTIFY valuesChanged)
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> temperatureMenu READ temperatureMenu NOTIFY valuesChanged)

public:
    explicit SettingsScreenModel(QObject* parent = nullptr);

    PreferencesServices* services() const { return services_; }
    void setServices(PreferencesServices* services);
    SettingsManager* settings() const { return settings_; }
    void setSettings(SettingsManager* settings);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }
    QDateTime selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);

    SettingsSheet::Kind presentedSheet() const { return presentedSheet_; }
    QString safariURL() const { return safariURL_; }
    bool showRestartConfirmation() const { return showRestartConfirmation_; }
    bool showSyncConfirmation() const { return showSyncConfirmation_; }
    bool showSyncProgress() const { return showSyncProgress_; }
    bool isStepsDone() const { return isStepsDone_; }
    bool isWorkoutsDone() const { return isWorkoutsDone_; }
    int isSyncCompleted() const { return isSyncCompleted_; }
    QString appURL() const;

    QString measurementsValue() const;
    QString temperatureValue() const;
    QString weekStartValue() const;
    QString timeframeValue() const;
    QString homeChartValue() const;
    bool showsHomeChartRow() const;
    QString dailyGoalValue() const;
    QString yearlyGoalValue() const;
    QString notificationsValue() const;
    QString appLockValue() const;
    QString languageValue() const;
    QString appearanceValue() const;
    QString appearanceSymbol() const;
    QString colorThemeName() const;
    QVariantList colorThemeSwatches() const;
    QString homeInsightValue() const;
    QString homeInsightSymbol() const;
    bool showsBaselineRow() const;
    QString baselineValue() const;
    QString appIconName() const;
    bool showWeather() const;
    QString versionFooter() const;

    QList<presentation::MenuSection> weekStartMenu() const;
    QList<presentation::MenuSection> timeframeMenu() const;
    QList<presentation::MenuSection> homeChartMenu() const;
    QList<presentation::MenuSection> languageMenu() const;
    QList<presentation::MenuSection> appearanceMenu() const;
    QList<presentation::MenuSection> homeInsightMenu() const;
    QList<presentation::MenuSection> baselineMenu() const;
    QList<presentation::MenuSection> unitSystemMenu() const;
    QList<presentation::MenuSection> temperatureMenu() const;

    /// Opens a sheet (the one up closes first).
    Q_INVOKABLE void present(vexlo::preferences::SettingsSheet::Kind sheet);
    /// The fixed height a sheet is shown at (the share sheet's 500 points); 0 for a sheet of the usual size.
    Q_INVOKABLE static double sheetHeight(vexlo::preferences::SettingsSheet::Kind sheet);
    /// The corner radius of a sheet's frame: the share sheet draws its own rounded outline at 32.
    Q_INVOKABLE static double sheetCornerRadius(vexlo::preferences::SettingsSheet::Kind sheet);
    /// The sheet up was closed.
    Q_INVOKABLE void dismissSheet();
    /// Opens a page of the product's site ("/docs") in the in-app browser.
    Q_INVOKABLE void openSitePage(const QString& path);
    Q_INVOKABLE void closeBrowser();
    Q_INVOKABLE void leaveReview();
    Q_INVOKABLE void followDeveloper();

    Q_INVOKABLE void chooseWeekStart(const QVariant& value);
    Q_INVOKABLE void chooseTimeframe(const QVariant& value);
    Q_INVOKABLE void chooseHomeChart(const QVariant& value);
    Q_INVOKABLE void chooseLanguage(const QVariant& value);
    Q_INVOKABLE void chooseAppearance(const QVariant& value);
    Q_INVOKABLE void chooseHomeInsight(const QVariant& value);
    Q_INVOKABLE void chooseBaseline(const QVariant& value);
    /// Measurements: a new unit system is pushed to the widgets and the watch; a temperature unit is only stored.
    Q_INVOKABLE void chooseUnitSystem(const QVariant& value);
    Q_INVOKABLE void chooseTemperature(const QVariant& value);
    Q_INVOKABLE void setShowWeather(bool on);

    Q_INVOKABLE void askRestartOnboarding();
    Q_INVOKABLE void askResync();
    Q_INVOKABLE void cancelAlert();
    /// Writes false to "hasCompletedOnboarding": the shell shows onboarding again.
    Q_INVOKABLE void restartOnboarding();
    Q_INVOKABLE void resync();

Q_SIGNALS:
    void servicesChanged();
    void settingsChanged();
    void selectedDateChanged();
    void presentedSheetChanged();
    void safariURLChanged();
    void alertsChanged();
    void syncChanged();
    void isSyncCompletedChanged();
    void valuesChanged();
    /// The settings screen closes itself (restart onboarding from a sheet).
    void dismissRequested();

private:
    void weatherAuthorizationChanged();
    void setSafariURL(const QString& url);

    QPointer<PreferencesServices> services_;
    QPointer<SettingsManager> settings_;
    QList<QMetaObject::Connection> settingsConnections_;
    QMetaObject::Connection locationConnection_;
    QMetaObject::Connection appIconConnection_;
    QDateTime selectedDate_;
    SettingsSheet::Kind presentedSheet_ = SettingsSheet::None;
    QString safariURL_;
    bool showRestartConfirmation_ = false;
    bool showSyncConfirmation_ = false;
    bool showSyncProgress_ = false;
    bool isStepsDone_ = false;
    bool stepsAnswered_ = false;
    bool isWorkoutsDone_ = false;
    int isSyncCompleted_ = 0;
    bool syncing_ = false;
    QDateTime workoutPhaseStart_;
    Timer workoutsDoneTimer_;
    void finishSyncPartLater();
    void finishSyncWhenDone();
};

} // namespace vexlo::preferences
