#pragma once
// The texts of the home tab's sheets that stand in for screens this build does not have (the leaderboard, the
// settings, the profile) and of a sheet whose screen could not be loaded.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

namespace HomeSheets {

/// The sheet's title: "Leaderboard", "Settings", "History", "Streaks"; "" for an unknown sheet.
QString title(const QString& sheet);
/// The symbol of a placeholder sheet.
QString symbol(const QString& sheet);
/// What the screen would show, for the placeholder sheets ("leaderboard", "settings"); "" for the others.
QString placeholderDescription(const QString& sheet);
/// The line that says the screen is not in this version.
QString notInThisVersion();
/// Shown when a sheet's screen could not be loaded.
QString loadFailure(const QString& sheet);
/// Whether the sheet is a placeholder in this build.
bool isPlaceholder(const QString& sheet);
/// The resource address of the screen a sheet loads: `historyScreen` (the history screen's, which the home tab
/// is handed) for "history", the tab's own for "streaks"; "" for the placeholders.
QString screenAddress(const QString& sheet, const QString& historyScreen);

} // namespace HomeSheets

/// QML's view of the texts above (singleton `HomeSheetTexts`).
class HomeSheetTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString title(const QString& sheet) const { return HomeSheets::title(sheet); }
    Q_INVOKABLE QString symbol(const QString& sheet) const { return HomeSheets::symbol(sheet); }
    Q_INVOKABLE QString placeholderDescription(const QString& sheet) const
    {
        return HomeSheets::placeholderDescription(sheet);
    }
    Q_INVOKABLE QString notInThisVersion() const { return HomeSheets::notInThisVersion(); }
    Q_INVOKABLE QString loadFailure(const QString& sheet) const { return HomeSheets::loadFailure(sheet); }
    Q_INVOKABLE bool isPlaceholder(const QString& sheet) const { return HomeSheets::isPlaceholder(sheet); }
    Q_INVOKABLE QString screenAddress(const QString& sheet, const QString& historyScreen) const
    {
        return HomeSheets::screenAddress(sheet, historyScreen);
    }
};

} // namespace vexlo
