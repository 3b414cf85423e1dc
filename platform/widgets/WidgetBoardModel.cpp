/*
 * Presents the widgets placed in a WidgetHost to QML as a flat list, and passes the user's actions
 * back to the host. The model keeps only the ids in row order and looks up the rest in the host
 * whenever a role is read. Adding, removing and configuring do not touch the rows directly: the
 * host's change signals lead back to a rebuild or a row update. Pictures travel separately, as
 * image URLs that the model composes and WidgetPictureProvider takes apart again, so the two must
 * agree on the URL layout.
 */
#include "platform/widgets/WidgetBoardModel.h"

#include <QCoreApplication>

namespace vexlo::widgets {

QString familyTitle(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::Small:
        //: Widget gallery: the small home-screen size
        return QCoreApplication::translate("WidgetBoard", "Small");
    case WidgetFamily::Medium:
        //: Widget gallery: the medium home-screen size
        return QCoreApplication::translate("WidgetBoard", "Medium");
    case WidgetFamily::Large:
        //: Widget gallery: the large home-screen size
        return QCoreApplication::translate("WidgetBoard", "Large");
    case WidgetFamily::AccessoryCircular:
        //: Widget gallery: the round lock-screen widget
        return QCoreApplication::translate("WidgetBoard", "Lock Screen Circular");
    case WidgetFamily::AccessoryRectangular:
        //: Widget gallery: the rectangular lock-screen widget
        return QCoreApplication::translate("WidgetBoard", "Lock Screen Rectangular");
    case WidgetFamily::AccessoryInline:
        //: Widget gallery: the one-line lock-screen widget
        return QCoreApplication::translate("WidgetBoard", "Lock Screen Inline");
    }
    // Reached only for a value outside the enumeration. Without a default case, compilers can warn
    // when a new family has no title here.
    return {};
}

// Connects to the host and then fills the list once, since widgets placed earlier send no signal
// to this model. The host and the link opener are held by reference and must outlive it.
WidgetBoardModel::WidgetBoardModel(WidgetHost& host, LinkOpener& links, QObject* parent)
    : QAbstractListModel(parent), host_(host), links_(links)
{
    connect(&host_, &WidgetHost::widgetsChanged, this, &WidgetBoardModel::rebuild);
    connect(&host_, &WidgetHost::pictureChanged, this, &WidgetBoardModel::pictureChanged);
    rebuild();
}

int WidgetBoardModel::rowCount(const QModelIndex& parent) const
{
    // In a flat list a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(ids_.size());
}

