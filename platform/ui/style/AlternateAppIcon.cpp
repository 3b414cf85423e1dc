/*
 * Installs and removes a per-user override of the app's icon: a PNG in the icon theme folder and a
 * copy of the desktop entry whose Icon= line holds that PNG's full path. Nothing is kept in memory
 * between calls. setIcon writes the chosen name into the entry behind nameKey, and currentName
 * reads it back from there.
 */
#include "platform/ui/style/AlternateAppIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vexlo::ui {

namespace {

const QString nameKey = QStringLiteral("X-Vexlo-Alternate-Icon=");

/// A file name of the icon's name: letters and digits, the rest as dashes ("Air Jordan 1" = "air-jordan-1").
QString slug(const QString& name)
{
    // The bound of 128 turns letters outside ASCII into dashes as well: "Café 2" gives "caf--2".
    QString text;
    for (const QChar c : name.toLower())
        text += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'-');
    return text;
}

} // namespace

AlternateAppIcon::AlternateAppIcon(QString entryText, QString entryName, QString iconBaseName)
    : entryText_(std::move(entryText)), entryName_(std::move(entryName)), iconBaseName_(std::move(iconBaseName))
{
}

QString AlternateAppIcon::dataHome() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString AlternateAppIcon::entryPath() const
{
    return dataHome() + QStringLiteral("/applications/") + entryName_;
}

QString AlternateAppIcon::iconPath(const QString& name) const
{
    return dataHome() + QStringLiteral("/icons/hicolor/256x256/apps/%1-%2.png").arg(iconBaseName_, slug(name));
}

std::optional<QString> AlternateAppIcon::currentName() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // A key with nothing after it counts as no name.
        if (line.startsWith(nameKey) && line.size() > nameKey.size())
            return line.mid(nameKey.size());
    }
    return std::nullopt;
}

std::optional<QString> AlternateAppIcon::setIcon(const std::optional<QString>& name, const QImage& image) const
{
    // Read before the entry is removed or rewritten: the entry is the only record of the earlier
    // name, and so of its icon file.
    const std::optional<QString> previous = currentName();
    if (!name) {
        // A missing entry is no error, so the default can be restored twice.
        if (QFile::exists(entryPath()) && !QFile::remove(entryPath()))
            return QStringLiteral("The desktop entry %1 could not be removed.").arg(entryPath());
        if (previous)
            QFile::remove(iconPath(*previous));
        return std::nullopt;
    }
    if (image.isNull())
        return QStringLiteral("The icon \u201c%1\u201d has no image.").arg(*name);
    const QString icon = iconPath(*name);
    if (!QDir().mkpath(QFileInfo(icon).absolutePath()) || !image.save(icon, "PNG"))
        return QStringLiteral("The icon could not be saved to %1.").arg(icon);

    QStringList lines;
    // Other groups, such as desktop actions, may have Icon= lines of their own; those are copied
    // unchanged.
    bool inMainGroup = false;
    for (const QString& line : entryText_.split(u'\n')) {
        if (line.startsWith(u'['))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        if (inMainGroup && line.startsWith(QLatin1String("Icon=")))
            lines << QStringLiteral("Icon=") + icon << nameKey + *name;
        else
            lines << line;
    }
    const QString entry = entryPath();
    // QSaveFile replaces the entry only on commit, so a failed write leaves the old one in place.
    QSaveFile file(entry);
    if (!QDir().mkpath(QFileInfo(entry).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(lines.join(u'\n').toUtf8()) < 0 || !file.commit()) {
        QFile::remove(icon);
        return QStringLiteral("The desktop entry %1 could not be written.").arg(entry);
    }
    if (previous && *previous != *name)
        QFile::remove(iconPath(*previous));
    return std::nullopt;
}

} // namespace vexlo::ui
