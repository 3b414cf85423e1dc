/*
 * Feeds a QML view its tabs as rows and keeps those rows in place where it can. The controller
 * hands a complete list and the displayed tab's value to setItems, which either resets the model
 * or compares old and new row by row and announces just the roles that differ. Reads then go
 * through data, where selection, screen name and screen address are worked out from the stored
 * item on request. Since those three are not stored, a change to the value behind them has to be
 * announced for them too.
 */
#include "app/shell/tabs/TabItemModel.h"

#include <QMetaEnum>

#include <utility>

namespace vexlo {

QString TabScreens::name(Screen screen)
{
    // valueToKey gives null for a number outside the enum, which becomes an empty string here.
    return QString::fromLatin1(QMetaEnum::fromType<Screen>().valueToKey(screen));
}

QString TabScreens::address(Screen screen)
{
    const char* file = nullptr;
    switch (screen) {
    case HomeView:
        return {};
    case HistoryView:
        file = "HistoryTabScreen.qml";
        break;
    case ActivityView:
        file = "ActivityTabScreen.qml";
        break;
    case InsightsView:
        file = "InsightsTabScreen.qml";
        break;
    case SettingsView:
        file = "SettingsTabScreen.qml";
        break;
    case WorkoutHomeView:
        file = "WorkoutTabScreen.qml";
        break;
    }
    return file ? QStringLiteral("qrc:/qt/qml/Vexlo/Shell/") + QLatin1String(file) : QString();
}

int TabItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TabItemModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TabItem& item = items_[index.row()];
    switch (role) {
    case ValueRole:
        return item.value;
    case TitleRole:
        return item.title;
    case SymbolRole:
        return item.symbol;
    case ScreenRole:
        return item.screen;
    case ScreenNameRole:
        return TabScreens::name(item.screen);
    case ScreenAddressRole:
        return TabScreens::address(item.screen);
    case TabRoleRole:
        return item.role;
    case SelectedRole:
        // Selection is a comparison, so two rows with the same value would both read as selected.
        return item.value == displayedTab_;
    default:
        return {};
    }
}

QHash<int, QByteArray> TabItemModel::roleNames() const
{
    return {{ValueRole, "value"},     {TitleRole, "title"},           {SymbolRole, "symbol"},
            {ScreenRole, "screen"},   {ScreenNameRole, "screenName"}, {ScreenAddressRole, "screenAddress"},
            {TabRoleRole, "tabRole"}, {SelectedRole, "selected"}};
}

void TabItemModel::setItems(const QList<TabItem>& items, int displayedTab)
{
    // A new row count resets the whole model, and the view then builds its delegates again.
    if (items.size() != items_.size()) {
        beginResetModel();
        items_ = items;
        displayedTab_ = displayedTab;
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    const QList<TabItem> before = std::exchange(items_, items);
    const int displayedBefore = std::exchange(displayedTab_, displayedTab);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TabItem& old = before[i];
        const TabItem& now = items[i];
        QList<int> changed;
        if (old.value != now.value)
            changed << ValueRole;
        if (old.title != now.title)
            changed << TitleRole;
        if (old.symbol != now.symbol)
            changed << SymbolRole;
        if (old.screen != now.screen)
            changed << ScreenRole << ScreenNameRole << ScreenAddressRole;
        if (old.role != now.role)
            changed << TabRoleRole;
        // When the displayed tab goes from 0 to 2, the rows valued 0 and 2 report this role and a
        // row valued 1 stays silent.
        if ((old.value == displayedBefore) != (now.value == displayedTab))
            changed << SelectedRole;
        if (!changed.isEmpty()) {
            const QModelIndex at = index(static_cast<int>(i));
            Q_EMIT dataChanged(at, at, changed);
        }
    }
}

} // namespace vexlo
