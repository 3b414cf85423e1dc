// The photo library's question as the root view shows it, and the picker's file dialog, in the harness.
#include "platform/photos/DesktopPhotoLibrary.h"
#include "platform/photos/PhotoAccessQuestion.h"
#include "platform/photos/PhotoPicker.h"
#include "tests/support/FileChooserSteps.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TestPrinting.h"
#include "tests/support/WheelEvents.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The plugin class takes its name from the QML module, with the dot turned into an underscore.
// Naming it here links the plugin into a static build; without that, "import Vexlo.Photos" in the
// sources below would find no module.
Q_IMPORT_QML_PLUGIN(Vexlo_PhotosPlugin)

using namespace vexlo;
using namespace vexlo::photos;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// The sheet gets no question handed to it here. It finds the one the fixture installed for the
// PhotoAccessSingleton, so this source has to be loaded while that installation stands.
const QByteArray rootWithSheet = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Photos
Rectangle {
    color: Colors.appBackground
    StyledText { x: 20; y: 80; text: "Steps"; textStyle: Typography.LargeTitle }
    PhotoAccessSheet {}
}
)";

// Gives each test a library over an empty temporary directory and a question of its own, installed
// where the QML sheet looks for it. A request made through ask() then travels from the library to
// the question and the sheet, and the tapped button sends the answer back the same way.
class PhotoAccessSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        DesktopPhotoLibrary::Options options;
        options.picturesDirectory = directory.filePath(QStringLiteral("Pictures"));
        options.authorizationPath = directory.filePath(QStringLiteral("platform/photos-authorization"));
        options.question = &question;
        library = std::make_unique<DesktopPhotoLibrary>(options);
    }
    void TearDown() override
    {
        library.reset(); // before the question it asks in
        // Puts back whatever was installed before this test. The question is a member of the
        // fixture and dies with it, so leaving it installed would leave the singleton with a
        // dangling pointer.
        ui::QmlInstance<AccessQuestion, PhotoAccessSingleton>::install(previousQuestion);
    }

    /// Asks, and returns where the answer lands.
    std::shared_ptr<std::optional<PhotoAuthorization>> ask()
    {
        // The callback shares ownership of the slot, so it can still write there after ask() has
        // returned. The optional stays empty until the library has answered.
        auto answer = std::make_shared<std::optional<PhotoAuthorization>>();
        library->requestAddOnlyAuthorization([answer](PhotoAuthorization status) { *answer = status; });
        return answer;
    }

    QTemporaryDir directory;
    // The order of the members matters: the question has to exist before the next line installs
    // its address, and that happens while the fixture is constructed, before SetUp() hands the
    // same question to the library.
    AccessQuestion question{DesktopPhotoLibrary::allowText(), DesktopPhotoLibrary::denyText()};
    AccessQuestion* previousQuestion = ui::QmlInstance<AccessQuestion, PhotoAccessSingleton>::install(&question);
    std::unique_ptr<DesktopPhotoLibrary> library;
};

} // namespace

