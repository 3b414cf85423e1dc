#pragma once
// The platform's significant-time-change notice: the calendar day changed, or the clock or the time zone was set.

#include <QDateTime>
#include <QObject>

#include <memory>

class QSocketNotifier;
class QFileSystemWatcher;

namespace vexlo {

/// Posts `significantTimeChange` at each local midnight, when the system clock is set (a Linux timer that is
/// cancelled when the clock jumps) and when the system time zone changes (/etc/localtime is watched).
/// Nothing runs in between. Lives on the GUI thread.
class SignificantTimeChange : public QObject
{
    Q_OBJECT
public:
    explicit SignificantTimeChange(QObject* parent = nullptr);
    ~SignificantTimeChange() override;

    /// The next midnight after `now` in the time zone of `now` (a day that starts later than 00:00, as on some
    /// time-zone changes, starts at its first valid moment).
    static QDateTime nextMidnight(const QDateTime& now);

Q_SIGNALS:
    void significantTimeChange();

private:
    void arm();
    void fired();

    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QFileSystemWatcher> zoneWatcher_;
    QByteArray zoneId_;
};

} // namespace vexlo
