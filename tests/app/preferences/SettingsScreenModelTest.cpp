/*
 * Drives SettingsScreenModel without any QML. The tests call its choose, set and ask methods, then
 * compare the texts it offers the screen, the values read back through Settings, and the counters
 * kept by a fake services object that stands in for the platform. The fake also plays the
 * platform's part in the other direction: tests set its fields and emit its signals, or finish its
 * pending steps, workouts and reload by hand. The resync tests move time with advance() instead of
 * waiting. The language rule is a free function and is checked from a table of cases.
 */
#include "app/preferences/screen/SettingsScreenModel.h"
#include "ClockedSettingsTest.h"
#include "FakePreferencesServices.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;
using namespace std::chrono_literals;
using Location = PreferencesServices::LocationAuthorization;

namespace {

// Joins a fresh model to the fake services and a settings manager for one test. The model is given
// plain pointers to both, so the fixture owns them and has to keep them alive for as long as the
// model exists.
class SettingsScreenModelTest : public test::ClockedSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the manager and the model are built in the state it
        // prepares. TearDown runs the same steps backwards.
        ClockedSettingsTest::SetUp();
        settings = std::make_unique<SettingsManager>();
        model = std::make_unique<SettingsScreenModel>();
        model->setServices(&services);
        model->setSettings(settings.get());
    }
    void TearDown() override
    {
        // The model holds a pointer to the manager, so it has to go before it.
        model.reset();
        settings.reset();
        ClockedSettingsTest::TearDown();
    }
    // Gathers the values of the ticked entries across the menu's sections, in menu order.
    // Comparing the result with a one-element list therefore fails both when no entry is ticked
    // and when two are.
    static QStringList selected(const QList<presentation::MenuSection>& menu)
    {
        QStringList values;
        for (const presentation::MenuSection& section : menu) {
            for (const presentation::MenuEntry& entry : section.items) {
                if (entry.selected)
                    values.append(entry.value.toString());
            }
        }
        return values;
    }

    test::FakePreferencesServices services;
    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<SettingsScreenModel> model;
};

TEST_F(SettingsScreenModelTest, TheGeneralCardOfAFreshInstall)
{
    // This test writes no setting first, so the texts come from the starting values. Other tests
    // lean on them, for example on Sunday and Metric being already chosen.
    EXPECT_EQ(model->measurementsValue(), QStringLiteral("Metric"));
    EXPECT_EQ(model->weekStartValue(), QStringLiteral("Sunday"));
    EXPECT_EQ(model->timeframeValue(), QStringLiteral("Day"));
    EXPECT_TRUE(model->showsHomeChartRow());
    EXPECT_EQ(model->homeChartValue(), QStringLiteral("Day"));
    EXPECT_EQ(model->dailyGoalValue(), QStringLiteral("10,000 steps")) << "grouped like the yearly goal";
    // The figure equals 365 times the daily goal of 10,000.
    EXPECT_EQ(model->yearlyGoalValue(), QStringLiteral("3,650,000 steps"));
    EXPECT_EQ(model->notificationsValue(), QStringLiteral("On"));
    EXPECT_EQ(model->appLockValue(), QStringLiteral("Off"));
    EXPECT_EQ(model->appearanceValue(), QStringLiteral("System"));
    EXPECT_EQ(model->colorThemeName(), QStringLiteral("Classic"));
    EXPECT_FALSE(model->showsBaselineRow());
}

TEST_F(SettingsScreenModelTest, TheAppIconRowNamesTheIconInEffect)
{
    EXPECT_EQ(model->appIconName(), QStringLiteral("Liquid Glass"));
    QSignalSpy changed(model.get(), &SettingsScreenModel::valuesChanged);
    services.alternateIconName = QStringLiteral("Air Jordan 1");
    // Assigning the field is silent. The signal is what tells the model to look at the name again,
    // and it has to pass that on as a single valuesChanged.
    Q_EMIT services.appIconChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->appIconName(), QStringLiteral("Air Jordan 1"));
    services.alternateIconName = QStringLiteral("Unknown");
    EXPECT_EQ(model->appIconName(), QStringLiteral("Liquid Glass")) << "a name the app does not know is the primary";
}

