/*
 * Checks the list of app icons, the names that tie them to the system's alternate icons, and their
 * drawings. The default icon has no alternate name, and the lookups from a name fall back to it
 * when nothing matches. Each icon must also give a light and a dark image, from separate
 * resources.
 */
#include "app/presentation/AppIcon.h"

#include "tests/support/TestPrinting.h"

#include <QSet>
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
    // For the other sixteen icons the display name doubles as the alternate name, so renaming one
    // on screen also changes the name the system is asked for.
    for (const AppIcon icon : all.mid(1))
        EXPECT_EQ(alternateIconName(icon), displayName(icon)) << displayName(icon).toStdString();
}

TEST(AppIconTest, AlternateNamesMatchWholeAndCaseSensitive)
{
    EXPECT_EQ(appIconFromAlternateName(QStringLiteral("Crocs")), AppIcon::crocs);
    EXPECT_EQ(appIconFromAlternateName(QStringLiteral("crocs")), AppIcon::defaultIcon);
    EXPECT_EQ(appIconFromAlternateName(QStringLiteral("Air Jordan 1")), AppIcon::nikeAirJordan1);
    // No trimming and no partial match: the trailing space alone makes the name unknown. The
    // default icon's own display name is no alternate name either, but it ends at the same icon.
    for (const char* other : {"", "Liquid Glass", "Crocs ", "Unknown"})
        EXPECT_EQ(appIconFromAlternateName(QString::fromLatin1(other)), AppIcon::defaultIcon) << other;
    EXPECT_EQ(appIconFromCurrent(std::nullopt), AppIcon::defaultIcon);
    EXPECT_EQ(appIconFromCurrent(QStringLiteral("Vaporfly")), AppIcon::nikeVaporfly);
}

TEST(AppIconTest, EveryIconIsDrawnInBothAppearances)
{
    QSet<QString> sources;
    for (const AppIcon icon : allAppIcons()) {
        const std::string name = displayName(icon).toStdString();
        for (const bool dark : {false, true}) {
            const QImage image = appIconImage(icon, dark, 64);
            ASSERT_FALSE(image.isNull()) << name << (dark ? " dark" : "");
            EXPECT_EQ(image.size(), QSize(64, 64)) << name;
            // The centre is the drawing, not a transparent hole.
            EXPECT_GT(qAlpha(image.pixel(32, 32)), 0) << name;
            const QString source = appIconSource(icon, dark);
            EXPECT_TRUE(source.startsWith(QLatin1String("qrc:/"))) << source.toStdString();
            // The set drops duplicates, so 17 icons in two appearances reach 34 entries only if no
            // two share a drawing.
            sources.insert(source);
        }
        // The dark drawing is another picture, not the light one again.
        EXPECT_NE(appIconImage(icon, false, 32), appIconImage(icon, true, 32)) << name;
    }
    EXPECT_EQ(sources.size(), 2 * allAppIcons().size()) << "each icon and appearance has a drawing of its own";
}

} // namespace
