// Saving a shared item where the person chose: the copy that is whole or absent, replacing only when told to,
// folders it cannot write, the folder the save dialog opens in, and showing the saved file.
#include "platform/ui/files/FileSaving.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/ui/Services.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace vexlo;
using namespace vexlo::ui;
using Outcome = SaveResult::Outcome;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Every entry of `folder`, hidden ones too: a temporary file left behind shows here.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

/// $HOME pointed at a folder of the test's own for as long as this lives.
class HomeScope
{
public:
    explicit HomeScope(const QString& home) : previous_(qgetenv("HOME")) { qputenv("HOME", home.toUtf8()); }
    ~HomeScope() { qputenv("HOME", previous_); }

private:
    QByteArray previous_;
};

class RecordingFileManager : public FileManager
{
public:
    void showItem(const QString& path, std::function<void(bool)> done) override
    {
        shown.append(path);
        done(true);
    }
    QStringList shown;
};

/// The freedesktop FileManager1 service as a file manager offers it, recording what it was asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

/// An xdg-open of the test's own that ends with `status`.
QString opener(const QTemporaryDir& dir, int status)
{
    const QString path = dir.filePath(QStringLiteral("xdg-open-%1").arg(status));
    QFile script(path);
    if (script.open(QIODevice::WriteOnly)) {
        script.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(status).toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

/// Whether `manager` showed `path`, once it has said so.
std::optional<bool> shows(FileManager& manager, const QString& path)
{
    std::optional<bool> shown;
    manager.showItem(path, [&shown](bool answer) { shown = answer; });
    (void)QTest::qWaitFor([&] { return shown.has_value(); }, 10000);
    return shown;
}

} // namespace

TEST(FileSaving, WritesWholeFilesAndReplacesOnlyWhenTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Morning_Run_2025-03-02.gpx"));

    const SaveResult first = writeFileAtomically(path, "<gpx>first</gpx>", false);
    EXPECT_EQ(first.outcome, Outcome::saved) << first.reason.toStdString();
    EXPECT_EQ(contents(path), "<gpx>first</gpx>");
    EXPECT_EQ(QFile::permissions(path) & 0x0777,
              QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Morning_Run_2025-03-02.gpx")});

    // Without leave to replace, the file there stays as it is.
    EXPECT_EQ(writeFileAtomically(path, "<gpx>second</gpx>", false).outcome, Outcome::exists);
    EXPECT_EQ(contents(path), "<gpx>first</gpx>");

    const SaveResult replaced = writeFileAtomically(path, "<gpx>second</gpx>", true);
    EXPECT_EQ(replaced.outcome, Outcome::saved) << replaced.reason.toStdString();
    EXPECT_EQ(contents(path), "<gpx>second</gpx>");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Morning_Run_2025-03-02.gpx")});
}

TEST(FileSaving, AFolderItCannotWriteFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    // A file where the folder should be, and the kernel's own folder: no one can make files in them, root neither.
    write(dir.filePath(QStringLiteral("notAFolder")), "x");
    QStringList targets{dir.filePath(QStringLiteral("notAFolder/Run.gpx")), QStringLiteral("/proc/Run.gpx")};
    // A folder without write permission, where that holds (it does not for root).
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadUser | QFileDevice::ExeUser));
    if (geteuid() != 0)
        targets.append(locked + QStringLiteral("/Run.gpx"));

    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        for (const bool replace : {false, true}) {
            const SaveResult result = writeFileAtomically(target, "<gpx/>", replace);
            EXPECT_EQ(result.outcome, Outcome::failed);
            EXPECT_FALSE(result.reason.isEmpty());
            EXPECT_FALSE(QFile::exists(target));
        }
    }
    QFile::setPermissions(locked, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(entries(locked), QStringList());
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("locked"), QStringLiteral("notAFolder")}));
}

