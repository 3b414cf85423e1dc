#pragma once
// The spinner a board row shows for its figure while the board loads: a ring of dots, the lead one fullest,
// stepping round. The controls' busy indicator draws nothing at a row's size, and a row's worth of them costs more
// than the rest of the row.

#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

class TrodboardTextures;

class TrodboardSpinner : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY colorChanged)
    /// The dot that leads; it moves on ten times a second while the spinner is on show.
    Q_PROPERTY(int step READ step NOTIFY stepChanged)

public:
    static constexpr int dotCount = 10;
    static constexpr int stepMs = 100;

    explicit TrodboardSpinner(QQuickItem* parent = nullptr);

    int step() const { return step_; }
    /// The ring with its lead dot at the top, on a square of `side` points.
    static QImage drawRing(const QColor& color, qreal side, qreal devicePixelRatio);

Q_SIGNALS:
    void colorChanged();
    void stepChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void timerEvent(QTimerEvent* event) override;

private:
    /// Runs the steps only while it is on show.
    void follow();

    QColor color_ = Qt::gray;
    int step_ = 0;
    QBasicTimer timer_;
    QPointer<TrodboardTextures> textures_;
};

} // namespace vexlo::leaderboard
