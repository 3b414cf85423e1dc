#pragma once
// The goal celebration: 80 confetti pieces that fly out, spin, fall and fade each time the trigger rises.
#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QRandomGenerator>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// One piece of one burst; offsets are from the burst origin, positive y down.
struct ConfettiPiece
{
    qint64 id = 0;
    QColor color;
    QSizeF size;
    double x = 0;
    double y = 0;
    double endX = 0;
    double endY = 0;
    double rotation = 0;
    double endRotation = 0;
    double opacity = 1;
};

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
    /// The pieces of the current burst as maps (id, color, width, height, endX, endY, rotation, endRotation).
    Q_PROPERTY(QVariantList pieces READ pieces NOTIFY piecesChanged)

public:
    explicit GoalCelebrationController(QObject* parent = nullptr);

    qint64 trigger() const { return m_trigger; }
    void setTrigger(qint64 trigger);
    double qmlTrigger() const { return double(m_trigger); }
    void setQmlTrigger(double trigger) { setTrigger(qint64(trigger)); }
    QSizeF regionSize() const { return m_region; }
    void setRegionSize(QSizeF size);
    QColor themeColor() const { return m_themeColor; }
    void setThemeColor(const QColor& color);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QVariantList pieces() const;
    const QList<ConfettiPiece>& confetti() const { return m_pieces; }

    void classBegin() override {}
    void componentComplete() override { m_complete = true; }
    /// For tests: a fixed seed makes bursts repeatable.
    void seedForTesting(quint32 seed) { m_random.seed(seed); }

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

    qint64 m_trigger = 0;
    QSizeF m_region;
    QColor m_themeColor{0xED, 0x77, 0x2F};
    bool m_dark = false;
    bool m_complete = false;
    QList<ConfettiPiece> m_pieces;
    QRandomGenerator m_random;
    quint64 m_generation = 0;
};

} // namespace vexlo::presentation
