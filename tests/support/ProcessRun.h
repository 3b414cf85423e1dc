#pragma once
// Runs one of our programs to its end, as a script would, for tests of tools and of other processes.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

} // namespace vexlo::test
