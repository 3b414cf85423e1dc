// Everything that reads or writes the display's clipboard. Every test process on the test display shares one
// clipboard, so these run in their own program that holds a lock on it.
#include "platform/ui/Services.h"
#include "platform/ui/ViewServices.h"
#include "tests/support/QmlHarness.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::ui::Sharing;

TEST(Sharing, HandsOnALocalFileWhole)
{
    QTemporaryDir dir;
    // Declared before the sharing service that is given it, so it is destroyed after it.
    vexlo::ui::Pasteboard pasteboard(nullptr);
    Sharing sharingService(pasteboard, nullptr);
    auto* sharing = &sharingService;
    // The ü takes two bytes in UTF-8, so a copy read or written in another encoding would not
    // compare equal.
    const QString document = QStringLiteral("<gpx version=\"1.1\">ü</gpx>");
    QFile source(dir.filePath(QStringLiteral("Morning_Run_2025-03-02.gpx")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(document.toUtf8());
    // Closing writes out what is still buffered, so the file is complete when the service reads
    // it.
    source.close();
    const QVariant item = QUrl::fromLocalFile(source.fileName());
    // For a local file the suffix comes from its name, and the filter shows it in capitals: gpx
    // becomes "GPX (*.gpx)". A plain string counts as text.
    EXPECT_EQ(Sharing::suffixFor(item), QStringLiteral("gpx"));
    EXPECT_EQ(Sharing::nameFiltersFor(item), QStringList{QStringLiteral("GPX (*.gpx)")});
    EXPECT_EQ(Sharing::nameFiltersFor(QStringLiteral("x")), QStringList{QStringLiteral("Text (*.txt)")});
    // An address is still shared as its text, not fetched.
    EXPECT_EQ(Sharing::suffixFor(QUrl(QStringLiteral("https://vexlo.app/route.gpx"))), QStringLiteral("txt"));

    const QUrl target = QUrl::fromLocalFile(dir.filePath(QStringLiteral("copy.gpx")));
    ASSERT_TRUE(sharing->saveToFile(item, target));
    QFile copy(target.toLocalFile());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), document);
    // Closed so that the same QFile can open the target again at the end.
    copy.close();

    ASSERT_TRUE(sharing->copyToPasteboard(item));
    // What arrives on the clipboard is the content of the file, not its path or URL. The wait
    // keeps handling events, because clipboard changes may reach the program through the event
    // loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pasteboard.string() == document; }));

    // A file that is gone by then fails and leaves the earlier copy as it was.
    ASSERT_TRUE(QFile::remove(source.fileName()));
    // The target is the copy saved above. A failing save must leave it alone, which the last lines
    // check by reading the whole document back.
    EXPECT_FALSE(sharing->saveToFile(item, target));
    EXPECT_EQ(sharing->lastError(), QStringLiteral("This item cannot be saved."));
    EXPECT_FALSE(sharing->copyToPasteboard(item));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), document);
}

TEST(Sharing, CopiesToThePasteboard)
{
    vexlo::ui::Pasteboard pasteboard(nullptr);
    Sharing sharingService(pasteboard, nullptr);
    auto* sharing = &sharingService;
    ASSERT_TRUE(sharing->copyToPasteboard(QStringLiteral("ABCD")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pasteboard.string() == QStringLiteral("ABCD"); }));
    EXPECT_TRUE(pasteboard.hasStrings());
    // An address goes onto the clipboard as its text, which is why the system clipboard can be
    // compared with a string.
    ASSERT_TRUE(sharing->copyToPasteboard(QUrl(QStringLiteral("https://vexlo.app"))));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == QStringLiteral("https://vexlo.app"); }));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(sharing->copyToPasteboard(QVariant::fromValue(image)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pasteboard.image().isNull(); }));
    // An invalid QVariant holds nothing to copy, so the call must report failure.
    EXPECT_FALSE(sharing->copyToPasteboard(QVariant()));
}