TEST_F(SettingsScreenModelTest, NotificationsReadOffOnlyWhenAllFourAreOff)
{
    // Pointers are kept because the loop finds the last key by address, which works as the
    // accessors hand out references to lasting key objects.
    const QList<const SettingsKey<bool>*> keys{
        &Settings::enableGoalNotifications(), &Settings::enableWorkoutNotifications(),
        &Settings::enableAppUnlockNotifications(), &Settings::enableDailyReminders()};
    // The switches go off one after another and stay off. After the first, second and third write
    // the row still reads On, and the fourth turns it to Off.
    for (const SettingsKey<bool>* key : keys) {
        key->write(false);
        EXPECT_EQ(model->notificationsValue(), key == keys.last() ? QStringLiteral("Off") : QStringLiteral("On"));
    }
}

TEST_F(SettingsScreenModelTest, AWeekStartChangeReachesTheWidgetsAndTheWatchOnce)
{
    model->chooseWeekStart(QStringLiteral("Sunday"));
    EXPECT_EQ(services.widgetReloads, 0) << "the week start already chosen is no change";
    EXPECT_EQ(services.watchSyncs, 0);
    // The counters run from the start of the test, so the ones expected below belong to Monday
    // alone, the repeated Sunday having added nothing.
    model->chooseWeekStart(QStringLiteral("Monday"));
    EXPECT_EQ(Settings::weekStartsOn().read(), QStringLiteral("Monday"));
    EXPECT_EQ(services.widgetReloads, 1);
    EXPECT_EQ(services.watchSyncs, 1);
    EXPECT_EQ(selected(model->weekStartMenu()), QStringList{QStringLiteral("Monday")});
}

TEST_F(SettingsScreenModelTest, TheHomeChartRowIsThereOnlyForTheDailyTimeframe)
{
    // A value other than the starting Day is stored while the row still shows, so that Week at the
    // end proves the choice outlived the time the row was hidden.
    model->chooseHomeChart(QStringLiteral("weekly"));
    // The daily mode comes last, which also checks that the row returns after it has gone.
    for (const char* mode : {"weekly", "monthly", "daily"}) {
        model->chooseTimeframe(QString::fromLatin1(mode));
        EXPECT_EQ(model->showsHomeChartRow(), QLatin1String(mode) == QLatin1String("daily")) << mode;
    }
    EXPECT_EQ(model->homeChartValue(), QStringLiteral("Week")) << "the chart range is kept";
    EXPECT_EQ(services.widgetReloads, 0);
    EXPECT_EQ(services.watchSyncs, 0);
}

TEST_F(SettingsScreenModelTest, TheUnitSystemReachesTheWidgetsAndTheWatchTheTemperatureIsOnlyStored)
{
    // Metric is in effect already, so this choice must not reach the watch.
    model->chooseUnitSystem(QStringLiteral("metric"));
    EXPECT_EQ(services.watchSyncs, 0);
    model->chooseUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(Settings::unitSystem().read(), UnitSystem::imperial);
    EXPECT_EQ(services.widgetReloads, 1);
    EXPECT_EQ(services.watchSyncs, 1);
    // The temperature is stored, but both counters have to stay at the one the unit system caused.
    model->chooseTemperature(QStringLiteral("fahrenheit"));
    EXPECT_EQ(Settings::temperatureUnit().read(), TemperatureUnit::fahrenheit);
    EXPECT_EQ(services.widgetReloads, 1);
    EXPECT_EQ(services.watchSyncs, 1);
    model->chooseUnitSystem(QStringLiteral("nautical"));
    EXPECT_EQ(Settings::unitSystem().read(), UnitSystem::imperial) << "a text of no system stores nothing";
}

