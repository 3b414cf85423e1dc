// The first screen's types loaded on the engine's loader thread while the GUI thread is busy elsewhere and only
// answers it between steps: ready then, the same types a view made afterwards uses, and what failed told.
#include "app/shell/launch/RootTypesAhead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace vexlo;

namespace {

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

/// A screen made of a card of its own directory, both over Qt Quick (a plugin whose engine setup the loader
/// thread hands to the GUI thread).
struct ScreenFiles
{
    QTemporaryDir dir;
    QUrl screen;
    QUrl broken;

    ScreenFiles()
    {
        const bool written = writeFile(dir.filePath(QStringLiteral("Card.qml")), R"(
import QtQuick
Rectangle {
    property string label: "walk"
    Text { text: parent.label }
}
)") && writeFile(dir.filePath(QStringLiteral("Screen.qml")), R"(
import QtQuick
Item {
    property alias card: card
    Card { id: card; label: "steps" }
}
)") && writeFile(dir.filePath(QStringLiteral("Broken.qml")), R"(
import QtQuick
Item {
    NoSuchCard {}
}
)");
        EXPECT_TRUE(written);
        screen = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Screen.qml")));
        broken = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Broken.qml")));
    }
};

/// The GUI thread's own work in short steps, out of the event loop, answering the loader thread after each; true
/// once the types are ready.
bool workUntilReady(RootTypesAhead& ahead)
{
    QElapsedTimer waited;
    waited.start();
    while (!ahead.ready() && waited.elapsed() < 20000) {
        QThread::msleep(2);
        ahead.answerLoader();
    }
    return ahead.ready();
}

} // namespace

TEST(RootTypesAhead, TheTypesCompileWhileTheGuiThreadWorksAndAnswersBetweenItsSteps)
{
    ScreenFiles files;
    QQmlEngine engine;
    RootTypesAhead ahead(engine, {files.screen});
    // Unanswered, the loader thread cannot finish: it hands its plugin setup and its completion to this thread.
    QThread::msleep(300);
    EXPECT_FALSE(ahead.ready());

    ASSERT_TRUE(workUntilReady(ahead));
    EXPECT_TRUE(ahead.errors().isEmpty()) << ahead.errors().join(u'\n').toStdString();
    // The view made afterwards finds them compiled and makes its objects at once.
    QQmlComponent component(&engine, files.screen);
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    const std::unique_ptr<QObject> screen(component.create());
    ASSERT_TRUE(screen);
    const auto* card = screen->property("card").value<QObject*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("label").toString(), QStringLiteral("steps"));
}

TEST(RootTypesAhead, AFileThatDoesNotCompileIsReadyWithWhatFailed)
{
    ScreenFiles files;
    QQmlEngine engine;
    RootTypesAhead ahead(engine, {files.screen, files.broken});

    ASSERT_TRUE(workUntilReady(ahead));
    const QStringList errors = ahead.errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Broken.qml"))) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("NoSuchCard"))) << errors.first().toStdString();
    // A view of it fails the same way; the good file is not held back by it.
    EXPECT_TRUE(QQmlComponent(&engine, files.broken).isError());
    EXPECT_TRUE(QQmlComponent(&engine, files.screen).isReady());
}

TEST(RootTypesAhead, TheFirstScreenIsTheRootViewAndTheFaceItShowsFirst)
{
    QFile rootView(QStringLiteral(VEXLO_SOURCE_DIR "/app/shell/root/ContentView.qml"));
    ASSERT_TRUE(rootView.open(QIODevice::ReadOnly));
    const QString rootText = QString::fromUtf8(rootView.readAll());
    struct Case
    {
        bool onboardingCompleted;
        const char* face;
    };
    for (const Case& c : {Case{true, "qrc:/qt/qml/Vexlo/Shell/MainTabView.qml"},
                          Case{false, "qrc:/qt/qml/Vexlo/Onboarding/OnboardingView.qml"}}) {
        SCOPED_TRACE(c.face);
        const QList<QUrl> files = firstScreenFiles(c.onboardingCompleted);
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(files[0], rootViewFile());
        EXPECT_EQ(files[1], QUrl(QString::fromLatin1(c.face)));
        // The root view loads that face by this address: a face renamed there is renamed here.
        EXPECT_TRUE(rootText.contains(QLatin1Char('"') + QString::fromLatin1(c.face) + QLatin1Char('"')));
    }
    EXPECT_EQ(rootViewFile(), QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/ContentView.qml")));
}
