#pragma once

#include "app/home/TrodboardBoardSelector.h"
#include "app/leaderboard/board/TrodboardManager.h"
#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"
#include "app/leaderboard/groups/GroupInviteCoordinator.h"
#include "app/leaderboard/screen/TrodboardScreenServices.h"
#include "app/presentation/ImageCache.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/profile/ProfileManager.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Search.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/launch/BuildSettings.h"
#include "app/shell/links/TrodboardBoard.h"
#include "app/steps/DataStore.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/signin/AccountSignInController.h"
#include "platform/core/Keyring.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/ui/style/Colors.h"
#include "platform/widgets/WidgetCenter.h"

#include <memory>

namespace vexlo::compose {

/// The widget centre as the leaderboard asks it: reloads of the ranking widget, and the boards that placed
/// widgets show (the "board" entity of their configuration).
class CenterLeaderboardWidgets final : public leaderboard::LeaderboardWidgets
{
public:
    explicit CenterLeaderboardWidgets(widgets::WidgetCenter& center) : center_(center) {}
    void reloadTimelines(const QString& kind) override { center_.reloadTimelines(kind); }
    void
    currentConfigurations(std::function<void(std::optional<QList<leaderboard::WidgetConfiguration>>)> done) override
    {
        QList<leaderboard::WidgetConfiguration> configurations;
        for (const widgets::PlacedWidget& placed : center_.currentConfigurations()) {
            const QVariantMap board = placed.configuration.value(QStringLiteral("board")).toMap();
            const QString id = board.value(QStringLiteral("id")).toString();
            configurations.append({placed.kind, id.isEmpty() ? std::nullopt : std::optional<QString>(id)});
        }
        done(configurations);
    }

private:
    widgets::WidgetCenter& center_;
};

/// What the profile sets off in the leaderboard: its membership, its sign-out and its widget. The membership is
/// refreshed for each session restored or signed in, and then the day totals go up: the launch's upload, asked
/// before the session was read from the keyring, found nobody signed in.
class ManagerProfileLeaderboard final : public ProfileLeaderboard
{
public:
    ManagerProfileLeaderboard(leaderboard::TrodboardManager& manager, widgets::WidgetCenter& widgets,
                              const DataStore& store)
        : manager_(manager), widgets_(widgets), store_(store)
    {
    }
    void refreshMembership(std::function<void()> done) override
    {
        manager_.refreshMembershipStatus([this, done = std::move(done)] {
            manager_.syncDailySteps(store_.stepDailyRecords(), [this] { manager_.refreshWidgetSnapshots(); });
            if (done)
                done();
        });
    }
    void forgetUser() override { manager_.forgetSignedInUser(); }
    void reloadWidget() override { widgets_.reloadTimelines(QString::fromLatin1(leaderboard::rankingWidgetKind)); }

private:
    leaderboard::TrodboardManager& manager_;
    widgets::WidgetCenter& widgets_;
    const DataStore& store_;
};

/// An invite's outcome as a green toast of two seconds.
class GreenInviteToasts final : public leaderboard::InviteToasts
{
public:
    GreenInviteToasts(presentation::ToastWindowManager& toasts, const ui::Colors& colors)
        : toasts_(toasts), colors_(colors)
    {
    }
    void showInviteToast(const QString& title, const QString& symbol) override
    {
        toasts_.show(title, symbol, colors_.systemGreen(), 2.0);
    }

private:
    presentation::ToastWindowManager& toasts_;
    const ui::Colors& colors_;
};

class ProfileInviteAccount final : public leaderboard::InviteAccount
{
public:
    explicit ProfileInviteAccount(ProfileManager& profile) : profile_(profile) {}
    bool signedIn() const override { return profile_.isSignedIn(); }
    void requestSignIn(std::function<void()> done) override { profile_.signInWithApple(std::move(done)); }

private:
    ProfileManager& profile_;
};

/// The day records the leaderboard uploads come from the data store.
class StoreDailyRecords final : public leaderboard::DailyRecordsSource
{
public:
    explicit StoreDailyRecords(const DataStore& store) : store_(store) {}
    QList<StepDailyRecord> stepDailyRecords() const override { return store_.stepDailyRecords(); }

private:
    const DataStore& store_;
};

/// The leaderboard's board selection, for the board a link or a shortcut opens on the home tab.
class LeaderboardBoardSelector final : public TrodboardBoardSelector
{
public:
    explicit LeaderboardBoardSelector(leaderboard::TrodboardManager& manager) : manager_(manager) {}

