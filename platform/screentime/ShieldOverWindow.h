#pragma once
// A shield window kept over the window it covers, as the platform keeps its shield over a blocked app.
#include "platform/core/Timer.h"
#include "platform/screentime/CoveredWindow.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <memory>

namespace vexlo::screentime {

/// Keeps `shield` on the covered window's frame (title bar and borders too) as it moves, resizes and maximises, a
/// modal dialog of it (so the window manager hands the shield the keyboard whenever it would give it to the window),
/// shown while the window is, and takes the keyboard back whenever the window gets it anyway. Closing the shield
/// (its primary button, or the window manager's close) asks the covered window to close, and minimises it if it
/// stays; nothing here uncovers it. `finished` comes once the covered window is gone.
class ShieldOverWindow : public QObject
{
    Q_OBJECT
public:
    /// How long a window asked to close may stay before it is minimised.
    static constexpr std::chrono::milliseconds closeGrace{1000};
    /// How long the shield waits for the window manager to hide it along with a window that went out of sight.
    static constexpr std::chrono::milliseconds hideGrace{150};

    ShieldOverWindow(QWindow& shield, CoveredWindow& covered, QObject* parent = nullptr);
    ~ShieldOverWindow() override;

    /// Asks the covered window to close, and minimises it if it is still shown after `closeGrace`.
    void closeCovered();

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Onto the covered window's frame, wherever that went.
    void follow();
    /// Back over the window after the shield itself was moved (at most a few times a second).
    void moveBack();
    void shownChanged();
    void takeFocus();

    QWindow& shield_;
    CoveredWindow& covered_;
    /// The covered window as Qt knows a window of another program: the shield's transient parent.
    std::unique_ptr<QWindow> foreign_;
    Timer minimizeIfStaying_;
    Timer hideIfStillShown_;
    Timer moveBack_;
    QList<QDateTime> movedBack_;
};

} // namespace vexlo::screentime
