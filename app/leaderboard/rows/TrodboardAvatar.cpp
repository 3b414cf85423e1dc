/*
 * Paints one picture into a Qt Quick item: a sticker built from vector shapes, or a remote image
 * held by a CachedAsyncImage. The name lookup, the name list and the drawing all read one constant
 * sticker table. A new address or services object goes through reload(), which replaces the remote
 * image, while a new sticker name needs only a repaint. paint() tries the sticker first and the
 * remote image second, then fills the clipped bounds.
 */
#include "app/leaderboard/rows/TrodboardAvatar.h"

#include "app/presentation/ImageCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace vexlo::leaderboard {

namespace AvatarStickers {

namespace {
/// One sticker: backdrop, skin, hair and its cut, and whether it wears glasses.
struct Sticker
{
    const char* name;
    QRgb backdrop;
    QRgb skin;
    QRgb hair;
    int cut; // 0 short, 1 long, 2 bun, 3 curls
    bool glasses;
};

constexpr Sticker stickers[] = {
    {"Memoji_Ysel", 0xFFFFD6A5, 0xFFF2C7A5, 0xFF8A4B2A, 1, false},
    {"Memoji_Dorvo", 0xFFB5E3FF, 0xFFE9BE94, 0xFF1E1E24, 0, true},
    {"Memoji_Nerith", 0xFFFFC2D1, 0xFFC68B63, 0xFF2B1A12, 3, false},
    {"Memoji_Tarn", 0xFFCDEAC0, 0xFFF5D0B5, 0xFFD9A441, 0, false},
    {"Memoji_Tolla", 0xFFE4D4FF, 0xFF7A4B32, 0xFF140D0A, 2, false},
    {"Memoji_Ilvar", 0xFFFFE8A3, 0xFFE2B48C, 0xFF3A2418, 0, true},
    {"Memoji_Fenn", 0xFFA8E6E2, 0xFFF0C9A6, 0xFF111111, 1, false},
    {"Memoji_Sunel", 0xFFFFCBA4, 0xFFB57A55, 0xFF1A1010, 2, true},
    {"Memoji_Pell", 0xFFD7E3FC, 0xFFF7D9C4, 0xFFE8C36A, 3, false},
    {"Memoji_Lumo", 0xFFC9F2C7, 0xFFD9A37E, 0xFF2E2E2E, 0, false},
};

// Matches the exact name, case included. The result points into the constant table, so it stays
// valid and is not to be freed; an unlisted name gives null.
const Sticker* find(const QString& name)
{
    for (const auto& s : stickers) {
        if (name == QLatin1String(s.name))
            return &s;
    }
    return nullptr;
}
} // namespace

QStringList names()
{
    QStringList out;
    for (const auto& s : stickers)
        out << QString::fromLatin1(s.name);
    return out;
}

bool exists(const QString& name)
{
    return find(name) != nullptr;
}

QImage draw(const QString& name, int side)
{
    const Sticker* s = find(name);
    if (!s || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(s->backdrop));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 100 by 100 grid whatever the pixel size: at side 72 the scale is
    // 0.72, so the head, 46 units wide, takes about 33 pixels.
    p.scale(side / 100.0, side / 100.0);
    p.setPen(Qt::NoPen);
    const QColor hair = QColor::fromRgba(s->hair);
    const QColor skin = QColor::fromRgba(s->skin);
    // Hair behind the head.
    p.setBrush(hair);
    // Later shapes cover earlier ones, so this hair has to come before the skin. Cuts 1 and 2 also
    // get the fringe drawn further down.
    if (s->cut == 1)
        p.drawRoundedRect(QRectF(22, 30, 56, 62), 24, 24);
    if (s->cut == 2)
        p.drawEllipse(QPointF(50, 16), 13, 12);
    // Shoulders, neck, ears and head.
    p.setBrush(skin.darker(115));
    p.drawEllipse(QRectF(18, 82, 64, 40));
    p.setBrush(skin);
    p.drawRect(QRectF(42, 66, 16, 20));
    p.drawEllipse(QPointF(26, 52), 6, 8);
    p.drawEllipse(QPointF(74, 52), 6, 8);
    p.drawEllipse(QRectF(27, 24, 46, 54));
    // Hair on top.
    p.setBrush(hair);
    if (s->cut == 3) {
        // Six overlapping circles, x from 30 to 70 in steps of 8 and y alternating between 28 and
        // 31.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPointF(30 + i * 8, 28 + (i % 2) * 3), 9, 9);
    } else {
        QPainterPath top;
        top.moveTo(26, 48);
        top.cubicTo(24, 18, 76, 14, 74, 48);
        top.cubicTo(68, 34, 44, 30, 26, 48);
        p.drawPath(top);
    }
    // Eyes, cheeks and smile.
    p.setBrush(QColor(0x2A, 0x1D, 0x17));
    p.drawEllipse(QPointF(41, 52), 3.2, 4);
    p.drawEllipse(QPointF(59, 52), 3.2, 4);
    p.setBrush(QColor(255, 120, 120, 70));
    p.drawEllipse(QPointF(35, 62), 5, 3);
    p.drawEllipse(QPointF(65, 62), 5, 3);
    QPen smile(QColor(0x7A, 0x35, 0x2A), 2.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: 200 to 340 degrees
    // passes the bottom at 270, which makes a smile.
    p.drawArc(QRectF(42, 58, 16, 10), 200 * 16, 140 * 16);
    if (s->glasses) {
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), 2));
        p.drawEllipse(QPointF(41, 52), 7, 7);
        p.drawEllipse(QPointF(59, 52), 7, 7);
        p.drawLine(QPointF(48, 52), QPointF(52, 52));
    }
    return image;
}

} // namespace AvatarStickers

