/*
 * Builds the account's services over the leaderboard and preferences, then exposes the profile,
 * the request board and the icon switcher to QML.
 */
#include "app/shell/compose/Account.h"
#include "app/shell/services/QmlSingletons.h"

namespace vexlo::compose {

std::unique_ptr<Account> makeAccount(Leaderboard& leaderboard, ShellPreferencesServices& preferences)
{
    auto account = std::make_unique<Account>(leaderboard, preferences);
    shell::exposeToQml(leaderboard.profile);
    shell::exposeToQml(account->board);
    shell::exposeToQml(account->switcher);
    return account;
}

} // namespace vexlo::compose
