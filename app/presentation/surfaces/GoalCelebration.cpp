/*
 * Makes random confetti pieces and runs each burst from trigger to clean-up. A trigger change can
 * call `burst`, which reads the region, theme colour and dark flag as they are at that moment, so
 * changing them later leaves the pieces already made alone. The new pieces go into the model
 * first, then one timer announces the flight and another empties the model. A generation counter
 * ties each flight timer to its own burst.
 */
#include "app/presentation/surfaces/GoalCelebration.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace vexlo::presentation {

QList<QColor> confettiStandardColors(bool dark)
{
    if (dark)
        return {QColor(0xFF453A), QColor(0xFF9F0A), QColor(0xFFD60A), QColor(0x30D158),
                QColor(0x0A84FF), QColor(0xBF5AF2), QColor(0xFF375F)};
    return {QColor(0xFF3B30), QColor(0xFF9500), QColor(0xFFCC00), QColor(0x34C759),
            QColor(0x007AFF), QColor(0xAF52DE), QColor(0xFF2D55)};
}

QList<ConfettiPiece> makeConfettiBurst(QSizeF region, const QList<QColor>& standard, const QColor& themeColor,
                                       QRandomGenerator& random)
{
    // Cut or padded to exactly seven entries, so that the theme colour lands at index 7 and `i %
    // 8` below stays in range. Piece 15, for example, takes index 7, the theme colour; 80 pieces
    // give ten of each entry.
    QList<QColor> palette = standard.mid(0, 7);
    while (palette.size() < 7)
        palette.append(Qt::gray);
    palette.append(themeColor);
    auto uniform = [&random](double low, double high) { return low + (high - low) * random.generateDouble(); };
    // The flight distance needs the larger side to reach 200 points; a smaller region flies exactly 200.
    const double maxDistance = std::max({region.width(), region.height(), 200.0});

    QList<ConfettiPiece> pieces;
    pieces.reserve(confettiPieceCount);
    for (int i = 0; i < confettiPieceCount; ++i) {
        ConfettiPiece piece;
        piece.id = i;
        piece.color = palette.at(i % 8);
        // The draws share one generator, so adding or reordering them changes the burst a given
        // seed yields.
        piece.size = QSizeF(uniform(5, 10), uniform(10, 18));
        const double angle = uniform(0, 2 * std::numbers::pi);
        const double distance = uniform(200, maxDistance);
        const double fall = uniform(80, 200);
        piece.endX = distance * std::cos(angle);
        // Qt's y axis points down, so `fall` lowers every end point: a piece flying 300 straight
        // up with a fall of 100 ends at -200.
        piece.endY = distance * std::sin(angle) + fall;
        piece.rotation = uniform(0, 360);
        // Starts where the range of `rotation` ends, so the end angle is never below the start
        // angle.
        piece.endRotation = uniform(360, 1080);
        pieces.append(piece);
    }
    return pieces;
}

GoalCelebrationController::GoalCelebrationController(QObject* parent)
    : QObject(parent), random_(QRandomGenerator::global()->generate())
{
}

// Any change to a value of 1 or more bursts, a lower one included: 5 to 3 does, 3 to 0 does not.
void GoalCelebrationController::setTrigger(qint64 trigger)
{
    if (trigger == trigger_)
        return;
    trigger_ = trigger;
    Q_EMIT triggerChanged();
    // The first value, given at construction, makes no burst.
    if (complete_ && trigger >= 1)
        burst();
}

void GoalCelebrationController::setRegionSize(QSizeF size)
{
    if (size == region_)
        return;
    region_ = size;
    Q_EMIT regionSizeChanged();
}

void GoalCelebrationController::setThemeColor(const QColor& color)
{
    if (color == themeColor_)
        return;
    themeColor_ = color;
    Q_EMIT themeColorChanged();
}

void GoalCelebrationController::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
}

void GoalCelebrationController::burst()
{
    pieces_.setPieces(makeConfettiBurst(region_, confettiStandardColors(dark_), themeColor_, random_));
    // Captured by the flight timer below. With bursts at 0 and 10 ms, the timer firing at 16 ms
    // holds an outdated number and stays silent; the one at 26 ms starts the flight.
    const quint64 generation = ++generation_;
    Q_EMIT piecesChanged();

    QPointer<GoalCelebrationController> self(this);
    // Drawn at the origin for one frame first, then the flight; a newer burst owns the flight by then.
    QTimer::singleShot(confettiLaunchDelayMs, this, [self, generation] {
        if (self && self->generation_ == generation)
            Q_EMIT self->flightStarted();
    });
    // Each burst's clean-up runs, also when a newer burst replaced its pieces.
    QTimer::singleShot(confettiClearMs, this, [self] {
        // An earlier burst's clean-up may have emptied the model already; `piecesChanged` is then
        // not sent again.
        if (!self || self->confetti().isEmpty())
            return;
        self->pieces_.setPieces({});
        Q_EMIT self->piecesChanged();
    });
}

} // namespace vexlo::presentation
