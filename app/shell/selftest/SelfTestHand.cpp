#include "app/shell/selftest/SelfTestHand.h"

#include "platform/core/QmlWarningLog.h"
#include "platform/ui/presentation/PresentationStack.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace vexlo {

namespace {

bool isShown(const QQuickItem* item)
{
    if (!item || !item->window())
        return false;
    for (const QQuickItem* up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() <= 0)
            return false;
    }
    return true;
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (name.endsWith(QLatin1Char('*')) ? item->objectName().startsWith(name.chopped(1)) : item->objectName() == name)
        found.append(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collect(child, name, found);
}

/// Any object of that name under `object`, items and the other QObject children alike.
QObject* findObject(QObject* object, const QString& name)
{
    if (object->objectName() == name)
        return object;
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (QObject* found = findObject(child, name))
                return found;
        }
    }
    const QObjectList children = object->children();
    for (QObject* child : children) {
        if (qobject_cast<QQuickItem*>(child))
            continue; // visited above, when it is a visual child
        if (QObject* found = findObject(child, name))
            return found;
    }
    return nullptr;
}

/// Every object named `name` under `object`, in the order `findObject` meets them.
void collectObjects(QObject* object, const QString& name, QList<QObject*>& found)
{
    if (object->objectName() == name)
        found.append(object);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            collectObjects(child, name, found);
    }
    // An item with no visual parent is reached only here: a closed popup's item, say, whose objects live on.
    const QObjectList children = object->children();
    for (QObject* child : children) {
        const auto* childItem = qobject_cast<QQuickItem*>(child);
        if (!childItem || !childItem->parentItem())
            collectObjects(child, name, found);
    }
}

/// The popup whose item holds `item`: Qt makes a popup's item a child object of its popup.
QObject* popupHolding(const QQuickItem* item)
{
    for (const QQuickItem* up = item; up; up = up->parentItem()) {
        if (up->parent() && up->parent()->inherits("QQuickPopup"))
            return up->parent();
    }
    return nullptr;
}

/// True when some item under `item` (itself left out) is visible with a size: the content is more than a frame.
bool holdsSomething(const QQuickItem* item)
{
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem* child) {
        return child->isVisible() && ((child->width() > 0 && child->height() > 0) || holdsSomething(child));
    });
}

} // namespace

SelfTestHand::SelfTestHand(QQuickWindow& window, QmlWarningLog& warnings)
    : window_(window), warnings_(warnings), stack_(ui::PresentationStack::forWindow(&window))
{
}

void SelfTestHand::beginRoad(const QString& name)
{
    road_ = name;
    failed_ = false;
    depthAtStart_ = depth();
    if (depthAtStart_ > 0)
        stuck_ = !fail(QStringLiteral("a presentation was up before the road began"));
    const QStringList before = warnings_.takeUnreported();
    for (const QString& warning : before)
        problems_.append(QStringLiteral("before %1: %2").arg(road_, warning));
}

void SelfTestHand::endRoad()
{
    // Back to where the road began, one presentation at a time, as Escape does it.
    for (int attempt = 0; attempt < 6 && depth() > depthAtStart_; ++attempt) {
        const int before = depth();
        QTest::keyClick(&window_, Qt::Key_Escape);
        (void)waitFor([&] { return depth() < before; }, 1500);
    }
    // A toast's capsule takes the touches under it until it has gone, as it does for a person.
    (void)waitFor([&] { return !frontmost(QStringLiteral("toast|persistentToast")); }, 6000);
    stuck_ = depth() > depthAtStart_;
    if (stuck_)
        problems_.append(QStringLiteral("%1: %2 presentation(s) stayed up after Escape, on top %3")
                             .arg(road_)
                             .arg(depth() - depthAtStart_)
                             .arg(describeTop()));
    const QStringList warnings = warnings_.takeUnreported();
    for (const QString& warning : warnings)
        problems_.append(QStringLiteral("%1: %2").arg(road_, warning));
    road_.clear();
}

QString SelfTestHand::describeTop() const
{
    const QList<QObject*> presentations = stack_ ? stack_->presentations() : QList<QObject*>();
    if (presentations.isEmpty())
        return QStringLiteral("nothing");
    QObject* top = presentations.last();
    auto* content = top->property("contentItem").value<QQuickItem*>();
    const QString name = top->objectName().isEmpty() && content ? content->objectName() : top->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(top->metaObject()->className()), name);
}

bool SelfTestHand::fail(const QString& problem)
{
    // What the window showed when the step failed, where the developer asks for it.
    if (const QString pictures = qEnvironmentVariable("VEXLO_SELF_TEST_PICTURES"); !failed_ && !pictures.isEmpty()) {
        QString name = road_;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
        window_.grabWindow().save(QDir(pictures).filePath(name + QStringLiteral(".png")));
    }
    if (!failed_)
        problems_.append(QStringLiteral("%1: %2 (presentations up: %3, on top %4)")
                             .arg(road_, problem)
                             .arg(depth())
                             .arg(describeTop()));
    failed_ = true;
    return false;
}

bool SelfTestHand::check(bool holds, const QString& problem)
{
    if (failed_)
        return false;
    return holds || fail(problem);
}

bool SelfTestHand::waitFor(const std::function<bool()>& done, int timeoutMs) const
{
    return QTest::qWaitFor(done, timeoutMs);
}

