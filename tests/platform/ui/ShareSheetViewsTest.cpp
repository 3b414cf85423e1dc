// The share sheet handing on a file, in the harness: the file chooser opens at once where the person last saved and
// on the file's own name; then the sheet says where the file went (or why it did not), asks before replacing a
// file the chooser did not ask about, and ends the share once, however it ends. Its panel is opaque, and "Show in
// Folder" says when no file manager showed the folder.
#include "platform/ui/Services.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/files/FileSaving.h"
#include "tests/support/FileChooserSteps.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TestPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
namespace test = vexlo::test;
using namespace vexlo::ui;

namespace {

const QByteArray host = R"(
import QtQuick
import Vexlo.UI
Item {
    id: root
    property alias sheet: share
    property var outcomes: []
    ShareSheet {
        id: share
        objectName: "share"
        onFinished: done => root.outcomes = root.outcomes.concat([done])
    }
}
)";

class RecordingFileManager : public FileManager
{
public:
    void showItem(const QString& path, std::function<void(bool)> done) override
    {
        shown.append(path);
        done(answer);
    }
    QStringList shown;
    /// Whether a file manager showed the folder.
    bool answer = true;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShareSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8());
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("Documents")));
        exported_ = exports_.filePath(QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
        QFile file(exported_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<gpx version=\"1.1\"/>");
        file.close();
        harness_.viewServices().sharing.setFileManager(files_);
        ASSERT_TRUE(harness_.loadSource(host));
        sheet_ = harness_.root()->property("sheet").value<QObject*>();
        ASSERT_TRUE(sheet_);
        sheet_->setProperty("item", QUrl::fromLocalFile(exported_));
        dialog_ = harness_.find(QStringLiteral("shareSaveDialog"));
        ASSERT_TRUE(dialog_);
        // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
        ASSERT_TRUE(turn_.takeTurn());
    }
    void TearDown() override
    {
        harness_.viewServices().sharing.setFileManager(nullptr);
        qputenv("HOME", previousHome_);
    }

    /// Shares the file: the chooser should be up, and the sheet not.
    void share()
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(sheet_, "share"));
        harness_.settle(200);
        ASSERT_TRUE(dialog_->property("visible").toBool());
        EXPECT_FALSE(sheet_->property("visible").toBool());
    }
    /// The person goes to the folder of `file` in the chooser's window, types its name and saves.
    void choose(const QString& file)
    {
        const QFileInfo info(file);
        QQuickWindow* window = test::chooserWindow(dialog_);
        ASSERT_TRUE(window);
        test::showFolder(window, info.absolutePath());
        QQuickItem* name = test::itemIn(window, QStringLiteral("fileChooserName"));
        ASSERT_TRUE(name);
        EXPECT_TRUE(name->isVisible());
        test::saveAs(window, info.fileName());
        harness_.settle(200);
    }
    QList<bool> outcomes() const
    {
        QList<bool> list;
        for (const QVariant& value : harness_.root()->property("outcomes").toList())
            list.append(value.toBool());
        return list;
    }
    QString documents(const char* name) const { return home_.filePath(QStringLiteral("Documents/") + name); }

    QTemporaryDir home_;
    QTemporaryDir exports_;
    QByteArray previousHome_;
    QString exported_;
    std::shared_ptr<RecordingFileManager> files_ = std::make_shared<RecordingFileManager>();
    QmlHarness harness_{{393, 852}};
    vexlo::test::DisplayFocus turn_{harness_.window()};
    QObject* sheet_ = nullptr;
    QObject* dialog_ = nullptr;
};

} // namespace