TEST_F(SettingsScreenModelTest, TheHomeInsightReloadsTheWidgetsTheBaselineDoesNot)
{
    model->chooseHomeInsight(QStringLiteral("stepComparison"));
    EXPECT_TRUE(model->showsBaselineRow());
    EXPECT_EQ(services.widgetReloads, 1);
    // The count stays at the one reload from the insight above.
    model->chooseBaseline(QStringLiteral("thirtyDays"));
    EXPECT_EQ(services.widgetReloads, 1);
    model->chooseHomeInsight(QStringLiteral("off"));
    EXPECT_FALSE(model->showsBaselineRow());
    // Hiding the baseline row does not reset the window chosen in it.
    EXPECT_EQ(Settings::averageBaselineWindow().read(), AverageBaselineWindow::thirtyDays);
}

TEST_F(SettingsScreenModelTest, AppearanceTakesOnlyItsThreeModes)
{
    model->chooseAppearance(2);
    EXPECT_EQ(Settings::appearanceMode().read(), 2);
    EXPECT_EQ(model->appearanceSymbol(), QStringLiteral("moon"));
    // A number outside the modes is ignored, not clamped, so the stored 2 stays.
    model->chooseAppearance(7);
    EXPECT_EQ(Settings::appearanceMode().read(), 2);
}

TEST_F(SettingsScreenModelTest, TurningWeatherOnFollowsTheLocationAccess)
{
    // One row per authorization status: whether the switch keeps its value, how many permission
    // requests go out and how many position fixes are asked for.
    struct Case
    {
        Location status;
        bool staysOn;
        int requests;
        int fixes;
    };
    // A refused access turns the switch straight back off. An undecided one leaves it on and asks
    // the person once, and a granted one skips the question and fetches a position.
    for (const Case& c : {Case{Location::Denied, false, 0, 0}, Case{Location::Restricted, false, 0, 0},
                          Case{Location::NotDetermined, true, 1, 0}, Case{Location::WhenInUse, true, 0, 1},
                          Case{Location::Always, true, 0, 1}}) {
        // One model serves the five cases, so the switch and both counters are put back first. The
        // status has to be in place before the switch turns, as the model decides on it then.
        Settings::showWeather().write(false);
        services.locationRequests = services.locationFixes = 0;
        services.locationStatus = c.status;
        model->setShowWeather(true);
        EXPECT_EQ(Settings::showWeather().read(), c.staysOn) << static_cast<int>(c.status);
        EXPECT_EQ(services.locationRequests, c.requests) << static_cast<int>(c.status);
        EXPECT_EQ(services.locationFixes, c.fixes) << static_cast<int>(c.status);
    }
}

TEST_F(SettingsScreenModelTest, ADenialWhileOnTurnsWeatherOffAndOffClearsIt)
{
    // An undecided access leaves the switch on, which gives the later denial something to turn
    // off.
    services.locationStatus = Location::NotDetermined;
    model->setShowWeather(true);
    services.locationStatus = Location::Denied;
    // The signal carries no status. The model has to read it from the services, so the field is
    // set before the emission.
    Q_EMIT services.locationAuthorizationChanged();
    EXPECT_FALSE(Settings::showWeather().read());
    EXPECT_EQ(services.weatherClears, 1);
}

