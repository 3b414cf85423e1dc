#include "platform/screentime/ShieldOverWindow.h"

#include "platform/core/Clock.h"

#include <QEvent>

namespace vexlo::screentime {

using namespace std::chrono_literals;

namespace {

/// How often in a second the shield goes back over its window when something keeps moving it away (a window
/// manager that will not place it there must not be asked without end).
constexpr int moveBacksPerSecond = 10;

} // namespace

ShieldOverWindow::ShieldOverWindow(QWindow& shield, CoveredWindow& covered, QObject* parent)
    : QObject(parent), shield_(shield), covered_(covered), minimizeIfStaying_(this,
                                                                              [this] {
                                                                                  if (covered_.isShown())
                                                                                      covered_.minimize();
                                                                              }),
      hideIfStillShown_(this,
                        [this] {
                            // The window manager hides a dialog along with its window; one that did not is
                            // hidden here, and shown again with the window.
                            if (!covered_.isShown() && covered_.isViewable(quint32(shield_.winId())))
                                shield_.hide();
                        }),
      moveBack_(this, [this] { moveBack(); })
{
    shield_.setFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (covered_.window() != 0) {
        foreign_.reset(QWindow::fromWinId(covered_.window()));
        shield_.setTransientParent(foreign_.get());
    }
    shield_.setModality(Qt::WindowModal);
    shield_.setGeometry(covered_.geometry());
    shield_.installEventFilter(this);

    connect(&covered_, &CoveredWindow::geometryChanged, this, &ShieldOverWindow::follow);
    connect(&covered_, &CoveredWindow::shownChanged, this, &ShieldOverWindow::shownChanged);
    connect(&covered_, &CoveredWindow::focused, this, &ShieldOverWindow::takeFocus);
    connect(&covered_, &CoveredWindow::gone, this, [this] {
        minimizeIfStaying_.stop();
        Q_EMIT finished();
    });
    // Moved or resized away by the window manager (a drag of the shield itself): back over the window.
    for (const auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&shield_, changed, this, [this] {
            if (!moveBack_.isActive())
                moveBack_.start(20ms);
        });
    if (covered_.isShown())
        shield_.show();
}

ShieldOverWindow::~ShieldOverWindow()
{
    shield_.removeEventFilter(this);
    shield_.setTransientParent(nullptr);
}

void ShieldOverWindow::follow()
{
    const QRect target = covered_.geometry();
    // A window out of sight has nothing to cover (and the window manager may be animating its frame away).
    if (!covered_.isShown() || target.isEmpty() || shield_.geometry() == target)
        return;
    shield_.setGeometry(target);
}

void ShieldOverWindow::moveBack()
{
    if (!covered_.isShown() || shield_.geometry() == covered_.geometry())
        return;
    const QDateTime now = Clock::now();
    while (!movedBack_.isEmpty() && movedBack_.first().msecsTo(now) > 1000)
        movedBack_.removeFirst();
    if (movedBack_.size() >= moveBacksPerSecond) {
        moveBack_.start(200ms);
        return;
    }
    movedBack_.append(now);
    follow();
}

void ShieldOverWindow::shownChanged()
{
    if (covered_.isShown()) {
        hideIfStillShown_.stop();
        if (!shield_.isVisible()) {
            shield_.setGeometry(covered_.geometry());
            shield_.show();
        }
        follow();
        if (covered_.hasFocus())
            takeFocus();
        return;
    }
    hideIfStillShown_.start(hideGrace);
}

void ShieldOverWindow::takeFocus()
{
    if (!shield_.isVisible())
        return;
    shield_.raise();
    covered_.focus(quint32(shield_.winId()));
}

void ShieldOverWindow::closeCovered()
{
    covered_.requestClose();
    minimizeIfStaying_.start(closeGrace);
}

bool ShieldOverWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &shield_) {
        switch (event->type()) {
        case QEvent::Close:
            // The window manager's close (a key, a menu) on the shield is a close of the app it covers.
            event->ignore();
            closeCovered();
            return true;
        case QEvent::Expose:
            if (shield_.isExposed() && covered_.hasFocus())
                takeFocus();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vexlo::screentime
