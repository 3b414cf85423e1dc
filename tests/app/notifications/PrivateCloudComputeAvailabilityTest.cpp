/*
 * Checks the shared availability answer against a scripted model whose locale check stays open
 * until the test finishes it. A check looks at the system version first, then at the model from
 * the factory, and last at its locale support. Callers that arrive meanwhile join the running
 * check; a settled yes is remembered, while a failed check is logged and run again for the next
 * caller. All this state is static, so the fixture resets it around each test.
 */
#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "platform/core/Log.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

/// A model whose locale check answers when the test says so.
struct ModelScript
{
    bool available = true;
    // Counts factory calls, which shows whether a check got as far as creating a model.
    int made = 0;
    int localeChecks = 0;
    // Completion of the latest locale check. The test calls it with a bool to settle the check, or
    // with nullopt and an error text to make it fail.
    std::function<void(std::optional<bool>, QString)> pending;
};

// The availability code owns the model, so the test keeps no pointer to it; flags, counts and the
// open completion live in the fixture's script instead.
class ScriptedModel : public PrivateCloudModel
{
public:
    explicit ScriptedModel(ModelScript& script) : script_(script) {}
    bool isAvailable() const override { return script_.available; }
    void supportsLocale(const QLocale&, std::function<void(std::optional<bool>, QString)> completion) override
    {
        ++script_.localeChecks;
        // Stored and not called, so the check stays in progress while the test makes further
        // calls.
        script_.pending = std::move(completion);
    }

private:
    ModelScript& script_;
};

class PrivateCloudComputeAvailabilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops what an earlier test left behind, and comes before the factory is set, the order
        // the last test repeats for its second half.
        PrivateCloudComputeAvailability::resetForTesting();
        PrivateCloudComputeAvailability::setModelFactory([this] {
            ++script.made;
            return std::make_unique<ScriptedModel>(script);
        });
        Log::setSinkForTesting([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override
    {
        PrivateCloudComputeAvailability::resetForTesting();
        SystemVersion::setMajorVersion(0);
        // The sink captures the fixture, so it must be removed before the fixture is destroyed.
        Log::setSinkForTesting({});
    }

    ModelScript script;
    QStringList logLines;
};

} // namespace

TEST_F(PrivateCloudComputeAvailabilityTest, TwoCallersShareOneCheck)
{
    QList<bool> answers;
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answers.append(a); });
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answers.append(a); });
    ASSERT_TRUE(script.pending);
    // While the check is open the direct getter says false, even though the model itself reports
    // that it is available.
    EXPECT_FALSE(PrivateCloudComputeAvailability::isPrivateCloudModelAvailable());
    script.pending(true, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QList<bool>{true, true}));
    EXPECT_EQ(script.localeChecks, 1);
    EXPECT_TRUE(PrivateCloudComputeAvailability::isPrivateCloudModelAvailable());
    // Later callers get the remembered answer.
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answers.append(a); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }));
    // Three callers and one model: the third answer came from memory.
    EXPECT_EQ(script.made, 1);
}

TEST_F(PrivateCloudComputeAvailabilityTest, AFailedLocaleCheckIsNotRemembered)
{
    std::optional<bool> answer;
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answer = a; });
    ASSERT_TRUE(script.pending);
    // An empty optional means that the check itself failed, which is not the same as an
    // unsupported locale. The caller is told false in both cases, but a failure must not settle
    // the answer.
    script.pending(std::nullopt, QStringLiteral("network down"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(
        logLines.contains(QStringLiteral("[PrivateCloudComputeAvailability] Locale check failed: network down")));
    answer.reset();
    // Cleared so that a completion found below can only come from a new check.
    script.pending = nullptr;
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answer = a; });
    ASSERT_TRUE(script.pending) << "a second check runs";
    script.pending(true, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}

TEST_F(PrivateCloudComputeAvailabilityTest, OlderSystemsAndUnavailableModelsSayNo)
{
    // One below the required 27, so the answer is no before the factory is called.
    SystemVersion::setMajorVersion(26);
    std::optional<bool> answer;
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answer = a; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(script.made, 0) << "the model is never touched below version 27";

    PrivateCloudComputeAvailability::resetForTesting();
    // With 0, the value TearDown also sets, the version does not stop the check, so this half gets
    // as far as the model.
    SystemVersion::setMajorVersion(0);
    script.available = false;
    PrivateCloudComputeAvailability::setModelFactory([this] { return std::make_unique<ScriptedModel>(script); });
    answer.reset();
    PrivateCloudComputeAvailability::checkAvailability([&](bool a) { answer = a; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    // A model that is not available ends the check before its locale support is asked for.
    EXPECT_EQ(script.localeChecks, 0);
}
