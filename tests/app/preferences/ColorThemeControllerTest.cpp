/*
 * Runs the colour theme controller against fresh settings, fake services that count widget reloads
 * and watch syncs, and a clock that moves only through advance(). Choosing a known theme stores it
 * and syncs at once, while a changed custom colour is stored at once and its watch sync waits for
 * a pause. Destroying the controller sends a sync that is still waiting, so the tests also use
 * reset() to end the sheet's life.
 */
#include "app/preferences/options/ColorThemeController.h"
#include "ClockedSettingsTest.h"
#include "FakePreferencesServices.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;
using namespace std::chrono_literals;

namespace {

class ColorThemeControllerTest : public test::ClockedSettingsTest
{
protected:
    void SetUp() override
    {
        ClockedSettingsTest::SetUp();
        // Made after the base SetUp, so the controller starts with the fixed clock and the fresh
        // settings already in place.
        controller = std::make_unique<ColorThemeController>();
        controller->setServices(&services);
    }
    void TearDown() override
    {
        // The controller must go first: its end can still send a waiting sync through the services
        // it was given by pointer, and the base class then removes the clock.
        controller.reset();
        ClockedSettingsTest::TearDown();
    }
    static QString selected(const QVariantList& presets)
    {
        for (const QVariant& row : presets) {
            if (row.toMap().value(QStringLiteral("selected")).toBool())
                return row.toMap().value(QStringLiteral("preset")).toString();
        }
        // An empty string means no row is marked as selected.
        return {};
    }

    test::FakePreferencesServices services;
    std::unique_ptr<ColorThemeController> controller;
};

TEST_F(ColorThemeControllerTest, AFreshInstallHasClassicAndTheCustomColoursAreClassics)
{
    const QVariantList presets = controller->presets();
    EXPECT_EQ(presets.size(), 12);
    EXPECT_EQ(selected(presets), QStringLiteral("classic"));
    EXPECT_FALSE(controller->customSelected());
    EXPECT_EQ(controller->customInProgress(), QColor("#ED772F"));
    EXPECT_EQ(controller->customCompleted(), QColor("#34C759"));
    EXPECT_EQ(controller->customRestDay(), QColor("#5AC8FA"));
}

TEST_F(ColorThemeControllerTest, ATapStoresReloadsAndSyncsAtOnceEvenForTheSelectedTheme)
{
    controller->choose(QStringLiteral("classic"));
    EXPECT_EQ(services.widgetReloads, 1);
    EXPECT_EQ(services.themeSyncs, 1);
    controller->choose(QStringLiteral("ruby"));
    EXPECT_EQ(Settings::colorThemePreset().read(), ColorThemePreset::ruby);
    EXPECT_EQ(selected(controller->presets()), QStringLiteral("ruby"));
    EXPECT_EQ(services.themeSyncs, 2);
    controller->choose(QStringLiteral("no such theme"));
    // An unknown name is ignored: the count stays at the two syncs of classic and ruby.
    EXPECT_EQ(services.themeSyncs, 2);
}

TEST_F(ColorThemeControllerTest, ARunOfColourChangesSyncsTheWatchOnceAfterAPause)
{
    controller->choose(QStringLiteral("custom"));
    const int syncsBefore = services.themeSyncs;
    for (const char* hex : {"#FF0000", "#EE0000", "#DD0000"}) {
        controller->setCustomColor(ColorThemeController::InProgress, QColor(hex));
        // The changes come at 0, 100 and 200 ms. No sync may have gone out at 300 ms, exactly one
        // at 500 ms, and the further second shows that no other follows.
        advance(100ms);
    }
    EXPECT_EQ(Settings::customInProgressColorHex().read(), QStringLiteral("DD0000"));
    EXPECT_EQ(services.widgetReloads, 1 + 3) << "the widgets follow every change";
    EXPECT_EQ(services.themeSyncs, syncsBefore);
    advance(200ms);
    EXPECT_EQ(services.themeSyncs, syncsBefore + 1);
    advance(1000ms);
    EXPECT_EQ(services.themeSyncs, syncsBefore + 1);
}

TEST_F(ColorThemeControllerTest, AWaitingSyncStillReachesTheWatchWhenTheSheetGoes)
{
    controller->setCustomColor(ColorThemeController::RestDay, QColor("#123456"));
    EXPECT_TRUE(controller->watchSyncPending());
    controller.reset();
    EXPECT_EQ(services.themeSyncs, 1);
    EXPECT_EQ(Settings::customRestDayColorHex().read(), QStringLiteral("123456"));
}

TEST_F(ColorThemeControllerTest, OtherThemesKeepTheCustomColours)
{
    controller->setCustomColor(ColorThemeController::Completed, QColor("#00AA00"));
    controller->choose(QStringLiteral("onyx"));
    controller.reset();
    // A second controller can know the colour only from the settings, which proves that choosing
    // onyx did not overwrite it there.
    ColorThemeController again;
    EXPECT_EQ(again.customCompleted(), QColor("#00AA00"));
}

} // namespace
