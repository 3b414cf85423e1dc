#pragma once
// A member's picture, clipped to a circle or a rounded square: one of the app's own avatar stickers by name, or a
// remote avatar through the picture cache. Until a picture is there it paints nothing, so the initials the view
// puts beneath it show.

#include "app/leaderboard/screen/TrodboardScreenServices.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vexlo {
class CachedAsyncImage;
}

namespace vexlo::leaderboard {

/// The app's avatar stickers: their names, and one drawn at a size.
namespace AvatarStickers {
QStringList names();
bool exists(const QString& name);
/// The sticker of `name` on a square of `side` pixels; a null image for an unknown name.
QImage draw(const QString& name, int side);
} // namespace AvatarStickers

class TrodboardAvatar : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Where remote pictures come from; without it only stickers show.
    Q_PROPERTY(
        vexlo::leaderboard::TrodboardScreenServices* services READ services WRITE setServices NOTIFY servicesChanged)
    /// An address the services allowed (the row models filter them); empty for none.
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    /// A sticker's name; it wins over the address.
    Q_PROPERTY(QString localImage READ localImage WRITE setLocalImage NOTIFY localImageChanged)
    /// The corner radius of the clip; below 0 a circle.
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius_ NOTIFY cornerRadiusChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)

public:
    explicit TrodboardAvatar(QQuickItem* parent = nullptr);
    ~TrodboardAvatar() override;

    TrodboardScreenServices* services() const { return services_; }
    void setServices(TrodboardScreenServices* services);
    QUrl url() const { return url_; }
    void setUrl(const QUrl& url);
    QString localImage() const { return localImage_; }
    void setLocalImage(const QString& name);
    bool hasImage() const;

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;

Q_SIGNALS:
    void servicesChanged();
    void urlChanged();
    void localImageChanged();
    void cornerRadiusChanged();
    void hasImageChanged();

private:
    void reload();

    QPointer<TrodboardScreenServices> services_;
    QUrl url_;
    QString localImage_;
    qreal cornerRadius_ = -1;
    std::unique_ptr<CachedAsyncImage> remote_;
};

} // namespace vexlo::leaderboard
