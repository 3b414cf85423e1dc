#pragma once
// A file chooser driven as the person drives it, in the window of Vexlo's own that it opens where no portal runs
// (as in the tests: their session bus is none).
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace vexlo::test {

/// The chooser's own window once it is up and has read its folder; null (with a failure) when it does not come.
inline QQuickWindow* chooserWindow(QObject* chooser)
{
    QQuickWindow* window = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            window = chooser->property("window").value<QQuickWindow*>();
            return window && window->isExposed();
        },
        10000);
    if (!shown) {
        ADD_FAILURE() << "the file chooser's window did not come up";
        return nullptr;
    }
    return window;
}

/// The first item named `objectName` in `window`, through the items' children.
inline QQuickItem* itemIn(QQuickWindow* window, const QString& objectName)
{
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == objectName)
            return item;
        pending << item->childItems();
    }
    return nullptr;
}

/// The listing of the chooser's window.
inline QObject* listingOf(QQuickWindow* window)
{
    return window->findChild<QObject*>(QStringLiteral("fileChooserListing"));
}

/// The window shows `folder` (as a place or a path part would take it there) once its entries are read.
inline void showFolder(QQuickWindow* window, const QString& folder)
{
    QObject* listing = listingOf(window);
    ASSERT_TRUE(listing);
    listing->setProperty("folder", QUrl::fromLocalFile(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listing->property("loading").toBool(); }, 10000));
    QTest::qWait(50);
}

/// A click on the named item of the window, a double click with `twice`.
inline void clickIn(QQuickWindow* window, const QString& objectName, bool twice = false)
{
    QQuickItem* item = itemIn(window, objectName);
    ASSERT_TRUE(item) << objectName.toStdString();
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (twice)
        QTest::mouseDClick(window, Qt::LeftButton, {}, centre);
    else
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    QTest::qWait(50);
}

/// The person types `name` over the save's name and presses the window's Save button.
inline void saveAs(QQuickWindow* window, const QString& name)
{
    QQuickItem* field = itemIn(window, QStringLiteral("fileChooserName"));
    ASSERT_TRUE(field);
    field->setProperty("text", name);
    clickIn(window, QStringLiteral("fileChooserAccept"));
}

} // namespace vexlo::test
