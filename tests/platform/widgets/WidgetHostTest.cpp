#include "platform/widgets/WidgetHost.h"

#include "platform/core/Clock.h"
#include "platform/widgets/WidgetBoardModel.h"
#include "platform/widgets/WidgetCenter.h"
#include "tests/support/QmlHarness.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_WidgetBoardPlugin)

using namespace vexlo;
using namespace vexlo::widgets;

namespace {

/// The permission bits of `path` as the file system keeps them.
unsigned modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777U : 0xFFFFU;
}

/// A kind whose view shows `entry.label` in a coloured square; counts its timeline builds.
class LabelKind final : public WidgetKind
{
public:
    explicit LabelKind(QString viewPath) : viewPath_(std::move(viewPath)) {}
    QString kind() const override { return QStringLiteral("LabelWidget"); }
    QString displayName() const override { return QStringLiteral("Label"); }
    QString description() const override { return {}; }
    QList<WidgetFamily> families() const override { return {WidgetFamily::Small, WidgetFamily::Medium}; }
    QUrl view() const override { return QUrl::fromLocalFile(viewPath_); }
    QVariantMap defaultConfiguration() const override { return {{QStringLiteral("word"), QStringLiteral("hi")}}; }
    QList<ConfigurationParameter> configurationParameters() const override
    {
        return {{QStringLiteral("word"),
                 QStringLiteral("Word"),
                 {{QStringLiteral("hi"), QStringLiteral("Hi")}, {QStringLiteral("yo"), QStringLiteral("Yo")}}}};
    }
    Timeline timeline(const QVariantMap& configuration, WidgetFamily, const QDateTime& now) override
    {
        ++builds;
        lastConfiguration = configuration;
        Timeline timeline;
        for (int i = 0; i < labels.size(); ++i)
            timeline.entries.append({now.addSecs(i * 600), {{QStringLiteral("label"), labels[i]}}, {}});
        timeline.policy = policy;
        return timeline;
    }
    TimelineEntry placeholder(WidgetFamily) const override
    {
        return {Clock::now(), {{QStringLiteral("label"), QStringLiteral("placeholder")}}, {}};
    }

    QStringList labels{QStringLiteral("first"), QStringLiteral("second")};
    ReloadPolicy policy = ReloadPolicy::Never;
    int builds = 0;
    QVariantMap lastConfiguration;

private:
    QString viewPath_;
};

class WidgetHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QFile view(dir_.filePath(QStringLiteral("LabelView.qml")));
        ASSERT_TRUE(view.open(QIODevice::WriteOnly));
        view.write("import QtQuick\nRectangle { required property string family; required property var entry;"
                   " color: entry.label === 'second' ? 'red' : 'blue'; Text { text: entry.label } }\n");
        view.close();
        Clock::install(clock_);
    }
    void TearDown() override { Clock::install(nullptr); }

    std::unique_ptr<WidgetHost> makeHost()
    {
        auto kind = std::make_unique<LabelKind>(dir_.filePath(QStringLiteral("LabelView.qml")));
        kind_ = kind.get();
        WidgetKinds kinds;
        kinds.push_back(std::move(kind));
        return std::make_unique<WidgetHost>(
            harness_.engine(), std::move(kinds),
            WidgetHost::Options{widgetsDir(), 1, std::chrono::milliseconds(500), std::chrono::seconds(60)});
    }
    QString widgetsDir() const { return dir_.filePath(QStringLiteral("widgets")); }
    QString label(const WidgetHost& host, const QString& id) const
    {
        const TimelineEntry* entry = host.currentEntry(id);
        return entry ? entry->properties.value(QStringLiteral("label")).toString() : QString();
    }

    QTemporaryDir dir_;
    std::shared_ptr<FixedClock> clock_ =
        std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 2), QTime(10, 0), QTimeZone::utc()));
    test::QmlHarness harness_;
    LabelKind* kind_ = nullptr;
};

} // namespace

