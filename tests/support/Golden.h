/*
 * Compares bytes with an expected file and reports the outcome as a gtest assertion result, for
 * use inside EXPECT_TRUE or ASSERT_TRUE. The comparison is exact, line ends included; the external
 * `diff` program only adds text to the failure message and has no part in the verdict.
 */
#pragma once
// Golden files: expected outputs kept under tests/data/<topic>/. On a mismatch the actual output is written beside
// the expected file as `<name>.actual` and the failure shows the difference.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace vexlo::test {

inline QString goldenPath(const QString& relativePath)
{
    // The macro must expand to a string literal, since it is joined with "/" at compile time.
    return QStringLiteral(VEXLO_TEST_DATA_DIR "/") + relativePath;
}

inline ::testing::AssertionResult matchesGolden(const QString& relativePath, const QByteArray& actual)
{
    const QString path = goldenPath(relativePath);
    QFile expectedFile(path);
    // A missing expected file fails here, before an `.actual` file is written.
    if (!expectedFile.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden file " << path.toStdString();
    const QByteArray expected = expectedFile.readAll();
    const QString actualPath = path + QStringLiteral(".actual");
    if (expected == actual) {
        // Clears what an earlier failing run left behind.
        QFile::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    QFile actualFile(actualPath);
    if (!actualFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ::testing::AssertionFailure()
               << "differs from " << path.toStdString() << " (cannot write " << actualPath.toStdString() << ")";
    actualFile.write(actual);
    // Closing flushes the data, so that `diff` reads the complete file.
    actualFile.close();
    QString difference;
    const QString diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
    if (!diff.isEmpty()) {
        QProcess process;
        process.start(diff, {QStringLiteral("-u"), path, actualPath});
        // The exit code is not checked, because `diff` returns 1 when files differ. If the program
        // is missing or too slow, the failure is reported without a difference.
        if (process.waitForFinished(10000))
            difference = QString::fromUtf8(process.readAllStandardOutput());
    }
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << "; actual output in "
                                         << actualPath.toStdString() << "\n"
                                         << difference.toStdString();
}

} // namespace vexlo::test
