#include "tests/support/FocusWalk.h"

#include "tests/support/QmlHarness.h"

#include <QQuickWindow>
#include <QTest>

namespace vexlo::test {

namespace {

/// Inside `outer` along one axis: wholly, or covering all of it when longer.
bool within(qreal start, qreal end, qreal outerStart, qreal outerEnd)
{
    constexpr qreal slack = 0.5;
    if (end - start > outerEnd - outerStart)
        return start <= outerStart + slack && end >= outerEnd - slack;
    return start >= outerStart - slack && end <= outerEnd + slack;
}

bool inside(const QRectF& rect, const QRectF& outer)
{
    return within(rect.left(), rect.right(), outer.left(), outer.right()) &&
           within(rect.top(), rect.bottom(), outer.top(), outer.bottom());
}

} // namespace

bool isInView(const QQuickItem* item)
{
    if (item == nullptr || item->window() == nullptr)
        return false;
    const QRectF rect = QmlHarness::sceneRect(item);
    const QQuickWindow* window = item->window();
    if (!inside(rect, QRectF(0, 0, window->width(), window->height())))
        return false;
    for (const QQuickItem* it = item->parentItem(); it != nullptr; it = it->parentItem()) {
        if (!it->inherits("QQuickFlickable"))
            continue;
        if (!inside(rect, QmlHarness::sceneRect(it)))
            return false;
    }
    return true;
}

QList<FocusStop> walkFocus(QmlHarness& harness, const FocusWalkOptions& options)
{
    QList<FocusStop> stops;
    QQuickWindow* window = harness.window();
    for (int i = 0; i < options.maxSteps; ++i) {
        const QQuickItem* before = window->activeFocusItem();
        QQuickItem* focused = nullptr;
        // Another program on the shared display may take the activation for a moment and the key with it: wait
        // for the window to be active again (the test's DisplayFocus takes it back) and press again, a few times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // On a loaded machine the activation comes back, and a page's late data settles, in real time.
            if (attempt > 0)
                QTest::qWait(200);
            QTest::keyClick(window, options.backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            options.backwards ? Qt::ShiftModifier : Qt::NoModifier);
            harness.settle(options.settleMs);
            const auto active = [window] { return window->isActive(); };
            if (!window->isActive() && !harness.settleUntil(active) && !QTest::qWaitFor(active, 5000))
                break;
            focused = window->activeFocusItem();
            if (focused != nullptr && focused != before)
                break;
        }
        if (focused == nullptr || focused == before)
            break;
        if (!stops.isEmpty() && stops.first().item == focused)
            break;
        FocusStop stop{focused, focused->objectName(), QmlHarness::showsFocusRing(focused), isInView(focused)};
        stops << stop;
        if (options.stopWhen && options.stopWhen(stop))
            break;
    }
    return stops;
}

QStringList stopNames(const QList<FocusStop>& stops)
{
    QStringList names;
    for (const auto& stop : stops)
        names << (stop.name.isEmpty() ? QStringLiteral("<%1>").arg(QString::fromLatin1(
                                            stop.item ? stop.item->metaObject()->className() : "gone"))
                                      : stop.name);
    return names;
}

bool reachedInOrder(const QList<FocusStop>& stops, const QStringList& expected)
{
    qsizetype at = 0;
    for (const auto& stop : stops) {
        if (at < expected.size() && stop.name == expected.at(at))
            ++at;
    }
    return at == expected.size();
}

} // namespace vexlo::test
