#include "app/presentation/AppIcon.h"

#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo::presentation;

namespace {

TEST(AppIconTest, SeventeenIconsThePrimaryFirst)
{
    const QList<AppIcon> all = allAppIcons();
    ASSERT_EQ(all.size(), 17);
    EXPECT_EQ(all.first(), AppIcon::defaultIcon);
    EXPECT_EQ(displayName(AppIcon::defaultIcon), QStringLiteral("Liquid Glass"));
    EXPECT_FALSE(alternateIconName(AppIcon::defaultIcon));
    for (const AppIcon icon : all.mid(1))
        EXPECT_EQ(alternateIconName(icon), displayName(icon)) << displayName(icon).toStdString();
}

TEST(AppIconTest, AlternateNamesMatchWholeAndCaseSensitive)
{
    EXPECT_EQ(appIconFromAlternateName(QStringLiteral("Crocs")), AppIcon::crocs);
    EXPECT_EQ(appIconFromAlternateName(QStringLiteral("crocs")), AppIcon::defaultIcon);
    EXPECT_EQ(appIconFromAlternateName(QStringLiteral("Air Jordan 1")), AppIcon::nikeAirJordan1);
    for (const char* other : {"", "Liquid Glass", "Crocs ", "Unknown"})
        EXPECT_EQ(appIconFromAlternateName(QString::fromLatin1(other)), AppIcon::defaultIcon) << other;
    EXPECT_EQ(appIconFromCurrent(std::nullopt), AppIcon::defaultIcon);
    EXPECT_EQ(appIconFromCurrent(QStringLiteral("Vaporfly")), AppIcon::nikeVaporfly);
}

TEST(AppIconTest, ImagesThatAreMissingAreEmpty)
{
    EXPECT_FALSE(appIconImage(AppIcon::defaultIcon).isNull()) << "the primary icon's drawing is built in";
    EXPECT_TRUE(appIconImage(AppIcon::defaultIcon, true).isNull()) << "no \"AppIcon Dark\" image";
    EXPECT_TRUE(appIconImage(AppIcon::crocs).isNull());
}

} // namespace
