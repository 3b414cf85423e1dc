#pragma once
// What the shell's benchmarks share: a display for the child processes, a returning person's data seeded once,
// `vexlo` started and driven by links, and the memory figures of a running process.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace vexlo::bench {

/// The directory of the build the benchmark belongs to, and the app in it.
QString buildDirectory();
QString vexloProgram();

/// The display the children draw on, and the data they start from; set up once.
class StartupWorld
{
public:
    static StartupWorld& get();

    QProcessEnvironment environment;
    QString error;

private:
    StartupWorld();
    ~StartupWorld();
    void startDisplay();
    void seedData();
    bool grantHealthAccess();
    bool answerNotifications();

    std::unique_ptr<QProcess> xvfb_;
};

/// Starts `program` and returns the seconds until it printed `line`, or a negative value on failure.
double secondsToLine(const QString& program, const QStringList& arguments, const QByteArray& line,
                     const QProcessEnvironment& environment);

/// The fields of /proc statm this benchmark reads.
enum class Statm { resident = 1, shared = 2 };

/// Memory of a running process in megabytes, from its /proc statm (pages times the page size): all it holds
/// resident, or the part of that in file pages others may share (the libraries, the software renderer's);
/// negative when it cannot be read.
double statmMegabytes(qint64 pid, Statm field = Statm::resident);

/// A running `vexlo` driven by links, as a person would open them from elsewhere: each hands the running app a
/// screen to show.
class DrivenApp
{
public:
    explicit DrivenApp(const QProcessEnvironment& environment);
    ~DrivenApp();
    DrivenApp(const DrivenApp&) = delete;
    DrivenApp& operator=(const DrivenApp&) = delete;

    bool waitForFirstFrame();
    /// Hands `link` over and lets the screen it opens settle.
    bool open(const QString& link, int settleMs = 400);
    /// Presses Escape in the app's window, as a person closes the screen on top; false without xdotool.
    bool pressEscape(int settleMs = 400);
    double resident(Statm field = Statm::resident) const { return statmMegabytes(app_.processId(), field); }
    qint64 processId() const { return app_.processId(); }

private:
    QProcessEnvironment environment_;
    QProcess app_;
};

/// The link that opens the detail of workout `id`.
QString detailLink(const QUuid& id);

} // namespace vexlo::bench
