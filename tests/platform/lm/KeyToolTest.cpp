#include "platform/defaults/DefaultsSuite.h"
#include "platform/lm/LanguageModel.h"
#include "tests/support/CommandLineChecks.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::lm;

namespace {

const QString tool = QStringLiteral(VEXLO_LM_TOOL);

} // namespace

TEST(LanguageModelTool, AnswersHelpAndUsageErrors)
{
    EXPECT_TRUE(test::isHelp(test::run(tool, {QStringLiteral("--help")}), QStringLiteral("Usage:")));
    const std::pair<QStringList, const char*> cases[] = {
        {{}, "a command is missing"},
        {{"key"}, "unknown command line"},
        {{"key", "show", "on-device"}, "unknown command line"},
        {{"key", "set", "cloud"}, "MODEL must be on-device or private-cloud"},
        {{"status", "now"}, "unknown command line"},
    };
    for (const auto& [args, problem] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_TRUE(test::isUsageError(test::run(tool, args), QStringLiteral("vexlo-lm"), QString::fromUtf8(problem)));
    }
}

TEST(LanguageModelTool, StatusShowsEachModelWithoutCredentials)
{
    DefaultsSuite& suite = DefaultsSuite::standard();
    suite.remove(LanguageModel::addressKey(LanguageModel::Kind::privateCloud));
    suite.remove(LanguageModel::modelNameKey(LanguageModel::Kind::privateCloud));
    suite.setValue(LanguageModel::addressKey(LanguageModel::Kind::onDevice),
                   QStringLiteral("http://user:hunter2@127.0.0.1:8080/?token=abc"));
    suite.setValue(LanguageModel::modelNameKey(LanguageModel::Kind::onDevice), QStringLiteral("qwen"));
    ASSERT_TRUE(suite.synchronize());
    const test::ProcessResult result = test::run(tool, {QStringLiteral("status")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), "on-device\thttp://127.0.0.1:8080/\tqwen\tavailable\n"
                                        "private-cloud\t-\t-\tunavailable(deviceNotEligible)\n");
    suite.remove(LanguageModel::addressKey(LanguageModel::Kind::onDevice));
    suite.remove(LanguageModel::modelNameKey(LanguageModel::Kind::onDevice));
    ASSERT_TRUE(suite.synchronize());
}