TEST_F(SettingsScreenModelTest, RestartingOnboardingClearsOnlyItsFlagAndClosesTheScreenFrom26)
{
    struct Case
    {
        int systemVersion;
        int dismissals;
    };
    for (const Case c : {Case{26, 1}, Case{27, 1}, Case{25, 0}, Case{18, 0}}) {
        SCOPED_TRACE(c.systemVersion);
        // The version is shared by the whole process, so it is put back after the loop for the
        // tests that follow.
        SystemVersion::setMajorVersion(c.systemVersion);
        Settings::hasCompletedOnboarding().write(true);
        // 8,000 differs from the starting 10,000, so a restart that reset the other settings would
        // show.
        Settings::stepGoal().write(8000);
        QSignalSpy dismissed(model.get(), &SettingsScreenModel::dismissRequested);
        bool writtenBeforeDismissal = false;
        // The connection is direct, so the lambda runs inside the emission and records what is
        // stored at that moment. Where the screen stays open, below 26, it does not run and the
        // flag keeps its false.
        const auto connection = QObject::connect(model.get(), &SettingsScreenModel::dismissRequested, [&] {
            writtenBeforeDismissal = !Settings::hasCompletedOnboarding().read();
        });
        model->askRestartOnboarding();
        EXPECT_TRUE(model->showRestartConfirmation());
        // Cancelling must leave the flag set. The question is then asked a second time for the
        // real restart.
        model->cancelAlert();
        EXPECT_TRUE(Settings::hasCompletedOnboarding().read());
        model->askRestartOnboarding();
        model->restartOnboarding();
        EXPECT_FALSE(Settings::hasCompletedOnboarding().read());
        EXPECT_EQ(Settings::stepGoal().read(), 8000);
        EXPECT_EQ(dismissed.count(), c.dismissals);
        EXPECT_FALSE(writtenBeforeDismissal) << "the screen closes first";
        EXPECT_FALSE(model->showRestartConfirmation());
        // The model lives on into the next case, while the lambda refers to a variable of this
        // one.
        QObject::disconnect(connection);
    }
    SystemVersion::setMajorVersion(SystemVersion::defaultMajorVersion);
}

TEST_F(SettingsScreenModelTest, AQuickResyncStillShowsTheWorkoutsForFourSeconds)
{
    // A fixed day, so the reload at the end can be matched to the day on show and not to today.
    const QDateTime shown(QDate(2026, 5, 1), QTime(0, 0), QTimeZone::utc());
    model->setSelectedDate(shown);
    model->askResync();
    model->resync();
    EXPECT_TRUE(model->showSyncProgress());
    ASSERT_EQ(services.resyncs, 1);
    // Both fetches end at once. The steps row completes immediately, but the workouts row is held
    // until four seconds have passed since the start.
    services.finishSteps(true);
    services.finishWorkouts();
    EXPECT_TRUE(model->isStepsDone());
    EXPECT_FALSE(model->isWorkoutsDone());
    // 3,900 ms falls just short of the four seconds, and the further 100 ms reaches them exactly.
    advance(3900ms);
    EXPECT_FALSE(model->isWorkoutsDone());
    EXPECT_TRUE(services.reloadedDays.isEmpty());
    advance(100ms);
    EXPECT_TRUE(model->isWorkoutsDone());
    ASSERT_EQ(services.reloadedDays, QList<QDateTime>{shown});
    EXPECT_TRUE(model->showSyncProgress()) << "the cover waits for the day's reload";
    // Despite its name this is a count. It goes up by one for a successful sync, which is why it
    // is compared with numbers.
    EXPECT_EQ(model->isSyncCompleted(), 0);
    services.finishReload();
    EXPECT_FALSE(model->showSyncProgress());
    EXPECT_EQ(model->isSyncCompleted(), 1);
    EXPECT_EQ(services.toasts, QStringList{QStringLiteral("Synced successfully|checkmark.circle.fill")});
}

TEST_F(SettingsScreenModelTest, AResyncTheHealthStoreDidNotAnswerSaysSoInsteadOfSynced)
{
    model->resync();
    // The false reports that the store gave no answer. The day is still reloaded and the cover
    // still closes, but the outcome text differs and the success count stays at 0.
    services.finishSteps(false);
    services.finishWorkouts();
    advance(4000ms);
    ASSERT_EQ(services.reloadedDays.size(), 1);
    services.finishReload();
    EXPECT_FALSE(model->showSyncProgress());
    EXPECT_EQ(model->isSyncCompleted(), 0) << "no success toast is due";
    EXPECT_EQ(services.toasts, QStringList{QStringLiteral("Could not re-sync: the health store did not answer. Your "
                                                          "step days are kept.|warning")});

    // The next one that is answered is a success again.
    model->resync();
    services.finishSteps(true);
    services.finishWorkouts();
    advance(4000ms);
    services.finishReload();
    EXPECT_EQ(model->isSyncCompleted(), 1);
    EXPECT_EQ(services.toasts.last(), QStringLiteral("Synced successfully|checkmark.circle.fill"));
}

