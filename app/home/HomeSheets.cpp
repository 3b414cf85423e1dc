#include "app/home/HomeSheets.h"

#include <QCoreApplication>

namespace vexlo::HomeSheets {
namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("HomeSheets", text, comment);
}

} // namespace

QString title(const QString& sheet)
{
    if (sheet == QLatin1String("leaderboard"))
        return tr("Leaderboard", "Title of the home tab's leaderboard sheet");
    if (sheet == QLatin1String("settings"))
        return tr("Settings", "Title of the home tab's settings sheet");
    if (sheet == QLatin1String("history"))
        return tr("History", "Title of the home tab's history sheet");
    if (sheet == QLatin1String("streaks"))
        return tr("Streaks", "Title of the home tab's streak sheet");
    return {};
}

QString symbol(const QString& sheet)
{
    if (sheet == QLatin1String("leaderboard"))
        return QStringLiteral("trophy.fill");
    if (sheet == QLatin1String("settings"))
        return QStringLiteral("gearshape.fill");
    return QStringLiteral("calendar");
}

QString placeholderDescription(const QString& sheet)
{
    if (sheet == QLatin1String("leaderboard"))
        return tr("Step standings of the world and of your groups, and group invites.",
                  "What the leaderboard sheet would show");
    if (sheet == QLatin1String("settings"))
        return tr("Your profile, step goal, units, reminders, appearance and colour theme.",
                  "What the settings sheet would show");
    return {};
}

QString notInThisVersion()
{
    return tr("This screen is not in this version of Vexlo.", "A placeholder sheet: its screen is not built yet");
}

QString loadFailure(const QString& sheet)
{
    return tr("%1 could not be shown.", "A sheet whose screen failed to load; %1 is its title").arg(title(sheet));
}

bool isPlaceholder(const QString& sheet)
{
    return sheet == QLatin1String("leaderboard") || sheet == QLatin1String("settings");
}

QString screenAddress(const QString& sheet, const QString& historyScreen)
{
    if (sheet == QLatin1String("history"))
        return historyScreen;
    if (sheet == QLatin1String("streaks"))
        return QStringLiteral("qrc:/qt/qml/Vexlo/Home/StreakView.qml");
    return {};
}

} // namespace vexlo::HomeSheets