QVariant WidgetBoardModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& id = ids_[index.row()];
    const auto found = placedWidget(id);
    // The ids are a copy taken at the last rebuild, so a row can briefly name a widget the host no
    // longer has; it then reads as empty.
    if (!found)
        return {};
    switch (role) {
    case WidgetIdRole:
        return id;
    case DisplayNameRole: {
        const WidgetKind* kind = host_.kind(found->kind);
        // A placed widget whose kind the host does not know still gets a label, its raw kind
        // identifier.
        return kind ? kind->displayName() : found->kind;
    }
    case FamilyRole:
        return familyName(found->family);
    case PointSizeRole:
        return QSizeF(familySize(found->family));
    case PictureRole:
        // QML caches images by URL, so the generation number is there to change the URL. When it
        // goes from 3 to 4, the path ends in /4 instead of /3 and the picture is requested again.
        return QStringLiteral("image://%1/placed/%2/%3").arg(providerName(), id).arg(host_.pictureGeneration(id));
    case EditableRole: {
        const WidgetKind* kind = host_.kind(found->kind);
        return kind && !kind->configurationParameters().isEmpty();
    }
    case LinkRole: {
        const TimelineEntry* entry = host_.currentEntry(id);
        return entry ? entry->url : QUrl();
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> WidgetBoardModel::roleNames() const
{
    return {{WidgetIdRole, "widgetId"},   {DisplayNameRole, "displayName"}, {FamilyRole, "family"},
            {PointSizeRole, "pointSize"}, {PictureRole, "picture"},         {LinkRole, "link"},
            {EditableRole, "editable"}};
}

// Gives one item for each pairing of kind and family, so a kind with three families appears three
// times. The family is passed as its name, which add turns back into a value.
QVariantList WidgetBoardModel::gallery() const
{
    QVariantList items;
    for (const auto& kind : host_.kinds()) {
        for (const WidgetFamily family : kind->families()) {
            // Drawn now, before the gallery's list asks for them: a picture drawn while the list lays out its
            // rows lets events run in the middle of that layout, and rows land out of place.
            (void)host_.placeholderPicture(kind->kind(), family);
            items.append(QVariantMap{
                {QStringLiteral("kind"), kind->kind()},
                {QStringLiteral("family"), familyName(family)},
                {QStringLiteral("displayName"), kind->displayName()},
                {QStringLiteral("description"), kind->description()},
                {QStringLiteral("familyTitle"), familyTitle(family)},
                {QStringLiteral("size"), QSizeF(familySize(family))},
                {QStringLiteral("picture"),
                 QStringLiteral("image://%1/placeholder/%2/%3").arg(providerName(), kind->kind(), familyName(family))},
            });
        }
    }
    return items;
}

void WidgetBoardModel::add(const QString& kind, const QString& family)
{
    // A name that is no family is ignored without a message.
    if (const auto parsed = familyFromName(family))
        host_.addWidget(kind, *parsed);
}

void WidgetBoardModel::remove(const QString& id)
{
    host_.removeWidget(id);
}

// Describes each parameter of the widget's kind for an editor. The list is empty when the widget
// or its kind is not found.
QVariantList WidgetBoardModel::parameters(const QString& id) const
{
    const auto found = placedWidget(id);
    const WidgetKind* kind = found ? host_.kind(found->kind) : nullptr;
    if (!kind)
        return {};
    QVariantList list;
    for (const ConfigurationParameter& parameter : kind->configurationParameters()) {
        QStringList titles;
        // Stays -1 when no choice equals the stored value, so the editor can show that nothing is
        // selected.
        int chosen = -1;
        for (int i = 0; i < parameter.choices.size(); ++i) {
            titles.append(parameter.choices[i].title);
            if (parameter.choices[i].value == found->configuration.value(parameter.key))
                chosen = i;
        }
        list.append(QVariantMap{{QStringLiteral("key"), parameter.key},
                                {QStringLiteral("title"), parameter.title},
                                {QStringLiteral("choices"), titles},
                                {QStringLiteral("chosen"), chosen}});
    }
    return list;
}

// The index refers to the choices in the order parameters listed them. An unknown widget, key or
// index changes nothing.
void WidgetBoardModel::choose(const QString& id, const QString& key, int index)
{
    const auto found = placedWidget(id);
    const WidgetKind* kind = found ? host_.kind(found->kind) : nullptr;
    if (!kind)
        return;
    for (const ConfigurationParameter& parameter : kind->configurationParameters()) {
        if (parameter.key != key || index < 0 || index >= parameter.choices.size())
            continue;
        // The host receives the whole map, so the change is made on a copy that keeps the widget's
        // other settings.
        QVariantMap configuration = found->configuration;
        configuration.insert(key, parameter.choices[index].value);
        host_.configureWidget(id, configuration);
    }
}

void WidgetBoardModel::open(const QString& id)
{
    const TimelineEntry* entry = host_.currentEntry(id);
    if (!entry)
        return;
    // An entry without a link of its own opens the bare vexlo scheme instead. A widget with no
    // current entry opens nothing.
    links_.open(entry->url.isValid() ? entry->url : QUrl(QStringLiteral("vexlo://")));
}

// Returns a copy, so callers can keep using it after a host call changes the list of widgets.
std::optional<PlacedWidget> WidgetBoardModel::placedWidget(const QString& id) const
{
    for (const PlacedWidget& placed : host_.widgets()) {
        if (placed.id == id)
            return placed;
    }
    return std::nullopt;
}

// Compares the host's ids, order included, with the rows shown. Any addition, removal or move
// resets the whole list, while equal ids only make the rows reread their data.
void WidgetBoardModel::rebuild()
{
    QStringList ids;
    for (const PlacedWidget& placed : host_.widgets())
        ids.append(placed.id);
    if (ids == ids_) {
        // The same widgets, one of them edited: its row changes in place, and the keyboard stays where it was.
        if (!ids_.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(ids_.size()) - 1));
        return;
    }
    // Must be read before the ids are replaced. Going from no widgets to one emits isEmptyChanged,
    // but going from one to two does not.
    const bool wasEmpty = ids_.isEmpty();
    beginResetModel();
    ids_ = ids;
    endResetModel();
    if (wasEmpty != ids_.isEmpty())
        Q_EMIT isEmptyChanged();
}

void WidgetBoardModel::pictureChanged(const QString& id)
{
    const int row = int(ids_.indexOf(id));
    if (row < 0)
        return;
    // The link is refreshed with the picture because both depend on the widget's current entry;
    // the other roles need no reread.
    Q_EMIT dataChanged(index(row), index(row), {PictureRole, LinkRole});
}

WidgetPictureProvider::WidgetPictureProvider(WidgetHost& host)
    : QQuickImageProvider(QQuickImageProvider::Image), host_(host)
{
}

// The id is the URL path after the provider's name, either placed/ID/GENERATION or
// placeholder/KIND/FAMILY. The generation is not used here, and neither is the requested size.
// Anything else, including an id or kind that contains a slash, yields a null image, which QML
// reports as a failed load.
QImage WidgetPictureProvider::requestImage(const QString& id, QSize* size, const QSize&)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    if (parts.size() == 3 && parts[0] == QLatin1String("placed")) {
        image = host_.picture(parts[1]);
    } else if (parts.size() == 3 && parts[0] == QLatin1String("placeholder")) {
        if (const auto family = familyFromName(parts[2]))
            image = host_.placeholderPicture(parts[1], *family);
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace vexlo::widgets