TEST_F(WidgetHostTest, SwitchesEntriesAtTheirDates)
{
    const auto host = makeHost();
    host->start();
    const QString id = host->addWidget(QStringLiteral("LabelWidget"), WidgetFamily::Small);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(label(*host, id), QStringLiteral("first"));
    const QImage first = host->picture(id);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(first.width() - 2, first.height() - 2), QColor(Qt::blue));

    clock_->advance(std::chrono::seconds(599));
    EXPECT_EQ(label(*host, id), QStringLiteral("first"));
    clock_->advance(std::chrono::seconds(1));
    EXPECT_EQ(label(*host, id), QStringLiteral("second"));
    const QImage second = host->picture(id);
    EXPECT_EQ(second.pixelColor(second.width() - 2, second.height() - 2), QColor(Qt::red));
    EXPECT_EQ(kind_->builds, 1) << "a Never policy waits for the app";
}

TEST_F(WidgetHostTest, AtEndRebuildsOnceTheLastEntryHasPassed)
{
    const auto host = makeHost();
    kind_->policy = ReloadPolicy::AtEnd;
    host->start();
    const QString id = host->addWidget(QStringLiteral("LabelWidget"), WidgetFamily::Medium);
    EXPECT_EQ(kind_->builds, 1);
    clock_->advance(std::chrono::seconds(600));
    EXPECT_EQ(kind_->builds, 2);
    EXPECT_EQ(label(*host, id), QStringLiteral("first")) << "the new timeline starts over";
}

TEST_F(WidgetHostTest, PicksUpTheAppsReloadRequests)
{
    const auto host = makeHost();
    host->start();
    const QString id = host->addWidget(QStringLiteral("LabelWidget"), WidgetFamily::Small);
    host->checkReloadRecord();
    EXPECT_EQ(kind_->builds, 1);

    WidgetCenter center(widgetsDir());
    kind_->labels = {QStringLiteral("reloaded")};
    center.reloadTimelines(QStringLiteral("OtherWidget"));
    host->checkReloadRecord();
    EXPECT_EQ(kind_->builds, 1) << "a reload of another kind leaves this one";

    center.reloadTimelines(QStringLiteral("LabelWidget"));
    host->checkReloadRecord();
    EXPECT_EQ(kind_->builds, 2);
    EXPECT_EQ(label(*host, id), QStringLiteral("reloaded"));

    center.reloadAllTimelines();
    center.reloadAllTimelines();
    host->checkReloadRecord();
    EXPECT_EQ(kind_->builds, 3) << "requests made between two looks are answered once";
    host->checkReloadRecord();
    EXPECT_EQ(kind_->builds, 3);
}

TEST_F(WidgetHostTest, WritesPicturesAndConfigurationsUserOnly)
{
    const auto host = makeHost();
    host->start();
    const QString id = host->addWidget(QStringLiteral("LabelWidget"), WidgetFamily::Medium);
    const QString picture = WidgetStore::snapshotPath(widgetsDir(), id);
    ASSERT_TRUE(QFile::exists(picture));
    EXPECT_EQ(modeOf(picture), 0600U);
    EXPECT_EQ(modeOf(QFileInfo(picture).absolutePath()), 0700U);
    EXPECT_EQ(modeOf(WidgetStore::configurationsPath(widgetsDir())), 0600U);
    EXPECT_EQ(modeOf(widgetsDir()), 0700U);
    const QImage saved(picture);
    EXPECT_EQ(saved.size(), QSize(364, 170));

    // The centre reads what the host placed; removing takes the picture away.
    const QList<PlacedWidget> placed = WidgetCenter(widgetsDir()).currentConfigurations();
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed.first().configuration.value(QStringLiteral("word")).toString(), QStringLiteral("hi"));
    host->removeWidget(id);
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_TRUE(WidgetCenter(widgetsDir()).currentConfigurations().isEmpty());
}

