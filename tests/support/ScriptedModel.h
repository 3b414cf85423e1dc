#pragma once
// Runs the scripted chat-completions server (vexlo-scripted-model) on a free loopback port for one test.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace vexlo::test {

class ScriptedModel
{
public:
    /// Starts the server with `script` ({"turns": [...]}); check `isRunning` before use.
    explicit ScriptedModel(const QJsonObject& script)
    {
        const QString path = directory_.filePath(QStringLiteral("script.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QJsonDocument(script).toJson());
        file.close();
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { readOutput(); });
        process_.start(QStringLiteral(VEXLO_SCRIPTED_MODEL), {QStringLiteral("--script"), path});
        if (!process_.waitForStarted(10000))
            return;
        (void)QTest::qWaitFor([this] { return port_ != 0 || process_.state() != QProcess::Running; }, 10000);
    }
    ~ScriptedModel()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    ScriptedModel(const ScriptedModel&) = delete;
    ScriptedModel& operator=(const ScriptedModel&) = delete;

    bool isRunning() const { return port_ != 0; }
    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }
    /// The bodies of the requests answered so far, in order.
    const QList<QJsonObject>& requests() const { return requests_; }
    /// The same bodies as sent, byte for byte (the order of their keys included).
    const QList<QByteArray>& rawRequests() const { return rawRequests_; }
    /// Waits until `count` requests have arrived.
    bool waitForRequests(qsizetype count)
    {
        return QTest::qWaitFor([this, count] { return requests_.size() >= count; }, 10000);
    }

private:
    void readOutput()
    {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("listening "))
                port_ = line.mid(10).toUShort();
            else if (line.startsWith("request ")) {
                rawRequests_.append(line.mid(8));
                requests_.append(QJsonDocument::fromJson(line.mid(8)).object());
            }
        }
    }

    QTemporaryDir directory_;
    QProcess process_;
    quint16 port_ = 0;
    QList<QJsonObject> requests_;
    QList<QByteArray> rawRequests_;
};

/// A stream gives at most one snapshot a read, so events that arrive together give one: `got` must be a part of
/// `expected` in its order and end with its last.
template <typename T> inline void expectSnapshotsFrom(const QList<T>& got, const QList<T>& expected)
{
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.last(), expected.last());
    qsizetype next = 0;
    for (const T& snapshot : got) {
        while (next < expected.size() && !(expected.at(next) == snapshot))
            ++next;
        EXPECT_LT(next, expected.size()) << "a snapshot out of order or not expected";
        ++next;
    }
}

} // namespace vexlo::test
