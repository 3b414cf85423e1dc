#pragma once
// The texts of the home tab's sheets that stand in for screens this build does not have (the leaderboard, the
// settings, the profile) and of a sheet whose screen could not be loaded, and the names of the tab's sheets.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// The home tab's sheets (`HomeSheet.History`, ... in QML); `None` while no sheet is up.
class HomeSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Names the home tab's sheets")

public:
    enum Kind { None, History, Settings, Streaks, Leaderboard };
    Q_ENUM(Kind)

    /// One of the sheets above other than `None`.
    static bool isSheet(int sheet) { return sheet > None && sheet <= Leaderboard; }
};

namespace HomeSheets {

/// The sheet's title: "Trodboard", "Settings", "History", "Streaks"; "" for no sheet.
QString title(HomeSheet::Kind sheet);
/// The symbol of a placeholder sheet.
QString symbol(HomeSheet::Kind sheet);
/// What the screen would show, for the placeholder sheets (leaderboard, settings); "" for the others.
QString placeholderDescription(HomeSheet::Kind sheet);
/// The line that says the screen is not in this version.
QString notInThisVersion();
/// Shown when a sheet's screen could not be loaded.
QString loadFailure(HomeSheet::Kind sheet);
/// Whether the sheet is a placeholder in this build.
bool isPlaceholder(HomeSheet::Kind sheet);

} // namespace HomeSheets

/// QML's view of the texts above (singleton `HomeSheetTexts`).
class HomeSheetTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString title(vexlo::HomeSheet::Kind sheet) const { return HomeSheets::title(sheet); }
    Q_INVOKABLE QString symbol(vexlo::HomeSheet::Kind sheet) const { return HomeSheets::symbol(sheet); }
    Q_INVOKABLE QString placeholderDescription(vexlo::HomeSheet::Kind sheet) const
    {
        return HomeSheets::placeholderDescription(sheet);
    }
    Q_INVOKABLE QString notInThisVersion() const { return HomeSheets::notInThisVersion(); }
    Q_INVOKABLE QString loadFailure(vexlo::HomeSheet::Kind sheet) const { return HomeSheets::loadFailure(sheet); }
    Q_INVOKABLE bool isPlaceholder(vexlo::HomeSheet::Kind sheet) const { return HomeSheets::isPlaceholder(sheet); }
};

} // namespace vexlo