TEST_F(WidgetHostTest, ConfigurationsFallBackToDefaults)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        int placed;
        QString word;
    };
    const Case cases[] = {
        {"not JSON", "{{{", 0, {}},
        {"not a list", R"({"id": "a"})", 0, {}},
        {"an unknown family is left out, the others kept",
         R"([{"id":"a","kind":"LabelWidget","family":"huge"},{"id":"b","kind":"LabelWidget","family":"systemSmall"}])",
         1, QStringLiteral("hi")},
        {"a configuration that is no object",
         R"([{"id":"b","kind":"LabelWidget","family":"systemSmall","configuration":3}])", 1, QStringLiteral("hi")},
        {"stored values win, unknown keys go",
         R"([{"id":"b","kind":"LabelWidget","family":"systemSmall","configuration":{"word":"yo","evil":1}}])", 1,
         QStringLiteral("yo")},
        {"an unknown kind is not shown", R"([{"id":"b","kind":"Gone","family":"systemSmall"}])", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(widgetsDir()).removeRecursively();
        ASSERT_TRUE(WidgetStore::writePrivateFile(WidgetStore::configurationsPath(widgetsDir()), c.file));
        const auto host = makeHost();
        host->start();
        ASSERT_EQ(host->widgets().size(), c.placed);
        if (c.placed > 0) {
            EXPECT_EQ(host->widgets().first().configuration.value(QStringLiteral("word")).toString(), c.word);
            EXPECT_FALSE(kind_->lastConfiguration.contains(QStringLiteral("evil")));
        }
    }
}

