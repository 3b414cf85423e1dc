#pragma once
// The widget centre: the app asks it to redraw the home-screen widgets after a change they show.
#include "platform/widgets/WidgetStore.h"

#include <QList>
#include <QString>

namespace vexlo::widgets {

/// Takes the app's requests to reload widget timelines and leaves them in the reload record of the app-group
/// container, which the widget host watches; answers which widgets are placed from the host's configurations.
/// A request is one small file write, cheap enough to make after every change a widget shows. The composition
/// root builds the one centre and hands it to what reloads. Main thread only.
class WidgetCenter
{
public:
    /// The centre of the widgets kept in `directory`; the app group's widget directory when empty (looked up at
    /// each request).
    explicit WidgetCenter(QString directory = {}) : directory_(std::move(directory)) {}
    WidgetCenter(const WidgetCenter&) = delete;
    WidgetCenter& operator=(const WidgetCenter&) = delete;

    /// Asks for every timeline of every widget kind to be built again.
    void reloadAllTimelines();
    /// Asks for the timelines of the widgets of one kind ("TrodboardRankingWidget") to be built again.
    void reloadTimelines(const QString& kind);
    /// How many reloads were asked for since start.
    int reloadRequestCount() const { return reloadRequestCount_; }

    /// The widgets placed on the board, in board order, each with its configuration.
    QList<PlacedWidget> currentConfigurations() const;

private:
    QString directory() const;
    /// A stamp later than every stamp of `record`.
    static qint64 nextStamp(const ReloadRecord& record);

    QString directory_;
    int reloadRequestCount_ = 0;
};

} // namespace vexlo::widgets