TrodboardAvatar::TrodboardAvatar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
    connect(this, &TrodboardAvatar::cornerRadiusChanged, this, [this] { update(); });
}

// Defined here because unique_ptr needs the complete CachedAsyncImage to delete it, and the header
// only forward-declares it.
TrodboardAvatar::~TrodboardAvatar() = default;

void TrodboardAvatar::setServices(TrodboardScreenServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
    reload();
}

void TrodboardAvatar::setUrl(const QUrl& url)
{
    if (url_ == url)
        return;
    url_ = url;
    Q_EMIT urlChanged();
    reload();
}

void TrodboardAvatar::setLocalImage(const QString& name)
{
    if (localImage_ == name)
        return;
    localImage_ = name;
    Q_EMIT localImageChanged();
    Q_EMIT hasImageChanged();
    // The remote image is left loaded, so clearing the sticker name can show it again without a
    // reload.
    update();
}

bool TrodboardAvatar::hasImage() const
{
    return AvatarStickers::exists(localImage_) || (remote_ && remote_->hasImage());
}

void TrodboardAvatar::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reload();
}

void TrodboardAvatar::reload()
{
    // While QML is still assigning properties the setters stop here; componentComplete() then
    // loads once with all of them set.
    if (!isComponentComplete())
        return;
    const bool had = hasImage();
    remote_.reset();
    const auto& source = services_ ? services_->avatars() : AvatarSource{};
    // Only addresses the services allowed reach here; a second check keeps a hand-set one to the same rule.
    if (source.cache && url_.isValid() && services_->avatarUrl(url_.toString())) {
        remote_ = std::make_unique<CachedAsyncImage>(*source.cache, source.downloader);
        // Connected before setUrl() and appear(), so that a picture arriving during those calls is
        // not missed.
        connect(remote_.get(), &CachedAsyncImage::imageChanged, this, [this] {
            Q_EMIT hasImageChanged();
            update();
        });
        remote_->setUrl(url_);
        remote_->appear();
    }
    // Going from a loaded picture to one still pending turns true into false and is reported here;
    // a valid sticker keeps it true throughout.
    if (had != hasImage())
        Q_EMIT hasImageChanged();
    update();
}

void TrodboardAvatar::paint(QPainter* painter)
{
    // Stickers are drawn at device resolution: 36 points at a ratio of 2 gives 72 pixels.
    const int side = int(std::ceil(std::max(width(), height()) * (window() ? window()->devicePixelRatio() : 1.0)));
    QImage image = AvatarStickers::exists(localImage_) ? AvatarStickers::draw(localImage_, side)
                   : remote_ && remote_->hasImage()    ? remote_->image()
                                                       : QImage();
    if (image.isNull())
        return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath clip;
    if (cornerRadius_ < 0)
        clip.addEllipse(bounds);
    else
        clip.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(clip);
    // Scaled to fill: the shorter side fits, the longer one overflows and is cut.
    const QSizeF filled = QSizeF(image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    // Centres the overflow: a 200 by 100 image in 36 by 36 bounds becomes 72 by 36 and starts at x
    // -18.
    const QRectF target((bounds.width() - filled.width()) / 2, (bounds.height() - filled.height()) / 2, filled.width(),
                        filled.height());
    painter->drawImage(target, image);
}

} // namespace vexlo::leaderboard