TEST_F(PhotoAccessSheetTest, AsksAndStoresWhatThePersonChose)
{
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        for (const bool allow : {true, false}) {
            // The round before stored authorized or denied, and with a known answer the library
            // would not ask again. Each of the four rounds therefore starts from notDetermined.
            library->setAuthorizationStatus(PhotoAuthorization::notDetermined);
            QmlHarness harness({393, 852}, scheme);
            ASSERT_TRUE(harness.loadSource(rootWithSheet));
            EXPECT_FALSE(harness.isShown(QStringLiteral("photoAccessSheet")));

            const auto answer = ask();
            // Two waits, because two things have to happen: the question is raised on the C++ side
            // first, and the sheet bound to it becomes visible in the scene after that.
            ASSERT_TRUE(QTest::qWaitFor([&] { return question.isShown(); }, 2000));
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("photoAccessSheet")); }, 2000));
            EXPECT_EQ(harness.text(QStringLiteral("photoAccessTitle")),
                      QStringLiteral("\u201CVexlo\u201D Would Like to Add to your Photos"));
            EXPECT_EQ(harness.accessibleName(QStringLiteral("photoAccessDeny")), QStringLiteral("Don't Allow"));
            EXPECT_EQ(harness.accessibleName(QStringLiteral("photoAccessAllow")), QStringLiteral("Allow"));
            EXPECT_EQ(harness.accessibleRole(QStringLiteral("photoAccessCard")), QAccessible::AlertMessage);
            // The title fits the card: the buttons sit below it.
            EXPECT_LT(harness.sceneRect(QStringLiteral("photoAccessTitle")).bottom(),
                      harness.sceneRect(QStringLiteral("photoAccessAllow")).top());
            // Up to this point the deny round shows the same alert, so one picture for each colour
            // scheme is enough.
            if (allow)
                harness.grabPng(QStringLiteral("PhotoAccessSheet"));
            // Showing the alert must not count as an answer; the slot fills only after a button is
            // tapped.
            EXPECT_FALSE(answer->has_value());

            ASSERT_TRUE(harness.tap(allow ? QStringLiteral("photoAccessAllow") : QStringLiteral("photoAccessDeny")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 2000));
            const PhotoAuthorization expected = allow ? PhotoAuthorization::authorized : PhotoAuthorization::denied;
            EXPECT_EQ(*answer, expected);
            EXPECT_EQ(library->authorizationStatus(), expected);
            harness.settle(200); // the alert fades out
            EXPECT_FALSE(harness.isShown(QStringLiteral("photoAccessSheet")));
        }
    }
}

TEST_F(PhotoAccessSheetTest, AKnownAnswerShowsNoSheet)
{
    // A refusal is an answer too. The request below has to come back with denied by itself, as
    // nobody taps anything in this test.
    library->setAuthorizationStatus(PhotoAuthorization::denied);
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(rootWithSheet));
    const auto answer = ask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 2000));
    EXPECT_EQ(*answer, PhotoAuthorization::denied);
    // A sheet opened by mistake would need a moment to appear, so the scene settles before its
    // absence is checked.
    harness.settle();
    EXPECT_FALSE(harness.isShown(QStringLiteral("photoAccessSheet")));
}

TEST(PhotoPickerDialog, HandsTheChosenFileToThePicker)
{
    QTemporaryDir directory;
    // The sides differ so that a swapped width and height would show in the size check at the end,
    // and PNG keeps the fill colour exactly, which lets the pixel be compared without a tolerance.
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QString path = directory.filePath(QStringLiteral("IMG_0001.PNG"));
    ASSERT_TRUE(image.save(path, "PNG"));

    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.Photos
Item {
    id: root
    readonly property PhotoPicker picker: PhotoPicker {}
    PhotoPickerDialog {
        objectName: "photoPickerDialog"
        picker: root.picker
    }
}
)"));
    // The picker belongs to the QML root and the dialog only refers to it. The test keeps hold of
    // the same object to see whether the chosen file arrives there.
    auto* picker = harness.root()->property("picker").value<PhotoPicker*>();
    QQuickItem* pickerDialog = harness.item(QStringLiteral("photoPickerDialog"));
    ASSERT_TRUE(picker && pickerDialog);
    auto* dialog = pickerDialog->property("dialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), PhotoPicker::nameFilters());
    EXPECT_EQ(dialog->property("fileMode").toInt(), 0) << "one file at a time";
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), PhotoPicker::picturesFolder());

    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    vexlo::test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    ASSERT_TRUE(QMetaObject::invokeMethod(pickerDialog, "open"));
    harness.settle(300);
    EXPECT_TRUE(dialog->property("visible").toBool());
    // The person goes to the folder in the chooser's window, picks the file and opens it.
    QQuickWindow* chooser = test::chooserWindow(dialog);
    ASSERT_TRUE(chooser);
    // The chooser is a window of its own, and the transient parent is what ties it to the app's
    // window.
    EXPECT_EQ(chooser->transientParent(), harness.window());
    test::showFolder(chooser, directory.path());
    // The directory holds just the one picture, so entry 0 must be IMG_0001.PNG. This also shows
    // that the name filters let an upper-case extension through.
    test::clickIn(chooser, QStringLiteral("fileChooserEntry0"));
    chooser->grabWindow().save(QmlHarness::screenshotDirectory() +
                               QStringLiteral("/PhotoPickerDialog_chosen-light.png"));
    test::clickIn(chooser, QStringLiteral("fileChooserAccept"));
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(path));
    // The dialog has closed by now, but the picture may still be loading, so the photo is waited
    // for and not read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasPhoto(); }, 5000));
    EXPECT_EQ(picker->photo().size(), QSize(30, 10));
    EXPECT_EQ(picker->photo().pixel(3, 3), qRgb(255, 0, 255));
}

