#pragma once
// The home view as the shell makes it, handed the history screen; here the history follows the home model's
// store and settings and has no workouts.
#include <QByteArray>

namespace vexlo::test {

inline const QByteArray homeViewWithHistory = R"(
import QtQuick
import Vexlo.History
import Vexlo.Home

HomeView {
    id: home
    historyScreen: Component {
        HistoryView {
            dataStore: home.model.dataStore
            settings: home.model.settings
        }
    }
}
)";

} // namespace vexlo::test
