// The file choosers: the desktop's portal asked over D-Bus (a portal of the test's own on a session bus of its own),
// and the window of Vexlo's own where none answers, at a desktop's size, in the app's appearance, listing the folder
// and answering mouse and keyboard.
#include "platform/ui/files/FileChooser.h"
#include "platform/core/Clock.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/files/FolderListing.h"
#include "tests/support/FileChooserSteps.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QmlHarness.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::ui;
using vexlo::test::QmlHarness;

namespace {

/// The freedesktop FileChooser portal as a desktop runs it, answering each request as the test says.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    // One request as it arrived over the bus, kept so that a test can check its arguments after
    // the answer.
    struct Call
    {
        QString method;
        QString parentWindow;
        QString title;
        QVariantMap options;
    };

    // A QDBusConnection is a handle to a shared connection; this one is kept because the answer is
    // sent after the call has returned.
    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    QList<Call> calls;
    /// The next answer: its code (0 chosen, 1 cancelled, 2 failed) and the files chosen.
    uint response = 0;
    // Both answer settings stay in force for later requests until a test changes them, and the
    // files are sent along with a cancel or a failure too.
    QStringList uris;
    /// A portal from before the handle token makes a request path of its own.
    bool ownPath = false;

public Q_SLOTS:
    // The slot's name and argument types form the D-Bus signature: two strings and a map of
    // variants in, an object path out. Changing a type here means the caller's message no longer
    // matches.
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title, const QVariantMap& options)
    {
        return answer(QStringLiteral("OpenFile"), parentWindow, title, options);
    }
    QDBusObjectPath SaveFile(const QString& parentWindow, const QString& title, const QVariantMap& options)
    {
        return answer(QStringLiteral("SaveFile"), parentWindow, title, options);
    }