TEST_F(ShareSheetTest, AFileIsSavedWhereThePersonChoosesAndTheSheetSaysWhere)
{
    share();
    EXPECT_EQ(dialog_->property("currentFolder").toUrl(), QUrl::fromLocalFile(home_.filePath("Documents")));
    EXPECT_EQ(dialog_->property("selectedFile").toUrl().fileName(), QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
    EXPECT_EQ(dialog_->property("nameFilters").toStringList(), QStringList{QStringLiteral("GPX (*.gpx)")});
    harness_.grabPng(QStringLiteral("ShareSheet_SaveDialog"));

    choose(documents("Outdoor_Run_2025-03-02.gpx"));
    // Qt 6.4 answers an accepted chooser with a file URL.
    EXPECT_EQ(dialog_->property("selectedFile").toUrl(), QUrl::fromLocalFile(documents("Outdoor_Run_2025-03-02.gpx")));
    EXPECT_TRUE(sheet_->property("visible").toBool());
    EXPECT_EQ(contents(documents("Outdoor_Run_2025-03-02.gpx")), contents(exported_));
    EXPECT_EQ(harness_.text(QStringLiteral("shareOutcomeText")),
              QStringLiteral("Saved to ~/Documents/Outdoor_Run_2025-03-02.gpx"));
    // The panel hides what is under it, in light and in dark.
    QObject* background = harness_.find(QStringLiteral("shareSheetBackground"));
    ASSERT_TRUE(background);
    for (const auto scheme : {test::Scheme::Light, test::Scheme::Dark}) {
        harness_.setScheme(scheme);
        EXPECT_EQ(background->property("fillColor").value<QColor>().alpha(), 255);
    }
    harness_.setScheme(test::Scheme::Light);
    EXPECT_EQ(harness_.accessibleName(QStringLiteral("share_showInFolder")), QStringLiteral("Show in Folder"));
    EXPECT_FALSE(harness_.isShown(QStringLiteral("share_copy")));
    ASSERT_TRUE(harness_.grabPngLightAndDark(QStringLiteral("ShareSheet_Saved"), 200));
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_showInFolder")));
    EXPECT_EQ(files_->shown, QStringList{documents("Outdoor_Run_2025-03-02.gpx")});
    EXPECT_FALSE(harness_.isShown(QStringLiteral("shareFolderError")));
    // Without a file manager the sheet says so, until one shows it.
    files_->answer = false;
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_showInFolder")));
    EXPECT_TRUE(harness_.isShown(QStringLiteral("shareFolderError")));
    EXPECT_EQ(harness_.text(QStringLiteral("shareFolderError")),
              QStringLiteral("No file manager could show ~/Documents."));
    ASSERT_TRUE(harness_.grabPngLightAndDark(QStringLiteral("ShareSheet_NoFileManager"), 200));
    files_->answer = true;
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_showInFolder")));
    EXPECT_FALSE(harness_.isShown(QStringLiteral("shareFolderError")));
    EXPECT_TRUE(outcomes().isEmpty()) << "the share lasts until the sheet closes";
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_done")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet_->property("visible").toBool(); }));
    EXPECT_EQ(outcomes(), QList<bool>{true});
}

TEST_F(ShareSheetTest, CancellingTheDialogEndsTheShareAndWritesNothing)
{
    share();
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog_, "reject"));
    harness_.settle(200);
    EXPECT_FALSE(sheet_->property("visible").toBool());
    EXPECT_EQ(outcomes(), QList<bool>{false});
    EXPECT_TRUE(QDir(home_.filePath("Documents")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(ShareSheetTest, AnExistingFileIsReplacedOnlyWhenThePersonSaysSo)
{
    QFile existing(documents("Outdoor_Run_2025-03-02.gpx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older route");
    existing.close();

    // The chooser asks first; kept, the person picks another name.
    share();
    choose(existing.fileName());
    QQuickWindow* window = test::chooserWindow(dialog_);
    ASSERT_TRUE(window);
    EXPECT_TRUE(QmlHarness::isShown(test::itemIn(window, QStringLiteral("fileChooserReplace"))));
    test::clickIn(window, QStringLiteral("fileChooserKeep"));
    test::saveAs(window, QStringLiteral("Outdoor_Run_2025-03-02 (2).gpx"));
    harness_.settle(200);
    EXPECT_EQ(contents(documents("Outdoor_Run_2025-03-02 (2).gpx")), contents(exported_));
    EXPECT_EQ(contents(existing.fileName()), "an older route");
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_done")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes() == QList<bool>{true}; }));

    // Replaced when the person says so in the chooser.
    share();
    choose(existing.fileName());
    window = test::chooserWindow(dialog_);
    ASSERT_TRUE(window);
    test::clickIn(window, QStringLiteral("fileChooserReplaceButton"));
    harness_.settle(200);
    EXPECT_EQ(harness_.text(QStringLiteral("shareOutcomeText")),
              QStringLiteral("Saved to ~/Documents/Outdoor_Run_2025-03-02.gpx"));
    EXPECT_EQ(contents(existing.fileName()), contents(exported_));
    QMetaObject::invokeMethod(sheet_, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes() == (QList<bool>{true, true}); }));

    // A chooser that did not ask (a portal's, whose name got its suffix after): the sheet asks; choosing another
    // place goes back to the chooser.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older route");
    existing.close();
    share();
    ASSERT_TRUE(test::chooserWindow(dialog_));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog_, "choose", Q_ARG(QUrl, QUrl::fromLocalFile(existing.fileName())),
                                          Q_ARG(bool, false)));
    harness_.settle(200);
    EXPECT_EQ(harness_.text(QStringLiteral("shareOutcomeText")),
              QStringLiteral("“Outdoor_Run_2025-03-02.gpx” already exists in ~/Documents."));
    EXPECT_TRUE(harness_.isShown(QStringLiteral("share_replace")));
    EXPECT_EQ(contents(existing.fileName()), "an older route");
    ASSERT_TRUE(harness_.grabPngLightAndDark(QStringLiteral("ShareSheet_Exists"), 200));
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_chooseAgain")));
    harness_.settle(200);
    EXPECT_TRUE(dialog_->property("visible").toBool());
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog_, "choose", Q_ARG(QUrl, QUrl::fromLocalFile(existing.fileName())),
                                          Q_ARG(bool, false)));
    harness_.settle(200);
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_replace")));
    EXPECT_EQ(contents(existing.fileName()), contents(exported_));
    QMetaObject::invokeMethod(sheet_, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes() == (QList<bool>{true, true, true}); }));
}

