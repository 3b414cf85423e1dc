#pragma once
// The goal celebration: 80 confetti pieces that fly out, spin, fall and fade each time the trigger rises.
#include "app/presentation/surfaces/ConfettiModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QRandomGenerator>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

inline constexpr int confettiPieceCount = 80;
inline constexpr int confettiFlightMs = 2500;
inline constexpr int confettiLaunchDelayMs = 16;
inline constexpr int confettiClearMs = 3000;

/// The seven standard colours in order (red, orange, yellow, green, blue, purple, pink) for light or dark.
QList<QColor> confettiStandardColors(bool dark);
/// A burst over a region of `region`: palette[i mod 8], the eighth colour the theme's. A region whose larger
/// side is below 200 points flies every piece 200 points out.
QList<ConfettiPiece> makeConfettiBurst(QSizeF region, const QList<QColor>& standardColors, const QColor& themeColor,
                                       QRandomGenerator& random);

/// Drives the effect: reacts to changes of `trigger` to 1 or more (never to its first value), replaces the
/// pieces, starts the flight 16 ms later and clears the pieces 3 s after each burst.
class GoalCelebrationController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double trigger READ qmlTrigger WRITE setQmlTrigger NOTIFY triggerChanged)
    /// The region the pieces fly in (the effect's size).
    Q_PROPERTY(QSizeF regionSize READ regionSize WRITE setRegionSize NOTIFY regionSizeChanged)
    /// The main colour of the user's colour theme, the eighth colour of the palette.
    Q_PROPERTY(QColor themeColor READ themeColor WRITE setThemeColor NOTIFY themeColorChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    /// The pieces of the current burst; `piecesChanged` fires when a burst replaces them or they are cleared.
    Q_PROPERTY(vexlo::presentation::ConfettiModel* pieces READ pieceModel CONSTANT)

public:
    explicit GoalCelebrationController(QObject* parent = nullptr);

    qint64 trigger() const { return trigger_; }
    void setTrigger(qint64 trigger);
    double qmlTrigger() const { return double(trigger_); }
    void setQmlTrigger(double trigger) { setTrigger(qint64(trigger)); }
    QSizeF regionSize() const { return region_; }
    void setRegionSize(QSizeF size);
    QColor themeColor() const { return themeColor_; }
    void setThemeColor(const QColor& color);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    ConfettiModel* pieceModel() { return &pieces_; }
    const QList<ConfettiPiece>& confetti() const { return pieces_.pieces(); }

    void classBegin() override {}
    void componentComplete() override { complete_ = true; }
    /// For tests: a fixed seed makes bursts repeatable.
    void seedForTesting(quint32 seed) { random_.seed(seed); }

Q_SIGNALS:
    void triggerChanged();
    void regionSizeChanged();
    void themeColorChanged();
    void darkChanged();
    void piecesChanged();
    /// The flight of the current pieces starts now (the view runs its 2.5 s ease-out).
    void flightStarted();

private:
    void burst();

    qint64 trigger_ = 0;
    QSizeF region_;
    QColor themeColor_{0xED, 0x77, 0x2F};
    bool dark_ = false;
    bool complete_ = false;
    ConfettiModel pieces_{this};
    QRandomGenerator random_;
    quint64 generation_ = 0;
};

} // namespace vexlo::presentation
