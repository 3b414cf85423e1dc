/*
 * Checks that the version text takes its version and build from a bundle info map, with "1.0" and
 * "1" standing in separately for whichever entry is missing or not a string.
 */
#include "app/foundation/AppVersion.h"

#include <gtest/gtest.h>

using namespace vexlo;

TEST(AppVersion, VersionAndBuildWithFallbacks)
{
    struct Case
    {
        QVariantMap info;
        const char* text;
    };
    const Case cases[] = {
        {{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")},
          {QStringLiteral("CFBundleVersion"), QStringLiteral("41")}},
         "2.3 (41)"},
        {{}, "1.0 (1)"},
        {{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")}}, "2.3 (1)"},
        {{{QStringLiteral("CFBundleShortVersionString"), 2.3}, {QStringLiteral("CFBundleVersion"), qint64(41)}},
         "1.0 (1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appVersionText(c.info), c.text);
    setMainBundleInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                       {QStringLiteral("CFBundleVersion"), QStringLiteral("7")}});
    // With no argument the text comes from the info set last, so setting an empty map brings both
    // fallbacks back.
    EXPECT_EQ(appVersionText(), "1.4 (7)");
    setMainBundleInfo({});
    EXPECT_EQ(appVersionText(), "1.0 (1)");
}