TEST(Sharing, SavesAFileItemAsItsCopyAndSaysWhere)
{
    QTemporaryDir home;
    HomeScope scope(home.path());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents/Routes")));
    QTemporaryDir exports;
    const QString exported = exports.filePath(QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
    write(exported, "<gpx version=\"1.1\">ü</gpx>");
    const QVariant item = QUrl::fromLocalFile(exported);
    vexlo::ui::Pasteboard pasteboard(nullptr);
    DefaultsSuite* folders = DefaultsSuite::named(QStringLiteral("test.sharing-saves"));
    ASSERT_NE(folders, nullptr);
    Sharing sharingService(pasteboard, folders);
    auto* sharing = &sharingService;
    // A program that keeps no folders saves all the same, and opens in the standard folder each time.
    Sharing forgetful(pasteboard, nullptr);

    // The dialog opens in the documents folder, on the file's own name.
    EXPECT_TRUE(Sharing::isFile(item));
    EXPECT_FALSE(Sharing::isFile(QStringLiteral("text")));
    EXPECT_EQ(sharing->saveFolderFor(item), QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents"))));
    EXPECT_EQ(sharing->suggestedFile(item, QStringLiteral("ignored")),
              QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents/Outdoor_Run_2025-03-02.gpx"))));

    const QUrl target = QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents/Routes/Park loop.gpx")));
    ASSERT_EQ(sharing->save(item, target, false), Sharing::Saved) << sharing->lastError().toStdString();
    EXPECT_EQ(contents(target.toLocalFile()), contents(exported));
    EXPECT_TRUE(QFile::exists(exported)) << "the export stays until its share is over";
    EXPECT_EQ(Sharing::savedText(target), QStringLiteral("Saved to ~/Documents/Routes/Park loop.gpx"));
    // The next save opens where this one went, in the suite it was handed.
    EXPECT_EQ(sharing->saveFolderFor(item), QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents/Routes"))));
    EXPECT_EQ(folders->stringValue(QStringLiteral("shareSheetDocumentsFolder")),
              home.filePath(QStringLiteral("Documents/Routes")));
    const QUrl forgotten = QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents/Routes/Forgotten.gpx")));
    ASSERT_EQ(forgetful.save(item, forgotten, false), Sharing::Saved);
    EXPECT_EQ(forgetful.saveFolderFor(item), QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents"))));

    // A second save to the same file asks first; replacing is the person's choice.
    write(exported, "<gpx>newer</gpx>");
    EXPECT_EQ(sharing->save(item, target, false), Sharing::Exists);
    EXPECT_EQ(Sharing::existsText(target), QStringLiteral("“Park loop.gpx” already exists in ~/Documents/Routes."));
    EXPECT_NE(contents(target.toLocalFile()), "<gpx>newer</gpx>");
    ASSERT_EQ(sharing->save(item, target, true), Sharing::Saved);
    EXPECT_EQ(contents(target.toLocalFile()), "<gpx>newer</gpx>");

    // Qt 6.4's own save dialog answers with a bare absolute path; a relative one names no place.
    const QString bare = home.filePath(QStringLiteral("Documents/Routes/Bare.gpx"));
    ASSERT_EQ(sharing->save(item, QUrl(bare), false), Sharing::Saved);
    EXPECT_EQ(contents(bare), "<gpx>newer</gpx>");
    EXPECT_EQ(Sharing::savedText(QUrl(bare)), QStringLiteral("Saved to ~/Documents/Routes/Bare.gpx"));
    EXPECT_EQ(sharing->save(item, QUrl(QStringLiteral("Documents/Relative.gpx")), false), Sharing::Failed);
    EXPECT_EQ(sharing->lastError(), QStringLiteral("Choose a file on this computer."));

    // A folder it cannot write: a clear text, no file, and the remembered folder stays.
    const QUrl blocked = QUrl::fromLocalFile(QStringLiteral("/proc/Park loop.gpx"));
    EXPECT_EQ(sharing->save(item, blocked, false), Sharing::Failed);
    EXPECT_TRUE(sharing->lastError().startsWith(QStringLiteral("Couldn't save “Park loop.gpx” in /proc: ")))
        << sharing->lastError().toStdString();
    EXPECT_FALSE(QFile::exists(blocked.toLocalFile()));
    EXPECT_EQ(sharing->saveFolderFor(item), QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents/Routes"))));

    // The remembered folder gone: the documents folder again; without that, home.
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Documents/Routes"))).removeRecursively());
    EXPECT_EQ(sharing->saveFolderFor(item), QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents"))));
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Documents"))).removeRecursively());
    EXPECT_EQ(sharing->saveFolderFor(item), QUrl::fromLocalFile(home.path()));
}

TEST(Sharing, PicturesHaveAFolderOfTheirOwnAndShowInFolderNamesTheFile)
{
    QTemporaryDir home;
    HomeScope scope(home.path());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QVariant picture = QVariant::fromValue(image);
    vexlo::ui::Pasteboard pasteboard(nullptr);
    Sharing sharingService(pasteboard, DefaultsSuite::named(QStringLiteral("test.sharing-pictures")));
    auto* sharing = &sharingService;
    EXPECT_EQ(sharing->saveFolderFor(picture), QUrl::fromLocalFile(home.filePath(QStringLiteral("Pictures"))));
    EXPECT_EQ(sharing->suggestedFile(picture, QStringLiteral("Steps")),
              QUrl::fromLocalFile(home.filePath(QStringLiteral("Pictures/Steps.png"))));
    EXPECT_EQ(sharing->suggestedFile(QStringLiteral("note"), QStringLiteral("Steps")),
              QUrl::fromLocalFile(home.filePath(QStringLiteral("Documents/Steps.txt"))));

    auto manager = std::make_shared<RecordingFileManager>();
    sharing->setFileManager(manager);
    const QString saved = home.filePath(QStringLiteral("Pictures/Steps.png"));
    sharing->showInFolder(QUrl::fromLocalFile(saved));
    sharing->showInFolder(QUrl(QStringLiteral("https://example.com/Steps.png"))); // not a file: nothing
    sharing->setFileManager(nullptr);
    EXPECT_EQ(manager->shown, QStringList{saved});
    EXPECT_EQ(displayPath(home.path()), QStringLiteral("~"));
    EXPECT_EQ(displayPath(QStringLiteral("/srv/shared/../routes")), QStringLiteral("/srv/routes"));
}

TEST(FileSaving, ShowInFolderAsksTheFileManagerThenTheFoldersHandlerAndSaysWhenNeitherShowedIt)
{
    vexlo::test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("Run.gpx"));
    const QDBusConnection client = bus.connection(QStringLiteral("file-manager-client"));

    // No file manager on the bus: the folder goes to the handler for folders, whose answer counts.
    EXPECT_EQ(shows(*makeDesktopFileManager(client, opener(dir, 0)), saved), true);
    EXPECT_EQ(shows(*makeDesktopFileManager(client, opener(dir, 3)), saved), false) << "no handler for folders";
    EXPECT_EQ(shows(*makeDesktopFileManager(client, dir.filePath(QStringLiteral("missing"))), saved), false);
    EXPECT_EQ(shows(*makeDesktopFileManager(QDBusConnection(QStringLiteral("none")), opener(dir, 4)), saved), false);

    // A file manager on the bus selects the file itself.
    QDBusConnection service = bus.connection(QStringLiteral("file-manager-service"));
    FakeFileManager files;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &files,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    EXPECT_EQ(shows(*makeDesktopFileManager(client, opener(dir, 3)), saved), true);
    EXPECT_EQ(files.shown, QStringList{QUrl::fromLocalFile(saved).toString()});

    // The share sheet says so when nothing showed it, in a sentence of its own.
    vexlo::ui::Pasteboard pasteboard(nullptr);
    Sharing sharing(pasteboard, nullptr);
    sharing.setFileManager(makeDesktopFileManager(QDBusConnection(QStringLiteral("none")), opener(dir, 3)));
    QSignalSpy said(&sharing, &Sharing::folderErrorChanged);
    sharing.showInFolder(QUrl::fromLocalFile(saved));
    ASSERT_TRUE(said.wait(10000));
    EXPECT_EQ(sharing.folderError(),
              QStringLiteral("No file manager could show ") + displayPath(dir.path()) + QStringLiteral("."));
}

#include "FileSavingTest.moc"