private:
    // Both slots end here: the request is recorded, a request path is returned at once, and the
    // Response signal follows on that same path.
    QDBusObjectPath answer(const QString& method, const QString& parentWindow, const QString& title,
                           const QVariantMap& options)
    {
        // Recorded before the path is built, so the first request with a path of the portal's own
        // ends in old1.
        calls.append({method, parentWindow, title, options});
        // The caller's unique name becomes a path element: ":1.7" loses its colon and turns into
        // "1_7". The message can be read only while the call is being handled, so this cannot move
        // into the timer.
        QString sender = message().service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        // With a handle token the caller can work out this path before it calls. The other form
        // cannot be foreseen, so the caller has to listen on the path it gets back.
        const QString path =
            ownPath ? QStringLiteral("/org/freedesktop/portal/desktop/request/%1/old%2").arg(sender).arg(calls.size())
                    : QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                          .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The dialog answers after the call has returned, as the person takes a while.
        const uint code = response;
        // Code and files are copied now, so a test that sets up its next answer does not alter one
        // still on its way.
        const QStringList files = uris;
        // With this object as the timer's context, a pending answer is dropped if the portal is
        // destroyed first.
        QTimer::singleShot(20, this, [this, path, code, files] {
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            // The arguments must go out as an unsigned code followed by a map of variants, the
            // form a portal's Response has; a signed code would change the signature.
            signal << code << QVariantMap{{QStringLiteral("uris"), files}};
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }

    QDBusConnection bus_;
};

/// A session bus of the test's own, the file choosers on it, and (once `runPortal`) the portal.
class PortalBus : public ::testing::Test
{
protected:
    // Runs before each test, so none sees a service name left by another. The portal client starts
    // on a bus where no portal has been registered yet.
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        client = std::make_unique<QDBusConnection>(bus.connection(QStringLiteral("portal-client")));
        ASSERT_TRUE(client->isConnected());
        portal = std::make_unique<FileChooserPortal>(*client);
    }
    // Brings up the portal on a connection with a name other than the client's. A failed ASSERT in
    // here leaves this helper but not the test that called it.
    void runPortal()
    {
        QDBusConnection service = bus.connection(QStringLiteral("portal-service"));
        fake = std::make_unique<FakePortal>(service);
        // The object goes up before the service name is taken, so whoever sees the name also finds
        // the object. Only slots are exported, which keeps the private answer function off the
        // bus.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), fake.get(),
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    // Turns the callback into a plain return value by running the event loop for up to 10 seconds.
    // A timeout is reported as a test failure and yields a default answer. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    PortalAnswer ask(const FileRequest& request, const QString& parentWindow = {})
    {
        std::optional<PortalAnswer> answer;
        portal->ask(request, parentWindow, [&answer](PortalAnswer a) { answer = std::move(a); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(PortalAnswer{});
    }

    // Members are destroyed in reverse order, so the fake portal, the client and its connection go
    // before the bus they use. Keep the bus first.
    test::PrivateSessionBus bus;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<FileChooserPortal> portal;
    // Null until runPortal has been called, so a test must call that before it sets an answer or
    // reads the calls.
    std::unique_ptr<FakePortal> fake;
};

// A save request with each field the portal is expected to receive; the save test compares these
// same texts on the other side of the bus.
FileRequest gpxSave()
{
    FileRequest request;
    request.mode = FileRequest::Mode::save;
    request.title = QStringLiteral("Save");
    request.acceptLabel = QStringLiteral("Save");
    request.nameFilters = {QStringLiteral("GPX (*.gpx)")};
    request.folder = QStringLiteral("/home/walker/Documents");
    request.fileName = QStringLiteral("Outdoor_Run_2025-03-02.gpx");
    return request;
}

} // namespace

TEST(FileChooserTexts, NameFiltersBecomePortalFiltersAndPatterns)
{
    // Four filters go in and three come out, since the empty one is dropped. The label is the text
    // before the brackets, and a bare pattern serves as its own label.
    const PortalFilters filters = portalFilters(
        {QStringLiteral("GPX (*.gpx)"), QStringLiteral("Images (*.png *.PNG *.jpg)"), QStringLiteral("*.txt"), {}});
    // The 0 in each pair marks a glob pattern in the portal's filter format, as opposed to a MIME
    // type.
    const PortalFilters expected{
        {QStringLiteral("GPX"), {{0, QStringLiteral("*.gpx")}}},
        {QStringLiteral("Images"),
         {{0, QStringLiteral("*.png")}, {0, QStringLiteral("*.PNG")}, {0, QStringLiteral("*.jpg")}}},
        {QStringLiteral("*.txt"), {{0, QStringLiteral("*.txt")}}},
    };
    EXPECT_EQ(filters, expected);
    // The listing matches ignoring case, so one pattern of each spelling is enough.
    EXPECT_EQ(filterPatterns({QStringLiteral("Images (*.png *.PNG *.jpg)"), QStringLiteral("GPX (*.gpx)")}),
              (QStringList{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.gpx")}));
    // No filters give no patterns, which readFolder takes as letting each visible file through.
    EXPECT_TRUE(filterPatterns({}).isEmpty());
}

TEST(FileChooserTexts, ASaveSaysWhatIsWrongWithItsName)
{
    // An empty problem means the name will do. Spaces around a name are accepted, but a name of
    // nothing except spaces counts as empty, and the two dot names are refused because they stand
    // for folders.
    const QList<std::pair<QString, QString>> names{
        {QStringLiteral("Run.gpx"), QString()},
        {QStringLiteral(" Run "), QString()},
        {QString(), QStringLiteral("Enter a name for the file.")},
        {QStringLiteral("   "), QStringLiteral("Enter a name for the file.")},
        {QStringLiteral("runs/Run.gpx"), QStringLiteral("A name can't contain “/”.")},
        {QStringLiteral(".."), QStringLiteral("Choose another name.")},
        {QStringLiteral("."), QStringLiteral("Choose another name.")},
    };
    for (const auto& [name, problem] : names)
        EXPECT_EQ(saveNameProblem(name), problem) << name.toStdString();

    // The suffix is added only where the name has none: "Run.txt" keeps its own and does not
    // become "Run.txt.gpx". An empty default leaves the name alone.
    const QList<std::tuple<QString, QString, QString>> suffixes{
        {QStringLiteral("Run"), QStringLiteral("gpx"), QStringLiteral("Run.gpx")},
        {QStringLiteral("Run.gpx"), QStringLiteral("gpx"), QStringLiteral("Run.gpx")},
        {QStringLiteral("Run.txt"), QStringLiteral("gpx"), QStringLiteral("Run.txt")},
        {QStringLiteral("Run"), QString(), QStringLiteral("Run")},
    };
    for (const auto& [name, suffix, result] : suffixes)
        EXPECT_EQ(withDefaultSuffix(name, suffix), result) << name.toStdString();
    // The stem is the part before the suffix, 3 characters of "Run.gpx". The leading dot of
    // ".profile" starts no suffix, so all 8 characters count.
    EXPECT_EQ(FolderListing::stemLength(QStringLiteral("Run.gpx")), 3);
    EXPECT_EQ(FolderListing::stemLength(QStringLiteral("Run")), 3);
    EXPECT_EQ(FolderListing::stemLength(QStringLiteral(".profile")), 8);
}

TEST(FileChooserTexts, SizesAndDatesInTheLocalesShortForms)
{
    EXPECT_EQ(sizeText(812), QStringLiteral("812 bytes"));
    // Units are decimal: 2400 / 1000 = 2.4, where steps of 1024 would give 2.3.
    EXPECT_EQ(sizeText(2400), QStringLiteral("2.4 kB"));
    EXPECT_EQ(sizeText(3'500'000), QStringLiteral("3.5 MB"));
    // The present moment is passed in, so the result does not depend on the day the test runs. The
    // expected texts are in US English form, with the month first.
    const QDateTime now(QDate(2025, 3, 2), QTime(18, 0), QTimeZone::utc());
    // A time on the same day as now shows without its date, and the seconds are dropped; the
    // February one below falls on another day and gets both.
    EXPECT_EQ(modifiedText(QDateTime(QDate(2025, 3, 2), QTime(7, 5, 41), QTimeZone::utc()), now),
              QStringLiteral("7:05 AM"));
    EXPECT_EQ(modifiedText(QDateTime(QDate(2025, 2, 14), QTime(16, 30, 2), QTimeZone::utc()), now),
              QStringLiteral("2/14/25, 4:30 PM"));
    // An invalid date gives an empty text.
    EXPECT_EQ(modifiedText(QDateTime(), now), QString());
}

TEST(FileChooserTexts, AFolderListsItsFoldersFirstThenTheFilesItsFiltersLetThrough)
{
    QTemporaryDir dir;
    for (const char* folder : {"Routes", "archive", ".hidden"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    // The names are picked to tell orders and filters apart: numbers of one and two digits, a
    // capital in both name and suffix, a file the filter rejects, and a hidden file that would
    // match it.
    for (const char* file : {"walk10.gpx", "walk9.gpx", "Walk2.GPX", "notes.txt", ".secret.gpx"}) {
        QFile out(dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<gpx/>");
    }
    // Starts as false, so the true expected below must have been written by readFolder.
    bool readable = false;
    QStringList names;
    for (const FolderEntry& entry : readFolder(dir.path(), {QStringLiteral("*.gpx")}, &readable))
        names << entry.name + (entry.isFolder ? QStringLiteral("/") : QString());
    EXPECT_TRUE(readable);
    // Case is ignored and digits compare as numbers, so archive comes before Routes and 2, 9, 10
    // follow in that order. Plain character order would put Routes first and walk10 before walk9.
    // The filter is not applied to folders.
    EXPECT_EQ(names, (QStringList{"archive/", "Routes/", "Walk2.GPX", "walk9.gpx", "walk10.gpx"}));
    // Without patterns there are two folders and four files; the hidden folder and the hidden file
    // stay out even then.
    EXPECT_EQ(readFolder(dir.path(), {}).size(), 6);

    // The flag still holds true from the first call, so this shows that a missing folder actively
    // clears it.
    readFolder(dir.filePath(QStringLiteral("missing")), {}, &readable);
    EXPECT_FALSE(readable);
}

TEST_F(PortalBus, IsAskedOnlyWhereItRuns)
{
    // The bus is up but nobody owns the portal's name. The same client object answers differently
    // after runPortal, so availability cannot be settled once at construction.
    EXPECT_FALSE(portal->isAvailable());
    runPortal();
    EXPECT_TRUE(portal->isAvailable());
    // A connection name that was never opened gives a disconnected handle, which must count as no
    // portal.
    EXPECT_FALSE(FileChooserPortal(QDBusConnection(QStringLiteral("not connected"))).isAvailable());
}

TEST_F(PortalBus, ASaveAsksWithTheNameTheFolderAndTheFiltersAndHearsTheChosenFile)
{
    runPortal();
    // Set before asking, because the fake copies its answer while it handles the call.
    fake->uris = {QStringLiteral("file:///home/walker/Documents/Runs/Outdoor_Run_2025-03-02.gpx")};
    const PortalAnswer answer = ask(gpxSave(), QStringLiteral("x11:1a00003"));
    // An ASSERT, since the file list means something only for a chosen answer; the portal's error
    // text is printed if it fails.
    ASSERT_EQ(answer.outcome, PortalAnswer::Outcome::chosen) << answer.error.toStdString();
    EXPECT_EQ(answer.files, QList<QUrl>{QUrl::fromLocalFile(
                                QStringLiteral("/home/walker/Documents/Runs/Outdoor_Run_2025-03-02.gpx"))});

    ASSERT_EQ(fake->calls.size(), 1);
    const FakePortal::Call& call = fake->calls.first();
    EXPECT_EQ(call.method, QStringLiteral("SaveFile"));
    EXPECT_EQ(call.parentWindow, QStringLiteral("x11:1a00003"));
    EXPECT_EQ(call.title, QStringLiteral("Save"));
    EXPECT_EQ(call.options.value(QStringLiteral("current_name")).toString(),
              QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
    // The folder travels as bytes, not as a string. The path has 22 characters, and the explicit
    // length of 23 takes in the zero, which QByteArray would otherwise leave out.
    EXPECT_EQ(call.options.value(QStringLiteral("current_folder")).toByteArray(),
              QByteArray("/home/walker/Documents", 23)); // with its terminating zero
    EXPECT_EQ(call.options.value(QStringLiteral("accept_label")).toString(), QStringLiteral("Save"));
    EXPECT_TRUE(call.options.value(QStringLiteral("modal")).toBool());
    EXPECT_FALSE(call.options.value(QStringLiteral("handle_token")).toString().isEmpty());
    // A nested list inside a variant arrives still encoded as a QDBusArgument, so it has to be
    // cast before it can be compared.
    const PortalFilters filters =
        qdbus_cast<PortalFilters>(call.options.value(QStringLiteral("filters")).value<QDBusArgument>());
    EXPECT_EQ(filters, (PortalFilters{{QStringLiteral("GPX"), {{0, QStringLiteral("*.gpx")}}}}));
}

TEST_F(PortalBus, AnOpenHearsACancelAFailureAndAnOlderPortalsOwnRequestPath)
{
    runPortal();
    // The mode is left at its default, and the call recorded below shows that this means opening.
    FileRequest open;
    open.nameFilters = {QStringLiteral("Images (*.png *.jpg)")};
    open.folder = QStringLiteral("/home/walker/Pictures");

    fake->response = 1;
    EXPECT_EQ(ask(open).outcome, PortalAnswer::Outcome::cancelled);
    EXPECT_EQ(fake->calls.last().method, QStringLiteral("OpenFile"));
    // A suggested name belongs to a save, so an open must not send one.
    EXPECT_FALSE(fake->calls.last().options.contains(QStringLiteral("current_name")));

    fake->response = 2;
    EXPECT_EQ(ask(open).outcome, PortalAnswer::Outcome::failed);

    // A choice that is no local file is none.
    fake->response = 0;
    // The portal reports success here, yet with no local file among the choices the client must
    // turn that into a failure and not into a chosen answer with an empty list.
    fake->uris = {QStringLiteral("https://example.com/walk.png")};
    EXPECT_EQ(ask(open).outcome, PortalAnswer::Outcome::failed);

    // This is the fourth request, so its path ends in old4 whatever token was sent. A client
    // listening only on the path it worked out itself would wait in vain.
    fake->ownPath = true;
    fake->uris = {QStringLiteral("file:///home/walker/Pictures/walk.png")};
    const PortalAnswer answer = ask(open);
    EXPECT_EQ(answer.outcome, PortalAnswer::Outcome::chosen);
    EXPECT_EQ(answer.files, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/walker/Pictures/walk.png"))});
}

TEST_F(PortalBus, ACallThePortalRefusesIsAFailure)
{
    // The portal service runs but offers no file chooser (a desktop without its backend).
    QDBusConnection service = bus.connection(QStringLiteral("portal-service"));
    // Taking the name without registering an object is enough to look available, so the trouble
    // shows only when the call itself is made.
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(portal->isAvailable());
    // The bus replies to a call on a missing object with an error. That must reach the callback as
    // a failure with a text, as no Response signal will ever come.
    const PortalAnswer answer = ask(gpxSave());
    EXPECT_EQ(answer.outcome, PortalAnswer::Outcome::failed);
    EXPECT_FALSE(answer.error.isEmpty());
}

namespace {

// The scene each window test loads. It counts accepts, rejects and clicks that reach the app, so a
// test can tell one signal from two, and it names the chooser so that the harness can find it.
const QByteArray chooserHost = R"(
import QtQuick
import Vexlo.UI
Item {
    id: host
    property alias chooser: chooser
    property int accepted: 0
    property int rejected: 0
    property int taps: 0
    MouseArea {
        anchors.fill: parent
        onClicked: host.taps++
    }
    FileChooser {
        id: chooser
        objectName: "chooser"
        service: FileChoosers
        parentWindow: host.Window.window
        onAccepted: host.accepted++
        onRejected: host.rejected++
    }
}
)";

/// A home folder of the test's own with the standard folders and a few files.
struct Home
{
    // Points HOME at the temporary folder, so declare this before the harness and before anything
    // that looks the home folder up. The old value is already saved by then, as members are
    // initialised before this body runs.
    Home()
    {
        qputenv("HOME", dir.path().toUtf8());
        // Missing parents are created as well, so "Documents/Routes" makes both folders.
        for (const char* folder : {"Documents/Routes", "Pictures", "Downloads"})
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        // 2400 bytes show as "2.4 kB" in the listing, which the save test expects.
        write("Documents/Morning_Walk_2025-03-01.gpx", QByteArray(2400, 'x'));
        write("Documents/notes.txt", "notes");
    }
    // HOME is put back before the temporary folder is deleted, because members are destroyed after
    // this body.
    ~Home() { qputenv("HOME", previous); }
    // The folder must already exist: a file that cannot be opened is skipped without a report, and
    // the test would then fail later on its listing.
    void write(const char* relative, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(QString::fromLatin1(relative)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QString path(const char* relative) const { return dir.filePath(QString::fromLatin1(relative)); }

    QByteArray previous = qgetenv("HOME");
    QTemporaryDir dir;
};

/// Reads what the chooser's window shows in its rows.
QStringList shownNames(QQuickWindow* window)
{
    QStringList names;
    // Rows are numbered from 0 and the first missing number ends the list. Each result joins name
    // and size, and a folder has no size, so it reads "Routes|".
    for (int row = 0;; ++row) {
        QQuickItem* entry = test::itemIn(window, QStringLiteral("fileChooserEntry%1").arg(row));
        if (!entry)
            return names;
        names << entry->property("name").toString() + QLatin1Char('|') + entry->property("size").toString();
    }
}

// Takes a new picture of the window on each call, so a colour read after a change of scheme is the
// current one.
QColor colourAt(QQuickWindow* window, QPoint point)
{
    return window->grabWindow().pixelColor(point);
}

} // namespace

TEST(FileChooserWindow, WithoutAPortalASaveOpensAWindowOfItsOwnAtADesktopsSizeInTheAppsAppearance)
{
    const Home home;
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(chooserHost));
    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    QObject* chooser = harness.find(QStringLiteral("chooser"));
    ASSERT_TRUE(chooser);
    chooser->setProperty("fileMode", FileChooser::SaveFile);
    chooser->setProperty("nameFilters", QStringList{QStringLiteral("GPX (*.gpx)")});
    chooser->setProperty("defaultSuffix", QStringLiteral("gpx"));
    chooser->setProperty("currentFolder", QUrl::fromLocalFile(home.path("Documents")));
    // This file does not exist. Its last part becomes the text in the name field, checked further
    // down.
    chooser->setProperty("selectedFile", QUrl::fromLocalFile(home.path("Documents/Outdoor_Run_2025-03-02.gpx")));
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    EXPECT_TRUE(chooser->property("visible").toBool());

    QQuickWindow* window = test::chooserWindow(chooser);
    ASSERT_TRUE(window);
    // Its own window beside the phone-sized one, with room for the names, sizes and dates side by side.
    EXPECT_NE(window, harness.window());
    EXPECT_EQ(window->transientParent(), harness.window());
    EXPECT_GE(window->width(), 700);
    EXPECT_GE(window->height(), 480);
    EXPECT_EQ(window->title(), QStringLiteral("Save"));
    test::showFolder(window, home.path("Documents"));
    // The filter hides notes.txt but not the Routes folder.
    EXPECT_EQ(shownNames(window), (QStringList{"Routes|", "Morning_Walk_2025-03-01.gpx|2.4 kB"}));
    QQuickItem* name = test::itemIn(window, QStringLiteral("fileChooserName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
    EXPECT_GE(name->width(), 400) << "room for a whole name";
    // The entries' columns do not run into each other.
    QQuickItem* entry = test::itemIn(window, QStringLiteral("fileChooserEntry1"));
    ASSERT_TRUE(entry);
    // The columns may have different parents, so their edges are compared in the window's
    // coordinates and not by their own x.
    const auto right = [](QQuickItem* item) { return item->mapToScene({item->width(), 0}).x(); };
    const auto left = [](QQuickItem* item) { return item->mapToScene({0, 0}).x(); };
    QQuickItem* size = entry->findChild<QQuickItem*>(QStringLiteral("entrySize"));
    QQuickItem* date = entry->findChild<QQuickItem*>(QStringLiteral("entryDate"));
    QQuickItem* entryName = entry->findChild<QQuickItem*>(QStringLiteral("entryName"));
    ASSERT_TRUE(size && date && entryName);
    EXPECT_LE(right(entryName), left(size));
    EXPECT_LE(right(size), left(date));
    // An item narrower than its implicit width would have its text cut short.
    EXPECT_GE(date->width(), date->property("implicitWidth").toReal()) << "the date shows whole";

    // Light, then dark: the window follows the app's appearance.
    const QPoint background(window->width() - 40, window->height() / 2);
    EXPECT_GT(colourAt(window, background).lightness(), 200);
    // The pictures are saved for a person to look at; nothing compares them.
    window->grabWindow().save(QmlHarness::screenshotDirectory() + QStringLiteral("/FileChooserWindow_save-light.png"));
    harness.setScheme(test::Scheme::Dark);
    // Leaves time for the new colours to be drawn before the next grab.
    QTest::qWait(100);
    EXPECT_LT(colourAt(window, background).lightness(), 60);
    window->grabWindow().save(QmlHarness::screenshotDirectory() + QStringLiteral("/FileChooserWindow_save-dark.png"));
    harness.setScheme(test::Scheme::Light);

    // Modal: the app's window takes no click while the chooser is up.
    const QPoint app(harness.window()->width() / 2, harness.window()->height() / 2);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, app);
    EXPECT_EQ(harness.root()->property("taps").toInt(), 0);
    EXPECT_TRUE(chooser->property("visible").toBool());

    // The name saves there, with the chooser's suffix added.
    test::saveAs(window, QStringLiteral("Evening"));
    // The chooser is no longer visible as soon as the save is made, while its window may take
    // longer to go; that is waited for below.
    EXPECT_FALSE(chooser->property("visible").toBool());
    EXPECT_EQ(chooser->property("selectedFile").toUrl(), QUrl::fromLocalFile(home.path("Documents/Evening.gpx")));
    // No file named Evening.gpx existed, so nobody was asked about replacing one.
    EXPECT_FALSE(chooser->property("confirmedOverwrite").toBool());
    EXPECT_EQ(harness.root()->property("accepted").toInt(), 1);
    // The window must be gone before the next click, or its modality could still swallow it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->property("window").value<QObject*>() == nullptr; }));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, app);
    // The same click at the same point now counts, which proves that the earlier 0 came from the
    // modal window and not from missing the target.
    EXPECT_EQ(harness.root()->property("taps").toInt(), 1);
}

TEST(FileChooserWindow, ASaveOverAFileAsksFirstAndABadNameSaysWhy)
{
    const Home home;
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(chooserHost));
    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    QObject* chooser = harness.find(QStringLiteral("chooser"));
    chooser->setProperty("fileMode", FileChooser::SaveFile);
    // No filters and no default suffix are set, so names such as notes.txt are taken as typed.
    chooser->setProperty("currentFolder", QUrl::fromLocalFile(home.path("Documents")));
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    QQuickWindow* window = test::chooserWindow(chooser);
    ASSERT_TRUE(window);
    test::showFolder(window, home.path("Documents"));

    test::saveAs(window, QStringLiteral("a/b"));
    EXPECT_TRUE(chooser->property("visible").toBool());
    EXPECT_EQ(test::itemIn(window, QStringLiteral("fileChooserProblem"))->property("text").toString(),
              QStringLiteral("A name can't contain “/”."));

    // A folder's name goes into the folder.
    test::saveAs(window, QStringLiteral("Routes"));
    EXPECT_TRUE(chooser->property("visible").toBool());
    QObject* listing = test::listingOf(window);
    // The listing moves to the new folder in its own time, so its property is waited for and not
    // read once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return listing->property("folder").toUrl() == QUrl::fromLocalFile(home.path("Documents/Routes")); }));
    // Back to Documents, because notes.txt exists there and not in Routes, and only an existing
    // file brings up the question.
    test::showFolder(window, home.path("Documents"));

    test::saveAs(window, QStringLiteral("notes.txt"));
    QQuickItem* question = test::itemIn(window, QStringLiteral("fileChooserReplaceQuestion"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(QmlHarness::isShown(test::itemIn(window, QStringLiteral("fileChooserReplace"))));
    // Meanwhile the keys stay with the question: what is under it takes none.
    EXPECT_FALSE(test::itemIn(window, QStringLiteral("fileChooserName"))->isEnabled());
    EXPECT_FALSE(test::itemIn(window, QStringLiteral("fileChooserEntries"))->isEnabled());
    EXPECT_TRUE(test::itemIn(window, QStringLiteral("fileChooserReplaceButton"))->isEnabled());
    EXPECT_EQ(question->property("text").toString(),
              QStringLiteral("“notes.txt” already exists in ~/Documents. Replace it?"));
    // Declining closes the question alone; the chooser stays open for another name.
    test::clickIn(window, QStringLiteral("fileChooserKeep"));
    EXPECT_FALSE(QmlHarness::isShown(test::itemIn(window, QStringLiteral("fileChooserReplace"))));
    EXPECT_TRUE(chooser->property("visible").toBool());

    // The earlier refusal is not remembered as an answer: the same name has to bring the question
    // up again.
    test::saveAs(window, QStringLiteral("notes.txt"));
    test::clickIn(window, QStringLiteral("fileChooserReplaceButton"));
    EXPECT_FALSE(chooser->property("visible").toBool());
    EXPECT_EQ(chooser->property("selectedFile").toUrl(), QUrl::fromLocalFile(home.path("Documents/notes.txt")));
    // Tells the app that the replacement was agreed to here, in contrast to the false after a save
    // under a new name.
    EXPECT_TRUE(chooser->property("confirmedOverwrite").toBool());
}

TEST(FileChooserWindow, AnOpenTakesTheKeyboardAndTheMouse)
{
    const Home home;
    // Each file holds three bytes, hence the "3 bytes" in the rows expected below. They are
    // written before the chooser opens, so the first listing has them.
    home.write("Pictures/walk.png", "png");
    home.write("Pictures/track.jpg", "jpg");
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(chooserHost));
    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    QObject* chooser = harness.find(QStringLiteral("chooser"));
    chooser->setProperty("nameFilters", QStringList{QStringLiteral("Images (*.png *.jpg)")});
    chooser->setProperty("currentFolder", QUrl::fromLocalFile(home.path("Pictures")));
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    QQuickWindow* window = test::chooserWindow(chooser);
    ASSERT_TRUE(window);
    // Held by pointer so that it can be let go before the chooser opens again and then taken for
    // the new window.
    auto focus = std::make_unique<test::DisplayFocus>(window);
    ASSERT_TRUE(focus->hold());
    test::showFolder(window, home.path("Pictures"));
    EXPECT_EQ(window->title(), QStringLiteral("Open"));
    EXPECT_EQ(test::itemIn(window, QStringLiteral("fileChooserAccept"))->property("text").toString(),
              QStringLiteral("Open"));
    EXPECT_EQ(shownNames(window), (QStringList{"track.jpg|3 bytes", "walk.png|3 bytes"}));

    // The list has the keys: Down picks the next entry, Backspace goes up, Return opens a folder.
    QQuickItem* entries = test::itemIn(window, QStringLiteral("fileChooserEntries"));
    ASSERT_TRUE(entries);
    // The keys sent below go to whichever item has the focus, so the list must have it first; the
    // ring confirms that it does.
    entries->forceActiveFocus();
    QTest::qWait(50);
    EXPECT_TRUE(QmlHarness::isShown(test::itemIn(window, QStringLiteral("fileChooserEntriesRing"))));
    EXPECT_EQ(entries->property("currentIndex").toInt(), 0);
    QTest::keyClick(window, Qt::Key_Backspace);
    QObject* listing = test::listingOf(window);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return listing->property("folder").toUrl() == QUrl::fromLocalFile(home.dir.path()); }));
    test::showFolder(window, home.dir.path());
    // The row is looked up by name, so the test does not depend on how the home folder is sorted.
    // It stays at -1 if the call does not go through, and the check stops the test before that is
    // used as an index.
    int row = -1;
    QMetaObject::invokeMethod(listing, "rowOf", Q_RETURN_ARG(int, row), Q_ARG(QString, QStringLiteral("Pictures")));
    ASSERT_GE(row, 0);
    entries->setProperty("currentIndex", row);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return listing->property("folder").toUrl() == QUrl::fromLocalFile(home.path("Pictures")); }));
    test::showFolder(window, home.path("Pictures"));
    // From row 0, track.jpg, Down moves to row 1, walk.png, and Return on a file accepts it where
    // on a folder it went inside.
    entries->setProperty("currentIndex", 0);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(chooser->property("visible").toBool());
    EXPECT_EQ(chooser->property("selectedFile").toUrl(), QUrl::fromLocalFile(home.path("Pictures/walk.png")));

    // Escape gives up; so does closing the window.
    focus.reset();
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    // The window is fetched anew after each opening, because the chooser lets go of its window
    // when it closes and the old pointer must not be used.
    window = test::chooserWindow(chooser);
    ASSERT_TRUE(window);
    focus = std::make_unique<test::DisplayFocus>(window);
    ASSERT_TRUE(focus->hold());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser->property("visible").toBool(); }));
    // Exactly one rejection for Escape, and one more for closing the window below, so neither
    // route may signal twice.
    EXPECT_EQ(harness.root()->property("rejected").toInt(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    window = test::chooserWindow(chooser);
    ASSERT_TRUE(window);
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser->property("visible").toBool(); }));
    EXPECT_EQ(harness.root()->property("rejected").toInt(), 2);
}

// Runs a whole QML chooser against the fake portal, so it builds its own bus in place of the
// fixture. The bus is declared first and therefore outlives the portal and the harness.
TEST(FileChooserWindow, WhereThePortalRunsItAsksThePortalAndOpensNoWindow)
{
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection service = bus.connection(QStringLiteral("portal-service"));
    FakePortal fake(service);
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    // The chosen name has no suffix on purpose, to see the chooser add its default to a portal's
    // answer.
    fake.uris = {QStringLiteral("file:///home/walker/Documents/Evening")};

    QmlHarness harness;
    // The connection has to be swapped before the chooser opens, as that is when it decides
    // between portal and window.
    harness.viewServices().fileChoosers.setBus(bus.connection(QStringLiteral("portal-client")));
    ASSERT_TRUE(harness.loadSource(chooserHost));
    QObject* chooser = harness.find(QStringLiteral("chooser"));
    chooser->setProperty("fileMode", FileChooser::SaveFile);
    chooser->setProperty("defaultSuffix", QStringLiteral("gpx"));
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    // The fake answers 20 ms after the call returns, so the chooser stays visible until the event
    // loop has delivered the signal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser->property("visible").toBool(); }, 10000));
    EXPECT_EQ(harness.root()->property("accepted").toInt(), 1);
    EXPECT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(chooser->property("window").value<QObject*>(), nullptr);
    // The portal asked about the name it was given; the suffix added after is the sheet's to ask about.
    EXPECT_EQ(chooser->property("selectedFile").toUrl(),
              QUrl::fromLocalFile(QStringLiteral("/home/walker/Documents/Evening.gpx")));
    // The portal never saw the name Evening.gpx, so it cannot have asked about replacing that
    // file.
    EXPECT_FALSE(chooser->property("confirmedOverwrite").toBool());

    // A portal whose dialog fails: Vexlo's own window instead.
    fake.response = 2;
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "open"));
    QQuickWindow* window = test::chooserWindow(chooser);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "reject"));
    EXPECT_EQ(harness.root()->property("rejected").toInt(), 1);
    // Puts the ordinary session bus back while the private one, which ends with this test, is
    // still there.
    harness.viewServices().fileChoosers.setBus(QDBusConnection::sessionBus());
}

#include "FileChooserTest.moc"