TEST_F(SettingsScreenModelTest, ASlowWorkoutFetchCompletesItsRowAtOnce)
{
    model->resync();
    // Five seconds is past the shortest showing time, so no hold is left when the workouts arrive.
    advance(5000ms);
    services.finishWorkouts();
    // Queued events and timers that are due get their turn before the row is checked.
    QCoreApplication::processEvents();
    advance(0ms);
    EXPECT_TRUE(model->isWorkoutsDone());
    EXPECT_TRUE(services.reloadedDays.isEmpty()) << "the steps are not done yet";
    // The steps are the last to finish here, so it is their end that starts the reload.
    services.finishSteps(true);
    EXPECT_EQ(services.reloadedDays.size(), 1);
}

TEST_F(SettingsScreenModelTest, CancellingTheResyncChangesNothing)
{
    model->askResync();
    EXPECT_TRUE(model->showSyncConfirmation());
    model->cancelAlert();
    EXPECT_EQ(services.resyncs, 0);
    EXPECT_EQ(model->isSyncCompleted(), 0);
}

TEST_F(SettingsScreenModelTest, LinksGoToTheSiteOrLeaveTheApp)
{
    // A path is joined to the site's address and shown in the in-app browser, whereas the review
    // link further down goes out through the services.
    model->openSitePage(QStringLiteral("/docs"));
    EXPECT_TRUE(model->safariURL().endsWith(QStringLiteral("/docs")));
    EXPECT_TRUE(model->safariURL().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(services.openedUrls.isEmpty()) << "the site's pages stay in the app";
    model->closeBrowser();
    EXPECT_TRUE(model->safariURL().isEmpty());
    model->leaveReview();
    ASSERT_EQ(services.openedUrls.size(), 1);
    EXPECT_TRUE(services.openedUrls.first().endsWith(QStringLiteral("?action=write-review")));
}

TEST_F(SettingsScreenModelTest, TheSyncAmountCountsLitSlots)
{
    EXPECT_EQ(SyncProgressTexts::amount(false, 4, 10), QStringLiteral("40%"));
    EXPECT_EQ(SyncProgressTexts::amount(false, 9, 10), QStringLiteral("90%"));
    // Done takes precedence over the slots: 3 of 10 would otherwise read 30%.
    EXPECT_EQ(SyncProgressTexts::amount(true, 3, 10), QStringLiteral("Done"));
}

} // namespace

TEST(PreferredLocalization, IsThePersonsFirstLanguageTheAppHasTextsInElseItsOwn)
{
    const QStringList englishOnly{QStringLiteral("en")};
    const QStringList three{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("pt-BR")};
    struct Case
    {
        QStringList uiLanguages;
        QStringList localizations;
        QString expected;
    };
    // Languages are tried in the person's order. With fr-FR, fr, de against en, de, pt-BR the
    // first two match nothing and de is taken. Letter case does not matter, and an empty list of
    // localizations still gives en.
    const Case cases[] = {
        {{}, englishOnly, "en"},
        {{"C"}, englishOnly, "en"}, // no language set: the texts' own
        {{"en-US", "en"}, englishOnly, "en"},
        {{"de-DE", "de"}, englishOnly, "en"}, // no German texts: English shows
        {{"de-DE", "de"}, three, "de"},
        {{"fr-FR", "fr", "de"}, three, "de"}, // the first language the app has
        {{"pt"}, three, "pt-BR"},             // a localization that begins with the language
        {{"PT-br"}, three, "pt-BR"},
        {{"ja"}, {}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferences::preferredLocalization(c.uiLanguages, c.localizations), c.expected)
            << c.uiLanguages.join(u',').toStdString();
}

TEST_F(SettingsScreenModelTest, TheLanguageMenuTicksEnglishWhateverLocaleTheDesktopSets)
{
    // A default-constructed QLocale is a copy of the current default. It is kept because
    // setDefault changes the whole process, and the EXPECT in the loop does not return early, so
    // the restore below is reached.
    const QLocale previous;
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(selected(model->languageMenu()), QStringList{QStringLiteral("en")}) << locale.name().toStdString();
    }
    QLocale::setDefault(previous);
}
