#pragma once
// Runs one of our programs to its end, as a script would, for tests of tools and of other processes.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vexlo::test {

struct ProcessResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs `program` with the test's environment (and so its data directory) unless another is given.
/// A program that does not finish is killed; its result then has exit code -1 and says so in `err`.
inline ProcessResult run(const QString& program, const QStringList& args, int timeoutMs = 60000,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    ProcessResult result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

/// One of our built programs, by its path under the build directory ("/app/shell/vexlo").
inline QString builtProgram(const char* relative)
{
    return qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QLatin1String(relative);
}

/// A data directory of its own for runs of the built `vexlo` and its tools, offscreen.
struct ProgramDataDirectory
{
    QTemporaryDir dir;
    /// Appended to the sanitizer's options of every run ("name=value", colon-separated).
    QString sanitizerOptions;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!sanitizerOptions.isEmpty())
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) + QLatin1Char(':') + sanitizerOptions);
        return environment;
    }
    QString root() const { return dir.path(); }
    QString healthStore() const { return dir.path() + QStringLiteral("/platform/health.sqlite3"); }
    QString container() const { return dir.path() + QStringLiteral("/groups/group.com.korvanel.Vexlo"); }
    QString workouts() const { return container() + QStringLiteral("/workouts.sqlite3"); }
};

/// Writes into `data`'s shared suite that onboarding is finished, as a person who finished it leaves it, through
/// the built defaults tool.
inline ProcessResult writeOnboarded(const ProgramDataDirectory& data)
{
    return run(builtProgram("/platform/defaults/tool/vexlo-defaults"),
               {QStringLiteral("write"), QStringLiteral("group.com.korvanel.Vexlo"),
                QStringLiteral("hasCompletedOnboarding"), QStringLiteral("-bool"), QStringLiteral("true")},
               60000, data.environment());
}

/// Answers every health access request "Allow" before it is asked, through the built device tool.
inline ProcessResult grantHealthAccess(const ProgramDataDirectory& data)
{
    return run(builtProgram("/platform/health/tool/vexlo-device"),
               {QStringLiteral("authorization"), QStringLiteral("grant")}, 60000, data.environment());
}

/// How long a quit asked for by the system may take, from the signal to the end of the process. The release app
/// ends in about 150 ms; a sanitized build starts and stops several times slower.
#ifdef __SANITIZE_ADDRESS__
inline constexpr qint64 quitBoundMs = 10000;
#else
inline constexpr qint64 quitBoundMs = 1000;
#endif

} // namespace vexlo::test