TEST(ShareSheet, CopyActionCopiesAndCloses)
{
    QmlHarness harness({390, 600});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Item {
    id: root
    property alias sheet: share
    property bool done: false
    // The sheet's parent is the window's overlay, whatever it is declared in.
    ShareSheet { id: share; item: "https://vexlo.app/invite/WXYZ"; onFinished: (ok) => root.done = ok }
}
)"));
    // The sheet is a popup, so it is taken from the root's alias property and opened by name.
    QObject* sheet = harness.root()->property("sheet").value<QObject*>();
    ASSERT_NE(sheet, nullptr);
    (void)harness.viewServices().sharing.copyToPasteboard(QVariant()); // an earlier failure
    QMetaObject::invokeMethod(sheet, "open");
    harness.settle(300);
    // The failed copy just before the opening went through the same sharing service that belongs
    // to this view, so its error could still be around when the sheet appears.
    EXPECT_FALSE(harness.isShown(QStringLiteral("shareError"))) << "an old error shows on a new sheet";
    EXPECT_TRUE(harness.isShown(QStringLiteral("share_save")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("share_copy")), QStringLiteral("Copy"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("share_save")), QStringLiteral("Save to File…"));
    harness.grabPng();
    ASSERT_TRUE(harness.tap(QStringLiteral("share_copy")));
    // done starts as false and is set from the argument of the sheet's finished signal, so true
    // means that the sheet reported success.
    EXPECT_TRUE(harness.root()->property("done").toBool());
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::clipboard()->text() == QStringLiteral("https://vexlo.app/invite/WXYZ"); }));
    // Closing takes test time, so the clock is moved on until the popup is no longer visible.
    EXPECT_TRUE(harness.settleUntil([&] { return !sheet->property("visible").toBool(); }));
}

TEST(ShareSheet, LaysItselfOutAcrossTheWindowsFootWhereverItIsDeclared)
{
    QmlHarness harness({390, 600});
    // A loader of no size of its own, as a screen makes the sheet when it is first wanted.
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Item {
    property alias loader: sheetLoader
    Item {
        x: 40; y: 30
        Loader {
            id: sheetLoader
            sourceComponent: ShareSheet { item: "https://vexlo.app/join/WXYZ" }
        }
    }
}
)"));
    // Goes from the root to the Loader and from there to the item it made, which is the sheet.
    QObject* sheet = harness.root()->property("loader").value<QObject*>()->property("item").value<QObject*>();
    ASSERT_NE(sheet, nullptr);
    QMetaObject::invokeMethod(sheet, "share");
    harness.settle(300);
    const QRectF save = harness.sceneRect(QStringLiteral("share_save"));
    const QRectF copy = harness.sceneRect(QStringLiteral("share_copy"));
    // The Loader has no size and stands at (40, 30). A width above 300 and a middle at 195, half
    // of the window's 390, are possible only if the sheet takes its measure from the window.
    EXPECT_GT(save.width(), 300);
    // The two actions are stacked without overlapping, with saving above copying.
    EXPECT_LE(save.bottom(), copy.top());
    EXPECT_NEAR(save.center().x(), 195, 1);
    EXPECT_GT(save.top(), 300) << "at the window's foot, not its corner";
    // The window is 600 high, so with the check before it both actions lie within its lower half.
    EXPECT_LE(copy.bottom(), 600);

    // The keys start at the first action, ringed; Tab reaches the next, ringed; Return copies.
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // Gives the sheet time to react to the focus before the ring is looked for.
    harness.settle(40);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("share_save")));
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(40);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("share_copy")));
    // Return goes to the action that has the focus, now share_copy, and must do what a tap on it
    // does: copy the address and close the sheet.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::clipboard()->text() == QStringLiteral("https://vexlo.app/join/WXYZ"); }));
    EXPECT_TRUE(harness.settleUntil([&] { return !sheet->property("visible").toBool(); }));
}