TEST_F(ShareSheetTest, AFolderItCannotWriteSaysSoAndLeavesNothing)
{
    share();
    choose(QStringLiteral("/proc/Outdoor_Run_2025-03-02.gpx"));
    EXPECT_TRUE(sheet_->property("visible").toBool());
    EXPECT_TRUE(harness_.text(QStringLiteral("shareOutcomeText"))
                    .startsWith(QStringLiteral("Couldn't save “Outdoor_Run_2025-03-02.gpx” in /proc: ")))
        << harness_.text(QStringLiteral("shareOutcomeText")).toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/Outdoor_Run_2025-03-02.gpx")));
    EXPECT_EQ(harness_.accessibleName(QStringLiteral("share_done")), QStringLiteral("Cancel"));
    ASSERT_TRUE(harness_.grabPngLightAndDark(QStringLiteral("ShareSheet_Failed"), 200));

    // Another place works; the share ends once, saved.
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_chooseAgain")));
    harness_.settle(200);
    choose(documents("Outdoor_Run_2025-03-02.gpx"));
    EXPECT_TRUE(QFile::exists(documents("Outdoor_Run_2025-03-02.gpx")));
    ASSERT_TRUE(harness_.tap(QStringLiteral("share_done")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes() == QList<bool>{true}; }));
}

TEST_F(ShareSheetTest, TheKeyboardWalksTheSheetsActions)
{
    test::DisplayFocus focus(harness_.window());
    ASSERT_TRUE(focus.hold());
    share();
    choose(documents("Outdoor_Run_2025-03-02.gpx"));
    ASSERT_TRUE(focus.hold()); // the keys come back from the chooser's window
    // The keys start at the first action, with its ring; Tab goes on to the next; Return presses it.
    QQuickItem* showInFolder = harness_.item(QStringLiteral("share_showInFolder"));
    ASSERT_TRUE(showInFolder);
    EXPECT_TRUE(showInFolder->hasActiveFocus());
    EXPECT_TRUE(harness_.showsFocusRing(QStringLiteral("share_showInFolder")));
    QTest::keyClick(harness_.window(), Qt::Key_Return);
    harness_.settle(50);
    EXPECT_EQ(files_->shown, QStringList{documents("Outdoor_Run_2025-03-02.gpx")});
    QTest::keyClick(harness_.window(), Qt::Key_Tab);
    harness_.settle(50);
    EXPECT_TRUE(harness_.item(QStringLiteral("share_done"))->hasActiveFocus());
    EXPECT_TRUE(harness_.showsFocusRing(QStringLiteral("share_done")));
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes() == QList<bool>{true}; }));
}
