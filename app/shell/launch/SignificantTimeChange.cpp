#include "app/shell/launch/SignificantTimeChange.h"

#include "platform/core/Log.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimeZone>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace vexlo {

namespace {
const QString zoneFile = QStringLiteral("/etc/localtime");
}

SignificantTimeChange::SignificantTimeChange(QObject* parent) : QObject(parent), zoneId_(QTimeZone::systemTimeZoneId())
{
    timerFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ < 0) {
        Log::line(u"SignificantTimeChange", QStringLiteral("no timer: the day change is not noticed"));
    } else {
        notifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &SignificantTimeChange::fired);
        arm();
    }
    zoneWatcher_ = std::make_unique<QFileSystemWatcher>();
    zoneWatcher_->addPath(zoneFile);
    connect(zoneWatcher_.get(), &QFileSystemWatcher::fileChanged, this, [this] {
        // The file is replaced rather than written: watch the new one.
        if (!zoneWatcher_->files().contains(zoneFile))
            zoneWatcher_->addPath(zoneFile);
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        if (zone == zoneId_)
            return;
        zoneId_ = zone;
        arm();
        Q_EMIT significantTimeChange();
    });
}

SignificantTimeChange::~SignificantTimeChange()
{
    notifier_.reset();
    if (timerFd_ >= 0)
        ::close(timerFd_);
}

QDateTime SignificantTimeChange::nextMidnight(const QDateTime& now)
{
    const QDate tomorrow = now.date().addDays(1);
    QDateTime midnight(tomorrow, QTime(0, 0), now.timeZone());
    if (!midnight.isValid()) // midnight skipped by a clock change: the day starts at its first valid moment
        midnight = QDateTime(tomorrow, QTime(1, 0), now.timeZone());
    return midnight;
}

void SignificantTimeChange::arm()
{
    if (timerFd_ < 0)
        return;
    const QDateTime next = nextMidnight(QDateTime::currentDateTime());
    const qint64 ms = next.toMSecsSinceEpoch();
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    spec.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    // Cancelled, and so woken, as soon as anyone sets the clock.
    if (::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0)
        Log::line(u"SignificantTimeChange", QStringLiteral("cannot set the day-change timer"));
}

void SignificantTimeChange::fired()
{
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(timerFd_, &expirations, sizeof expirations);
    // ECANCELED: the clock was set; a count: midnight came. Either way the time changed significantly.
    if (read < 0 && errno == EAGAIN)
        return;
    arm();
    Q_EMIT significantTimeChange();
}

} // namespace vexlo
