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

#include <sys/stat.h>

#include <gtest/gtest.h>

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
