#pragma once
// The widget host: asks each placed widget's kind for its timeline, shows the entry whose date has come, renders
// it to a picture in the app-group container and builds timelines again when their policy or the app asks.
#include "platform/core/Timer.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/widgets/WidgetStore.h"
#include "platform/widgets/WidgetTimeline.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <chrono>
#include <memory>
#include <vector>

class QQmlEngine;

namespace vexlo::widgets {

/// Renders one entry of `kind` in `family` at `scale` pixels per point.
ui::ViewRenderer::Result renderEntry(const ui::ViewRenderer& renderer, const WidgetKind& kind, WidgetFamily family,
                                     const TimelineEntry& entry, qreal scale);

/// The configuration a placed widget of `kind` works with: the kind's defaults, each replaced by the stored value
/// of the same key; keys the kind does not know are dropped.
QVariantMap effectiveConfiguration(const WidgetKind& kind, const QVariantMap& stored);

/// Hosts the widgets placed on the board. Times are read from the installed clock and timers run on it, so tests
/// move through a timeline with a FixedClock. Main thread only.
class WidgetHost : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString directory;                              ///< the widget directory; the app group's when empty
        qreal scale = 2;                                ///< pixels per point of the pictures
        std::chrono::milliseconds reloadPoll{500};      ///< how often the reload record is looked at
        std::chrono::seconds minimumReloadInterval{60}; ///< a kind's own reloads come no sooner after the last
    };

    WidgetHost(QQmlEngine& engine, WidgetKinds kinds, const Options& options);
    ~WidgetHost() override;

    const WidgetKinds& kinds() const { return kinds_; }
    WidgetKind* kind(const QString& name) const;
    QString directory() const { return directory_; }

    /// Reads the placed widgets, builds and renders each, and starts watching the reload record.
    void start();

    QList<PlacedWidget> widgets() const;
    /// Places a widget of `kind` in `family` at the end of the board with the kind's default configuration;
    /// its id, or empty when the kind is unknown or does not come in that family.
    QString addWidget(const QString& kind, WidgetFamily family);
    void removeWidget(const QString& id);
    /// Stores the widget's new configuration and builds its timeline again.
    void configureWidget(const QString& id, const QVariantMap& configuration);

    /// The entry the widget shows now; null for an unknown id.
    const TimelineEntry* currentEntry(const QString& id) const;
    QImage picture(const QString& id) const;
    /// Grows each time the widget's picture changes.
    int pictureGeneration(const QString& id) const;
    /// The kind's placeholder in `family`, rendered once and kept.
    QImage placeholderPicture(const QString& kind, WidgetFamily family);

    /// Builds again the timelines that the reload record asks for since the last look. Runs on the poll, too.
    void checkReloadRecord();
    /// Shows each widget's entry for the current time and builds again the timelines that are due.
    void updateToNow();

Q_SIGNALS:
    void widgetsChanged();
    void pictureChanged(const QString& id);

private:
    struct Slot
    {
        PlacedWidget placed;
        WidgetKind* kind = nullptr;
        Timeline timeline;
        QDateTime loadedAt;
        int shownIndex = -1;
        QImage image;
        int generation = 0;
    };

    Slot* slot(const QString& id);
    const Slot* slot(const QString& id) const;
    void load(Slot& slot, const QDateTime& now);
    void show(Slot& slot, const QDateTime& now);
    void render(Slot& slot);
    QDateTime reloadDue(const Slot& slot) const;
    void scheduleNext(const QDateTime& now);
    void save() const;

    QString directory_;
    Options options_;
    WidgetKinds kinds_;
    ui::ViewRenderer renderer_;
    std::vector<Slot> slots_;
    ReloadRecord seenReloads_;
    QHash<QString, QImage> placeholders_;
    Timer entryTimer_;
    Timer pollTimer_;
};

} // namespace vexlo::widgets