void SelfTestHand::pause(int ms)
{
    // At least one turn of the event loop, so that what a tap or key set off has run.
    QCoreApplication::processEvents();
    if (ms > 0)
        QTest::qWait(ms);
}

int SelfTestHand::depth() const
{
    return stack_ ? stack_->depth() : 0;
}

QObject* SelfTestHand::object(const QString& name) const
{
    return findObject(window_.contentItem(), name);
}

QList<QObject*> SelfTestHand::objects(const QString& name) const
{
    QList<QObject*> found;
    collectObjects(window_.contentItem(), name, found);
    return found;
}

QQuickItem* SelfTestHand::frontmost(const QString& name) const
{
    // "a|b": the first of the names that is on show; "prefix*": any name that starts so.
    for (const QString& alternative : name.split(QLatin1Char('|'))) {
        QList<QQuickItem*> found;
        collect(window_.contentItem(), alternative, found);
        for (QQuickItem* item : found) {
            if (isShown(item) && item->isEnabled() && (!stack_ || stack_->isFrontmost(item)))
                return item;
        }
    }
    return nullptr;
}

void SelfTestHand::placeByItsPositioners(QQuickItem* item)
{
    // A row or layout places a child it has just shown only at the next frame's polish, which a person's finger
    // waits for: before it the child still stands where it stood hidden, over its neighbour.
    QList<QQuickItem*> placers;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickBasePositioner") || up->inherits("QQuickLayout"))
            placers.prepend(up);
    }
    for (QQuickItem* placer : placers)
        placer->ensurePolished();
}

void SelfTestHand::reveal(QQuickItem* item) const
{
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        // Into the middle of the view, as far as it scrolls: clear of the bars that float over its ends.
        const QRectF inside = item->mapRectToItem(up, QRectF(0, 0, item->width(), item->height()));
        const qreal margin = std::min<qreal>(120, up->height() / 4);
        if (inside.top() >= margin && inside.bottom() <= up->height() - margin)
            continue;
        const qreal contentY = up->property("contentY").toReal();
        const qreal originY = up->property("originY").toReal();
        const qreal end = originY + std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
        const qreal wanted = contentY + inside.center().y() - up->height() / 2;
        up->setProperty("contentY", std::clamp(wanted, originY, end));
    }
}

bool SelfTestHand::tap(const QString& name)
{
    if (failed_)
        return false;
    QQuickItem* item = nullptr;
    if (!waitFor([&] { return (item = frontmost(name)) != nullptr; }))
        return fail(QStringLiteral("no %1 on show to tap").arg(name));
    // Scrolled to, and in the window once what brings it in has brought it.
    const QRectF window(0, 0, window_.width(), window_.height());
    QPointF centre;
    if (!waitFor([&] {
            item = frontmost(name);
            if (!item)
                return false;
            reveal(item);
            placeByItsPositioners(item);
            centre = sceneRect(item).center();
            return window.contains(centre);
        }))
        return fail(QStringLiteral("%1 lies outside the window").arg(name));
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    pause(0);
    return true;
}

bool SelfTestHand::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (failed_)
        return false;
    QTest::keyClick(&window_, key, modifiers);
    pause(0);
    return true;
}

bool SelfTestHand::type(const QString& text)
{
    if (failed_)
        return false;
    for (const QChar character : text)
        QTest::keyClick(&window_, character.toLatin1());
    pause(0);
    return true;
}

QString SelfTestHand::presentationProblem(const QQuickItem* item) const
{
    const QRectF rect = sceneRect(item);
    if (rect.width() <= 0 || rect.height() <= 0)
        return QStringLiteral("has no size");
    if (!rect.intersects(QRectF(0, 0, window_.width(), window_.height())))
        return QStringLiteral("is outside the window");
    if (stack_ && stack_->layerOf(item) < 0)
        return QStringLiteral("is in no presentation");
    QObject* popup = popupHolding(item);
    auto* content = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content)
        return QStringLiteral("is in a presentation with no content");
    if (content->width() <= 0 || content->height() <= 0)
        return QStringLiteral("is in a presentation whose content has no size");
    if (!holdsSomething(content))
        return QStringLiteral("is in a presentation whose content shows nothing");
    return {};
}

bool SelfTestHand::presented(const QString& name)
{
    if (failed_)
        return false;
    QQuickItem* item = nullptr;
    QString problem = QStringLiteral("did not appear");
    const bool shown = waitFor([&] {
        item = frontmost(name);
        problem = item ? presentationProblem(item) : QStringLiteral("did not appear");
        return problem.isEmpty();
    });
    return shown || fail(QStringLiteral("%1 %2").arg(name, problem));
}

bool SelfTestHand::shows(const QString& name)
{
    if (failed_)
        return false;
    return waitFor([&] { return frontmost(name) != nullptr; }) || fail(QStringLiteral("%1 did not appear").arg(name));
}

bool SelfTestHand::gone(const QString& name, int timeoutMs)
{
    if (failed_)
        return false;
    return waitFor(
               [&] {
                   QList<QQuickItem*> found;
                   for (const QString& alternative : name.split(QLatin1Char('|')))
                       collect(window_.contentItem(), alternative, found);
                   return std::none_of(found.begin(), found.end(), isShown);
               },
               timeoutMs) ||
           fail(QStringLiteral("%1 stayed on show").arg(name));
}

} // namespace vexlo
