#pragma once
// The pictures of a board row as one item: its slice of the rows card and the divider under it, and, moving with
// the row's entrance, the own row's glow, the initial's circle, the medal and the flag. Each picture is drawn once
// per look and shared by the rows of a window, so that a row costs a few scene-graph nodes instead of a dozen items.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {
class SharedTextures;
}

namespace vexlo::leaderboard {

class TrodboardEntryPlate : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The row draws its slice of one rounded, bordered card (the first row takes its top corners, the last its
    /// bottom ones) and, but for the last, the divider under it.
    Q_PROPERTY(bool drawsCard MEMBER drawsCard_ NOTIFY lookChanged)
    Q_PROPERTY(bool isFirst MEMBER isFirst_ NOTIFY lookChanged)
    Q_PROPERTY(bool isLast MEMBER isLast_ NOTIFY lookChanged)
    Q_PROPERTY(QColor cardColor MEMBER cardColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor cardBorderColor MEMBER cardBorderColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor dividerColor MEMBER dividerColor_ NOTIFY lookChanged)
    /// The signed-in user's row glows from its leading edge.
    Q_PROPERTY(bool glows MEMBER glows_ NOTIFY lookChanged)
    /// The circle under the initial; off while a picture covers it.
    Q_PROPERTY(bool showsCircle MEMBER showsCircle_ NOTIFY lookChanged)
    Q_PROPERTY(QString medal MEMBER medal_ NOTIFY lookChanged)
    Q_PROPERTY(QString flag READ countryFlag WRITE setCountryFlag NOTIFY flagChanged)
    /// Where the name starts: after the flag, when there is one.
    Q_PROPERTY(qreal nameX READ nameX NOTIFY flagChanged)
    /// The flag's height, which the name is centred with; 0 without one.
    Q_PROPERTY(qreal flagHeight READ flagHeight NOTIFY flagChanged)
    /// The moving parts' drop below their place and their opacity, for the entrance.
    Q_PROPERTY(qreal contentOffset MEMBER contentOffset_ NOTIFY motionChanged)
    Q_PROPERTY(qreal contentOpacity MEMBER contentOpacity_ NOTIFY motionChanged)

public:
    /// The row's layout, in points: its height, the rank's column, the avatar's square, the name's start.
    static constexpr qreal rowHeight = 52;
    static constexpr qreal rankX = 12;
    static constexpr qreal rankWidth = 32;
    static constexpr qreal avatarX = 56;
    static constexpr qreal avatarSide = 36;
    static constexpr qreal nameStart = 104;
    static constexpr qreal dividerX = 60;
    static constexpr qreal cardRadius = 20;

    explicit TrodboardEntryPlate(QQuickItem* parent = nullptr);

    QString countryFlag() const { return flag_; }
    void setCountryFlag(const QString& flag);
    qreal nameX() const;
    qreal flagHeight() const;

Q_SIGNALS:
    void lookChanged();
    void flagChanged();
    void motionChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    /// Lays the pictures again at the next frame.
    void relay();

    bool drawsCard_ = false;
    bool isFirst_ = false;
    bool isLast_ = false;
    QColor cardColor_ = Qt::white;
    QColor cardBorderColor_ = Qt::transparent;
    QColor dividerColor_ = Qt::transparent;
    bool glows_ = false;
    bool showsCircle_ = true;
    QString medal_;
    QString flag_;
    qreal contentOffset_ = 0;
    qreal contentOpacity_ = 1;
    /// More than the entrance changed since the last frame: the pictures are laid again.
    bool lookDirty_ = true;
    QPointer<presentation::SharedTextures> textures_;
};

} // namespace vexlo::leaderboard
