#pragma once
// What the app and the widget host share in the app-group container: the placed widgets, the reload record and
// the rendered pictures. Every file is user-only (0600 in 0700 directories).
#include "platform/widgets/WidgetTimeline.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace vexlo::widgets {

/// One widget a person placed on the board: its kind, its family and the values of its configuration intent.
struct PlacedWidget
{
    QString id; ///< a UUID text, stable while the widget stays placed
    QString kind;
    WidgetFamily family = WidgetFamily::Small;
    QVariantMap configuration;

    bool operator==(const PlacedWidget&) const = default;
};

/// The app's reload requests: the time (milliseconds since 1970) of the last request for every kind and of the
/// last one for each single kind. A reader compares them with what it saw last; each request gets a stamp later
/// than every stamp before it.
struct ReloadRecord
{
    qint64 all = 0;
    QMap<QString, qint64> kinds;

    bool operator==(const ReloadRecord&) const = default;
};

namespace WidgetStore {

/// `<app-group container>/widgets`, read at each call (the data directory may change under tests).
QString defaultDirectory();
QString configurationsPath(const QString& directory);
QString reloadRecordPath(const QString& directory);
/// Where the picture of the placed widget `id` is kept.
QString snapshotPath(const QString& directory, const QString& id);

/// The most widgets the board reads: more than a home screen holds, few enough to render each at once.
constexpr qsizetype configurationLimit = 64;

struct Configurations
{
    QList<PlacedWidget> widgets;
    /// False when a file was there but could not be read as a list of widgets (it is left in place untouched).
    bool readable = true;
    /// Widgets past `configurationLimit`, left unread.
    qsizetype omitted = 0;
};

/// The placed widgets, in board order. A missing file is an empty board; an element that is not a widget (no
/// id, no kind, an unknown family) is left out and the others kept; a configuration that is not an object reads
/// as empty, so the kind's defaults apply. Only the first `configurationLimit` widgets are read; the first read
/// that leaves some out says so in the log, once for each count.
Configurations readConfigurations(const QString& directory);
bool writeConfigurations(const QString& directory, const QList<PlacedWidget>& widgets);

/// The record as stored; all zero when it is missing or unreadable.
ReloadRecord readReloadRecord(const QString& directory);
bool writeReloadRecord(const QString& directory, const ReloadRecord& record);

/// Writes `bytes` to `path` at once (through a temporary file in the same directory), the file 0600 and its
/// directory made 0700. False, with a log line, when that fails.
bool writePrivateFile(const QString& path, const QByteArray& bytes);

} // namespace WidgetStore
} // namespace vexlo::widgets