TEST_F(WidgetHostTest, AnUnreadableFileIsKeptAside)
{
    ASSERT_TRUE(WidgetStore::writePrivateFile(WidgetStore::configurationsPath(widgetsDir()), "not json"));
    const auto host = makeHost();
    host->start();
    host->addWidget(QStringLiteral("LabelWidget"), WidgetFamily::Small);
    const QStringList kept =
        QDir(widgetsDir()).entryList({QStringLiteral("configurations.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile old(QDir(widgetsDir()).filePath(kept.first()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("not json"));
    EXPECT_EQ(WidgetCenter(widgetsDir()).currentConfigurations().size(), 1);
}

TEST_F(WidgetHostTest, RefusesFamiliesAKindDoesNotOffer)
{
    const auto host = makeHost();
    host->start();
    EXPECT_TRUE(host->addWidget(QStringLiteral("LabelWidget"), WidgetFamily::AccessoryInline).isEmpty());
    EXPECT_TRUE(host->addWidget(QStringLiteral("Nothing"), WidgetFamily::Small).isEmpty());
    EXPECT_TRUE(host->widgets().isEmpty());
}

namespace {

class RecordedLinks final : public LinkOpener
{
public:
    void open(const QUrl& link) override { opened.append(link); }
    QList<QUrl> opened;
};

} // namespace

TEST_F(WidgetHostTest, TheBoardEditsAWidgetsConfigurationAndOpensItsLink)
{
    const auto host = makeHost();
    host->start();
    RecordedLinks links;
    WidgetBoardModel board(*host, links);
    QAbstractItemModelTester tester(&board);
    EXPECT_TRUE(board.isEmpty());
    board.add(QStringLiteral("LabelWidget"), QStringLiteral("systemSmall"));
    ASSERT_EQ(board.rowCount(), 1);
    const QString id = board.data(board.index(0), WidgetBoardModel::WidgetIdRole).toString();
    EXPECT_TRUE(board.data(board.index(0), WidgetBoardModel::EditableRole).toBool());

    const QVariantList parameters = board.parameters(id);
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_EQ(parameters.first().toMap().value(QStringLiteral("chosen")).toInt(), 0);
    board.choose(id, QStringLiteral("word"), 1);
    EXPECT_EQ(kind_->lastConfiguration.value(QStringLiteral("word")).toString(), QStringLiteral("yo"));
    EXPECT_EQ(board.parameters(id).first().toMap().value(QStringLiteral("chosen")).toInt(), 1);
    board.choose(id, QStringLiteral("word"), 7);
    EXPECT_EQ(kind_->lastConfiguration.value(QStringLiteral("word")).toString(), QStringLiteral("yo"))
        << "a choice out of range changes nothing";
    EXPECT_EQ(WidgetCenter(widgetsDir()).currentConfigurations().first().configuration.value(QStringLiteral("word")),
              QStringLiteral("yo"));

    board.open(id);
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened.first(), QUrl(QStringLiteral("vexlo://"))) << "an entry without a link opens the app";

    board.remove(id);
    EXPECT_TRUE(board.isEmpty());
}

namespace {

/// A kind that takes no configuration.
class PlainKind final : public WidgetKind
{
public:
    explicit PlainKind(QString viewPath) : viewPath_(std::move(viewPath)) {}
    QString kind() const override { return QStringLiteral("PlainWidget"); }
    QString displayName() const override { return QStringLiteral("Plain"); }
    QString description() const override { return {}; }
    QList<WidgetFamily> families() const override { return {WidgetFamily::Small}; }
    QUrl view() const override { return QUrl::fromLocalFile(viewPath_); }
    Timeline timeline(const QVariantMap&, WidgetFamily, const QDateTime& now) override
    {
        return {{{now, {{QStringLiteral("label"), QStringLiteral("plain")}}, {}}}, ReloadPolicy::Never, {}};
    }
    TimelineEntry placeholder(WidgetFamily) const override
    {
        return {Clock::now(), {{QStringLiteral("label"), QStringLiteral("plain")}}, {}};
    }

private:
    QString viewPath_;
};

/// The widget board's window over a host of a kind with settings and one without.
class WidgetBoardViewTest : public WidgetHostTest
{
protected:
    void SetUp() override
    {
        WidgetHostTest::SetUp();
        auto label = std::make_unique<LabelKind>(dir_.filePath(QStringLiteral("LabelView.qml")));
        kind_ = label.get();
        WidgetKinds kinds;
        kinds.push_back(std::move(label));
        kinds.push_back(std::make_unique<PlainKind>(dir_.filePath(QStringLiteral("LabelView.qml"))));
        host_ = std::make_unique<WidgetHost>(
            board_.engine(), std::move(kinds),
            WidgetHost::Options{widgetsDir(), 1, std::chrono::milliseconds(500), std::chrono::seconds(60)});
        board_.engine().addImageProvider(WidgetBoardModel::providerName(), new WidgetPictureProvider(*host_));
        host_->start();
        model_ = std::make_unique<WidgetBoardModel>(*host_, links_);
        model_->add(QStringLiteral("LabelWidget"), QStringLiteral("systemSmall"));
        model_->add(QStringLiteral("PlainWidget"), QStringLiteral("systemSmall"));
        ASSERT_TRUE(board_.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/WidgetBoard/WidgetBoardView.qml")),
                                {{QStringLiteral("board"), QVariant::fromValue<QObject*>(model_.get())}}));
        board_.settle(200);
        pictures_ = board_.findAll(QStringLiteral("widgetPicture"));
        ASSERT_EQ(pictures_.size(), 2);
    }
    void TearDown() override
    {
        // The view goes before the model it shows, and the host before the engine it draws with.
        delete board_.root();
        model_.reset();
        board_.engine().removeImageProvider(WidgetBoardModel::providerName());
        host_.reset();
        WidgetHostTest::TearDown();
    }
    QQuickItem* picture(int i) const { return qobject_cast<QQuickItem*>(pictures_.at(i)); }
    /// The shown entries of the placed widget's menu, by object name.
    QStringList shownMenuEntries()
    {
        QStringList shown;
        for (const char* name : {"editWidgetItem", "removeWidgetItem"}) {
            for (QObject* entry : board_.findAll(QString::fromLatin1(name))) {
                if (test::QmlHarness::isShown(qobject_cast<QQuickItem*>(entry)))
                    shown << QString::fromLatin1(name);
            }
        }
        return shown;
    }

    struct Links final : LinkOpener
    {
        void open(const QUrl& link) override { opened.append(link); }
        QList<QUrl> opened;
    } links_;
    test::QmlHarness board_{{840, 760}};
    std::unique_ptr<WidgetHost> host_;
    std::unique_ptr<WidgetBoardModel> model_;
    QList<QObject*> pictures_;
};

} // namespace

TEST_F(WidgetBoardViewTest, AKindWithSettingsOffersEditInItsMenuAndOneWithoutDoesNot)
{
    for (int i : {0, 1}) {
        const QPoint centre = test::QmlHarness::sceneRect(picture(i)).center().toPoint();
        QTest::mouseClick(board_.window(), Qt::RightButton, {}, centre);
        board_.settle(300);
        EXPECT_EQ(shownMenuEntries(),
                  i == 0 ? (QStringList{"editWidgetItem", "removeWidgetItem"}) : QStringList{"removeWidgetItem"});
        QTest::keyClick(board_.window(), Qt::Key_Escape);
        board_.settle(300);
    }
}

TEST_F(WidgetBoardViewTest, TheKeyboardOpensAWidgetItsMenuAndItsSettings)
{
    test::DisplayFocus focus(board_.window());
    ASSERT_TRUE(focus.hold());
    QQuickItem* first = picture(0);
    // Tab goes from the Add button to the first widget, which shows its ring.
    for (int i = 0; i < 4 && !first->hasActiveFocus(); ++i) {
        QTest::keyClick(board_.window(), Qt::Key_Tab);
        board_.settle(50);
    }
    ASSERT_TRUE(first->hasActiveFocus());
    EXPECT_TRUE(test::QmlHarness::showsFocusRing(first));
    QTest::keyClick(board_.window(), Qt::Key_Return);
    EXPECT_EQ(links_.opened.size(), 1) << "Return opens the widget's link";

    // The Menu key opens its menu on Edit; Return edits.
    QTest::keyClick(board_.window(), Qt::Key_Menu);
    board_.settle(300);
    EXPECT_EQ(shownMenuEntries(), (QStringList{"editWidgetItem", "removeWidgetItem"}));
    QTest::keyClick(board_.window(), Qt::Key_Return);
    board_.settle(300);
    QObject* editor = board_.find(QStringLiteral("widgetEditor"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->property("visible").toBool());
    QQuickItem* choice = board_.item(QStringLiteral("parameterChoice"));
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->hasActiveFocus()) << "the keys go to the first setting";
    EXPECT_TRUE(board_.grabPngLightAndDark(QStringLiteral("WidgetBoard_editor"), 100));
    QTest::keyClick(board_.window(), Qt::Key_Down);
    board_.settle(100);
    EXPECT_EQ(kind_->lastConfiguration.value(QStringLiteral("word")).toString(), QStringLiteral("yo"));
    // Tab to Done, which Space presses; the keys go back to the widget.
    QTest::keyClick(board_.window(), Qt::Key_Tab);
    board_.settle(50);
    EXPECT_TRUE(board_.item(QStringLiteral("editorDoneButton"))->hasActiveFocus());
    QTest::keyClick(board_.window(), Qt::Key_Space);
    board_.settle(300);
    EXPECT_FALSE(editor->property("visible").toBool());
    EXPECT_TRUE(first->hasActiveFocus());

    // Shift+F10 opens the menu as well; Escape closes it.
    QTest::keyClick(board_.window(), Qt::Key_F10, Qt::ShiftModifier);
    board_.settle(300);
    EXPECT_EQ(shownMenuEntries(), (QStringList{"editWidgetItem", "removeWidgetItem"}));
    QTest::keyClick(board_.window(), Qt::Key_Escape);
    board_.settle(300);
    EXPECT_TRUE(shownMenuEntries().isEmpty());
}
