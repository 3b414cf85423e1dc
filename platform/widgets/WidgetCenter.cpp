/*
 * Turns each reload request into a read of the shared record, a new stamp and a rewrite; nothing
 * here calls the host, which notices the change when it next compares the record.
 */
#include "platform/widgets/WidgetCenter.h"

#include "platform/core/Log.h"

#include <QDateTime>

#include <algorithm>

namespace vexlo::widgets {

void WidgetCenter::reloadAllTimelines()
{
    ++reloadRequestCount_;
    const QString dir = directory();
    ReloadRecord record = WidgetStore::readReloadRecord(dir);
    record.all = nextStamp(record);
    WidgetStore::writeReloadRecord(dir, record);
    Log::line(u"Widgets", u"reload of all timelines requested");
}

void WidgetCenter::reloadTimelines(const QString& kind)
{
    ++reloadRequestCount_;
    const QString dir = directory();
    ReloadRecord record = WidgetStore::readReloadRecord(dir);
    // Only this kind's stamp moves; `all` and the other kinds go back as they were read, because
    // the file is replaced whole.
    record.kinds.insert(kind, nextStamp(record));
    WidgetStore::writeReloadRecord(dir, record);
    Log::line(u"Widgets", QStringLiteral("reload of the timelines of %1 requested").arg(kind));
}

QList<PlacedWidget> WidgetCenter::currentConfigurations() const
{
    return WidgetStore::readConfigurations(directory()).widgets;
}

QString WidgetCenter::directory() const
{
    return directory_.isEmpty() ? WidgetStore::defaultDirectory() : directory_;
}

qint64 WidgetCenter::nextStamp(const ReloadRecord& record)
{
    // Two requests within one millisecond, or a clock set back, still give the host a stamp it has not seen.
    qint64 latest = record.all;
    for (const qint64 stamp : record.kinds)
        latest = std::max(latest, stamp);
    // With `all` at 1000, one kind at 1005 and the clock at 1003, the result is 1006.
    return std::max(QDateTime::currentMSecsSinceEpoch(), latest + 1);
}

} // namespace vexlo::widgets
