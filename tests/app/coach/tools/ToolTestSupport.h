#pragma once
// Calling a coach tool as the model session does and waiting for its answer; workouts and health samples written
// into real stores on a temporary directory.
#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"
#include "platform/lm/Tool.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/TestPrinting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace vexlo::test {

/// The tool's answer; it must come once, on the GUI thread, and not inside the call.
inline QString callTool(lm::Tool& tool, const QJsonObject& arguments)
{
    std::optional<QString> answer;
    int answers = 0;
    tool.call(arguments, [&](QString text) {
        EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
        answer = std::move(text);
        ++answers;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << tool.name().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    return answer.value_or(QStringLiteral("<no answer>"));
}

inline QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

/// A workout as the workout database stores it.
inline WorkoutData workout(const QString& type, const QDateTime& start, double minutes, double metres, double kcal,
                           std::optional<double> pace = std::nullopt, std::optional<double> averageHeartRate = {},
                           std::optional<double> maxHeartRate = {})
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = type;
    w.startDate = start;
    w.endDate = start.addSecs(qint64(minutes * 60));
    w.duration = minutes * 60;
    w.distance = metres;
    w.activeEngery = kcal;
    w.totalEngery = kcal * 1.2;
    w.averagePace = pace;
    w.averageHeartRate = averageHeartRate;
    w.maxHeartRate = maxHeartRate;
    return w;
}

/// A health store file with read access to the coach's five quantities.
class HealthFixture
{
public:
    explicit HealthFixture(const QString& path) : store(health::HealthStore::open(path))
    {
        const health::TypeSet types{health::ObjectType::stepCount, health::ObjectType::distanceWalkingRunning,
                                    health::ObjectType::activeEnergyBurned, health::ObjectType::flightsClimbed,
                                    health::ObjectType::heartRate};
        std::promise<bool> granted;
        store->requestAuthorization(types, types, [&](bool ok, auto) { granted.set_value(ok); });
        authorized = granted.get_future().get();
    }

    bool save(health::QuantityType type, const health::Unit& unit, const QDateTime& start, double value,
              int minutes = 5)
    {
        health::QuantitySample sample;
        sample.uuid = QUuid::createUuid();
        sample.type = type;
        sample.quantity = health::Quantity(unit, value);
        sample.startDate = start.toUTC();
        sample.endDate = start.toUTC().addSecs(minutes * 60);
        std::promise<bool> saved;
        store->save({sample}, [&](bool ok, auto) { saved.set_value(ok); });
        return saved.get_future().get();
    }

    std::unique_ptr<health::HealthStore> store;
    bool authorized = false;
};

} // namespace vexlo::test
