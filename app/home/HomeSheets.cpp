#include "app/home/HomeSheets.h"

#include <QCoreApplication>

namespace vexlo::HomeSheets {
namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("HomeSheets", text, comment);
}

} // namespace

QString title(HomeSheet::Kind sheet)
{
    switch (sheet) {
    case HomeSheet::Leaderboard:
        // The board's one name, the same as the dashboard tile's.
        return tr("Trodboard", "Title of the home tab's leaderboard sheet");
    case HomeSheet::Settings:
        return tr("Settings", "Title of the home tab's settings sheet");
    case HomeSheet::History:
        return tr("History", "Title of the home tab's history sheet");
    case HomeSheet::Streaks:
        return tr("Streaks", "Title of the home tab's streak sheet");
    case HomeSheet::None:
        break;
    }
    return {};
}

QString symbol(HomeSheet::Kind sheet)
{
    if (sheet == HomeSheet::Leaderboard)
        return QStringLiteral("trophy.fill");
    if (sheet == HomeSheet::Settings)
        return QStringLiteral("gearshape.fill");
    return QStringLiteral("calendar");
}

QString placeholderDescription(HomeSheet::Kind sheet)
{
    if (sheet == HomeSheet::Leaderboard)
        return tr("Step standings of the world and of your groups, and group invites.",
                  "What the leaderboard sheet would show");
    if (sheet == HomeSheet::Settings)
        return tr("Your profile, step goal, units, reminders, appearance and colour theme.",
                  "What the settings sheet would show");
    return {};
}

QString notInThisVersion()
{
    return tr("This screen is not in this version of Vexlo.", "A placeholder sheet: its screen is not built yet");
}

QString loadFailure(HomeSheet::Kind sheet)
{
    return tr("%1 could not be shown.", "A sheet whose screen failed to load; %1 is its title").arg(title(sheet));
}

bool isPlaceholder(HomeSheet::Kind sheet)
{
    return sheet == HomeSheet::Leaderboard || sheet == HomeSheet::Settings;
}

} // namespace vexlo::HomeSheets
