#pragma once
// The real vexlo-watch as a second process on a data directory of the test's own, with its output read line by
// line while the test's event loop runs.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace vexlo::test {

/// Points VEXLO_DATA_DIR at a fresh directory for the scope (the tool and the session both read it).
class ScopedDataDirectory
{
public:
    ScopedDataDirectory() : previous_(qgetenv("VEXLO_DATA_DIR")), dir_(QString::fromUtf8(previous_) + "/watch-XXXXXX")
    {
        qputenv("VEXLO_DATA_DIR", dir_.path().toUtf8());
    }
    ~ScopedDataDirectory() { qputenv("VEXLO_DATA_DIR", previous_); }
    ScopedDataDirectory(const ScopedDataDirectory&) = delete;
    ScopedDataDirectory& operator=(const ScopedDataDirectory&) = delete;
    QString path() const { return dir_.path(); }

private:
    QByteArray previous_;
    QTemporaryDir dir_;
};

class WatchToolProcess
{
public:
    WatchToolProcess()
    {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            buffer_ += process_.readAllStandardOutput();
            qsizetype end = 0;
            while ((end = buffer_.indexOf('\n')) >= 0) {
                lines_.append(QString::fromUtf8(buffer_.left(end)));
                buffer_.remove(0, end + 1);
            }
        });
    }
    ~WatchToolProcess() { stop(); }
    WatchToolProcess(const WatchToolProcess&) = delete;
    WatchToolProcess& operator=(const WatchToolProcess&) = delete;

    /// Starts the watch and waits until it listens.
    [[nodiscard]] bool start()
    {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(VEXLO_WATCH_PATH), {});
        return process_.waitForStarted(10000) && waitForLine(QStringLiteral("watch ready"));
    }

    /// Types a command on the watch's standard input.
    void command(const QString& line) { process_.write((line + QLatin1Char('\n')).toUtf8()); }

    /// Waits until a line holding `text` has been printed (since the start, or since `clear`).
    [[nodiscard]] bool waitForLine(const QString& text, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return !lines_.filter(text).isEmpty(); }, timeoutMs);
    }
    QStringList lines() const { return lines_; }
    QStringList linesWith(const QString& text) const { return lines_.filter(text); }
    void clear() { lines_.clear(); }

    /// Ends the watch as Ctrl-C would.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QProcess process_;
    QByteArray buffer_;
    QStringList lines_;
};

} // namespace vexlo::test
