#pragma once
// What the widget board window shows: the placed widgets with their pictures, and the gallery of kinds to add.
#include "platform/widgets/WidgetHost.h"

#include <QAbstractListModel>
#include <QQuickImageProvider>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::widgets {

/// Opens a widget's link in the app.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl& link) = 0;
};

/// The placed widgets in board order, for the board's grid; actions of the board on the host.
class WidgetBoardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the widget board")
    Q_PROPERTY(QVariantList gallery READ gallery CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
public:
    enum Role {
        WidgetIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        FamilyRole,
        PointSizeRole,
        PictureRole,
        LinkRole,
        EditableRole
    };
    Q_ENUM(Role)

    WidgetBoardModel(WidgetHost& host, LinkOpener& links, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// One element per kind and family: kind, family, displayName, description, familyTitle, size, picture.
    QVariantList gallery() const;
    bool isEmpty() const { return ids_.isEmpty(); }

    Q_INVOKABLE void add(const QString& kind, const QString& family);
    Q_INVOKABLE void remove(const QString& id);
    /// The widget's editable parameters: key, title, choices (their titles) and the chosen index (-1 for none).
    Q_INVOKABLE QVariantList parameters(const QString& id) const;
    /// Sets the parameter `key` of the widget to its choice at `index`.
    Q_INVOKABLE void choose(const QString& id, const QString& key, int index);
    /// Hands the link of the widget's shown entry to the app; a widget without one opens the app's home.
    Q_INVOKABLE void open(const QString& id);

    /// The image provider's name for the board's pictures.
    static QString providerName() { return QStringLiteral("widgets"); }

Q_SIGNALS:
    void isEmptyChanged();

private:
    std::optional<PlacedWidget> placedWidget(const QString& id) const;
    void rebuild();
    void pictureChanged(const QString& id);

    WidgetHost& host_;
    LinkOpener& links_;
    QStringList ids_;
};

/// Serves "placed/<id>/<generation>" and "placeholder/<kind>/<family>" from the host.
class WidgetPictureProvider : public QQuickImageProvider
{
public:
    explicit WidgetPictureProvider(WidgetHost& host);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    WidgetHost& host_;
};

/// The title of a family in the gallery ("Small", "Lock Screen Circular").
QString familyTitle(WidgetFamily family);

} // namespace vexlo::widgets
