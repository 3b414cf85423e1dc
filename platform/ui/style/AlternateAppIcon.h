#pragma once
// The app's alternate icon on the desktop: a user-level copy of the app's desktop entry under
// $XDG_DATA_HOME/applications that names an icon under $XDG_DATA_HOME/icons, and the window icon. The default
// icon is no override: its entry is removed. The entry itself remembers which icon is in effect.
#include <QImage>
#include <QString>

#include <optional>

namespace vexlo::ui {

class AlternateAppIcon
{
public:
    /// `entryText` is the installed desktop entry (its Icon= line is replaced), `entryName` its file name
    /// ("vexlo.desktop"), `iconBaseName` the icon name of the default ("vexlo").
    AlternateAppIcon(QString entryText, QString entryName, QString iconBaseName);

    /// The name of the alternate icon in effect; none for the default.
    std::optional<QString> currentName() const;
    /// Installs `image` under `name` and points the user's entry at it; none (with any image) restores the
    /// default. Gives back why it failed, or none.
    std::optional<QString> setIcon(const std::optional<QString>& name, const QImage& image) const;

    QString entryPath() const;
    /// Where the icon file of `name` goes.
    QString iconPath(const QString& name) const;

private:
    QString dataHome() const;

    QString entryText_;
    QString entryName_;
    QString iconBaseName_;
};

} // namespace vexlo::ui
