#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// The screens a tab can show; QML picks a tab's screen by these (`TabScreens.ActivityView`).
namespace TabScreens {
Q_NAMESPACE
QML_ELEMENT

enum Screen { HomeView, HistoryView, ActivityView, InsightsView, SettingsView, WorkoutHomeView };
Q_ENUM_NS(Screen)

/// The screen's own name, which names its loader in the view ("ActivityView").
QString name(Screen screen);
/// The resource address of the file that shows the screen; "" for the home screen, which the tab screen makes
/// itself.
QString address(Screen screen);

} // namespace TabScreens

/// One tab of the tab container.
struct TabItem
{
    /// The value `NavigationManager.selectedTab` takes for it.
    int value = 0;
    QString title;
    QString symbol;
    /// The screen it shows.
    TabScreens::Screen screen = TabScreens::HomeView;
    /// "tab", or "search" / "prominent" for the workout tab of the newer layout.
    QString role;
    bool operator==(const TabItem&) const = default;
};

/// Tabs as a view lists them, each with whether it is the one on show. The tab container's controller fills it;
/// a change that keeps the number of rows changes the rows in place, so the delegates (and the screens they
/// hold) stay.
class TabItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by MainTabController")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ValueRole = Qt::UserRole + 1,
        TitleRole,
        SymbolRole,
        ScreenRole,
        ScreenNameRole,
        ScreenAddressRole,
        TabRoleRole,
        SelectedRole
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int count() const { return static_cast<int>(items_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TabItem>& items() const { return items_; }
    /// The rows become `items`; the one whose value is `displayedTab` is selected.
    void setItems(const QList<TabItem>& items, int displayedTab);

Q_SIGNALS:
    void countChanged();

private:
    QList<TabItem> items_;
    int displayedTab_ = 0;
};

} // namespace vexlo