TEST(PhotoPickerDialog, ItsListScrollsWithTheWheelAndATouchpadWhenASheetOpenedIt)
{
    QTemporaryDir directory;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    // Writes IMG_0000.png to IMG_0039.png; the number is padded with zeros to four digits, so 7
    // becomes IMG_0007.png. Forty entries are meant to be more than the list can show at once,
    // which is checked further down.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(
            image.save(directory.filePath(QStringLiteral("IMG_%1.png").arg(i, 4, 10, QLatin1Char('0'))), "PNG"));

    // As the share sheets open it: from inside a modal sheet.
    QmlHarness harness;
    // A modal popup keeps input from what lies beneath it in its window. The dialog is declared
    // inside the popup, and the chooser it opens must still receive scroll events.
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import QtQuick.Controls
import Vexlo.Photos
Item {
    id: root
    readonly property PhotoPicker picker: PhotoPicker {}
    Popup {
        objectName: "shareSheet"
        parent: Overlay.overlay
        modal: true
        visible: true
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        PhotoPickerDialog {
            objectName: "photoPickerDialog"
            picker: root.picker
        }
    }
}
)"));
    harness.settle(300);
    QQuickItem* pickerDialog = harness.item(QStringLiteral("photoPickerDialog"));
    ASSERT_NE(pickerDialog, nullptr);
    auto* dialog = pickerDialog->property("dialog").value<QObject*>();
    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    vexlo::test::DisplayFocus turn(harness.window());
    ASSERT_TRUE(turn.takeTurn());
    ASSERT_TRUE(QMetaObject::invokeMethod(pickerDialog, "open"));
    // The chooser's list, in the window of its own it opens beside the phone-sized one.
    QQuickWindow* chooser = test::chooserWindow(dialog);
    ASSERT_TRUE(chooser);
    test::showFolder(chooser, directory.path());
    QQuickItem* list = test::itemIn(chooser, QStringLiteral("fileChooserEntries"));
    ASSERT_TRUE(list);
    // Scrolling is measured only once all 40 entries are listed, as the content height would
    // otherwise still be growing.
    ASSERT_TRUE(harness.settleUntil([&] { return list->property("count").toInt() == 40; }));
    harness.settle(300);
    // A list that fits its view cannot scroll, and the checks below would then fail for a reason
    // that has nothing to do with the devices.
    ASSERT_GT(list->property("contentHeight").toReal(), list->height());
    for (const test::ScrollDevice device : {test::ScrollDevice::Wheel, test::ScrollDevice::Touchpad}) {
        // Each device starts from the top, so the second has as far to go as the first. The top is
        // originY and not 0, because a ListView may move the origin of its content.
        list->setProperty("contentY", list->property("originY"));
        harness.settle(50);
        const qreal before = list->property("contentY").toReal();
        test::scrollAt(chooser, QmlHarness::sceneRect(list).center(), device,
                       device == test::ScrollDevice::Wheel ? 3 : 200);
        harness.settle(device == test::ScrollDevice::Wheel ? 600 : 100);
        // More than 20 pixels are asked for, so that a slight shift in the layout does not pass
        // for scrolling: starting at 0, a position of 20 still fails.
        EXPECT_GT(list->property("contentY").toReal(), before + 20)
            << "the list did not scroll with the " << test::deviceName(device);
    }
}
