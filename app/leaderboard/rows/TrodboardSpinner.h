#pragma once
// The spinner a board row shows for its figure while the board loads: a ring of dots, the lead one fullest,
// stepping round. The controls' busy indicator draws nothing at a row's size, and a row's worth of them costs more
// than the rest of the row.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vexlo::presentation {
class SharedTextures;
}

namespace vexlo::leaderboard {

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
    ~TrodboardSpinner() override;
    TrodboardSpinner(const TrodboardSpinner&) = delete;
    TrodboardSpinner& operator=(const TrodboardSpinner&) = delete;

    int step() const { return step_; }
    /// The ring with its lead dot at the top, on a square of `side` points.
    static QImage drawRing(const QColor& color, qreal side, qreal devicePixelRatio);

Q_SIGNALS:
    void colorChanged();
    void stepChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    class Turn;

    /// Runs the steps only while it is on show.
    void follow();
    void setStep(int step);

    QColor color_ = Qt::gray;
    int step_ = 0;
    /// On the animation clock, as the app's other animations, made the first time the spinner shows.
    std::unique_ptr<Turn> turn_;
    QPointer<presentation::SharedTextures> textures_;
};

} // namespace vexlo::leaderboard