    void selectBoard(const QString& boardKey, const QDateTime& date, std::function<void()> done) override
    {
        // A key that names no board (a damaged link) opens the sheet on the board already selected.
        const auto board = leaderboard::TrodboardBoard::fromKey(boardKey);
        if (!board)
            return done();
        manager_.selectBoard(*board, date, std::move(done));
    }

private:
    leaderboard::TrodboardManager& manager_;
};

/// The leaderboard backend: its client (configured by the settings, tokens in the keyring), the platform account's
/// sign-in over the identity service, the leaderboard manager, the profile and the invite coordinator.
struct Leaderboard
{
    Leaderboard(widgets::WidgetCenter& widgetCenter, presentation::ToastWindowManager& toasts, const ui::Colors& colors,
                const DataStore& store, leaderboard::BoardSearchIndex& boardSearchIndex)
        : widgets(widgetCenter), trodboard({&client, widgets, boardSearchIndex}),
          profileLeaderboard(trodboard, widgetCenter, store),
          profile({&client, platformSignIn, profileLeaderboard, &imageCache, deviceRegion}),
          inviteToasts(toasts, colors), groupInvites({&client, &trodboard, inviteToasts, inviteAccount}),
          dailyRecords(store), screens({&trodboard,
                                        &groupInvites,
                                        inviteAccount,
                                        dailyRecords,
                                        &client,
                                        BuildSettings::productWebDomain(),
                                        backend::BackendConfiguration::fromSettings(DefaultsSuite::standard()).baseUrl,
                                        {&imageCache, &avatarDownloader}})
    {
        avatarDownloader.setMaximumSize(leaderboard::TrodboardScreenServices::avatarSizeLimit);
        QObject::connect(&profile, &ProfileManager::isSignedInChanged, &screens,
                         &leaderboard::TrodboardScreenServices::notifySignedInChanged);
    }

    // Without a desktop keyring the session and the accounts' secrets are kept in a user-only file.
    std::shared_ptr<Keyring> secrets = std::make_shared<FileFallbackKeyring>(
        std::make_shared<SystemKeyring>(backend::HttpBackendClient::keyringService()),
        FileFallbackKeyring::defaultPath(backend::HttpBackendClient::keyringService()));
    backend::HttpBackendClient client{backend::BackendConfiguration::fromSettings(DefaultsSuite::standard()), secrets};
    backend::IdentityService identity{client.transport(), secrets, backend::IdentityAccountList()};
    backend::AccountSignInController accountSignIn{identity, QStringLiteral("Vexlo")};
    CenterLeaderboardWidgets widgets;
    leaderboard::TrodboardManager trodboard;
    LeaderboardBoardSelector boardSelector{trodboard};
    ProviderAccountSignIn platformSignIn{accountSignIn};
    ManagerProfileLeaderboard profileLeaderboard;
    LocaleRegion deviceRegion;
    ImageCache imageCache;
    ProfileManager profile;
    GreenInviteToasts inviteToasts;
    ProfileInviteAccount inviteAccount{profile};
    leaderboard::GroupInviteCoordinator groupInvites;
    StoreDailyRecords dailyRecords;
    imagecache::ImageDownloader avatarDownloader;
    leaderboard::TrodboardScreenServices screens;
};

std::unique_ptr<Leaderboard> makeLeaderboard(PlatformServices& platform, Scene& scene, const ui::Colors& colors,
                                             Steps& steps, SearchIndexing& search);

} // namespace vexlo::compose
