#include "app/presentation/AppIcon.h"

#include <QFile>
#include <QImageReader>

#include <array>

namespace vexlo::presentation {

namespace {

struct IconRow
{
    AppIcon icon;
    const char* name;
};

// For every alternate icon the display name and the alternate name are one text.
const std::array<IconRow, 17> icons{{
    {AppIcon::defaultIcon, "Liquid Glass"},
    {AppIcon::canvasShoes, "Canvas Shoes"},
    {AppIcon::crocs, "Crocs"},
    {AppIcon::flipFlop, "Flip-Flop"},
    {AppIcon::highTopSneakers, "High-top Sneakers"},
    {AppIcon::lightUpSneakers, "Light-Up Sneakers"},
    {AppIcon::tennisShoe, "Tennis Shoe"},
    {AppIcon::velcroSneakers, "Velcro Sneakers"},
    {AppIcon::waterShoes, "Water Shoes"},
    {AppIcon::chunkySneakers, "Chunky Sneakers"},
    {AppIcon::nikeAirJordan1, "Air Jordan 1"},
    {AppIcon::nikeAirForce1, "Air Force 1"},
    {AppIcon::nikeVaporfly, "Vaporfly"},
    {AppIcon::runningShoes, "Running Shoes"},
    {AppIcon::shoes, "Shoes"},
    {AppIcon::sneakers, "Sneakers"},
    {AppIcon::classic, "Classic"},
}};

/// The app's own icon drawing stands for the primary icon's image.
const QString primaryImage = QStringLiteral(":/qt/qml/Vexlo/Presentation/icons/vexlo.svg");

} // namespace

QList<AppIcon> allAppIcons()
{
    QList<AppIcon> all;
    for (const IconRow& row : icons)
        all.append(row.icon);
    return all;
}

QString displayName(AppIcon icon)
{
    for (const IconRow& row : icons) {
        if (row.icon == icon)
            return QString::fromUtf8(row.name);
    }
    return QString::fromUtf8(icons.front().name);
}

std::optional<QString> alternateIconName(AppIcon icon)
{
    if (icon == AppIcon::defaultIcon)
        return std::nullopt;
    return displayName(icon);
}

AppIcon appIconFromAlternateName(const QString& name)
{
    for (const IconRow& row : icons) {
        if (row.icon != AppIcon::defaultIcon && name == QString::fromUtf8(row.name))
            return row.icon;
    }
    return AppIcon::defaultIcon;
}

AppIcon appIconFromCurrent(const std::optional<QString>& currentAlternateName)
{
    return currentAlternateName ? appIconFromAlternateName(*currentAlternateName) : AppIcon::defaultIcon;
}

namespace {

/// The resource path of the image named by the alternate name (" Dark" appended in the dark appearance): the
/// primary icon's own drawing, and one file a name under icons/appicons ("Air Jordan 1 Dark" =
/// "air-jordan-1-dark.svg").
QString imagePath(AppIcon icon, bool dark)
{
    const std::optional<QString> alternate = alternateIconName(icon);
    if (!alternate)
        return dark ? QStringLiteral(":/qt/qml/Vexlo/Presentation/icons/appicons/appicon-dark.svg") : primaryImage;
    QString name = *alternate;
    if (dark)
        name += QStringLiteral(" Dark");
    QString file;
    for (const QChar c : name.toLower())
        file += c.isLetterOrNumber() ? c : QChar(u'-');
    return QStringLiteral(":/qt/qml/Vexlo/Presentation/icons/appicons/%1.svg").arg(file);
}

} // namespace

QImage appIconImage(AppIcon icon, bool dark, int size)
{
    const QString path = imagePath(icon, dark);
    if (!QFile::exists(path))
        return {};
    QImageReader reader(path);
    reader.setScaledSize(QSize(size, size));
    return reader.read();
}

QString appIconSource(AppIcon icon, bool dark)
{
    const QString path = imagePath(icon, dark);
    return QFile::exists(path) ? QStringLiteral("qrc") + path : QString();
}

} // namespace vexlo::presentation
