#pragma once

#include "app/preferences/screen/SettingsScreenModel.h"
#include "app/presentation/ImageCache.h"
#include "app/profile/AppIconSwitcher.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/shell/compose/Leaderboard.h"
#include "app/shell/compose/Preferences.h"
#include "app/shell/launch/BuildSettings.h"
#include "platform/ui/style/AlternateAppIcon.h"
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace vexlo::compose {

/// The account's screens beyond the profile: the board of feature requests (its votes remembered in the standard
/// suite) and the app icon, which the window's icon and the user's desktop entry follow.
struct Account
{
    static QString desktopEntryText()
    {
        QFile entry(QStringLiteral(":/shell/vexlo.desktop"));
        return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QString();
    }
    static void applyWindowIcon(presentation::AppIcon icon)
    {
        const QImage image = presentation::appIconImage(icon, false, 256);
        if (!image.isNull())
            QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    }

    Account(Leaderboard& leaderboard, ShellPreferencesServices& preferences)
        : board(leaderboard.client, DefaultsSuite::standard()),
          appIcons(desktopEntryText(), QStringLiteral("vexlo.desktop"), QStringLiteral("vexlo")),
          switcher(appIcons, [&preferences](presentation::AppIcon icon) {
              applyWindowIcon(icon);
              Q_EMIT preferences.appIconChanged();
          })
    {
        board.setAppVersion(QStringLiteral("%1 (%2)").arg(BuildSettings::shortVersion(), BuildSettings::buildNumber()));
        board.setReviewPage(preferences::SettingsLinks::writeReviewPage());
        preferences.setAppIcons(&appIcons);
        // Drawn once the event loop runs, while the window waits for the display to show it: the first frame
        // does not wait for the picture.
        QTimer::singleShot(0, &switcher, [this] { applyWindowIcon(switcher.selected()); });
    }

    FeatureRequestBoard board;
    ui::AlternateAppIcon appIcons;
    AppIconSwitcher switcher;
};

std::unique_ptr<Account> makeAccount(Leaderboard& leaderboard, ShellPreferencesServices& preferences);

} // namespace vexlo::compose
