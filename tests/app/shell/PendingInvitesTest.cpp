/*
 * Checks how an invite code gets from the navigation state to the coordinator, along with the
 * rules for validating and masking codes and the sheet that shows a preview. A
 * PendingInviteConsumer takes a code either when the screen appears or through the change
 * observer, clears it, and hands it over. Clearing fires the same observer again, so much of the
 * checking is that one code leads to one call. The log is captured to show that codes appear there
 * masked.
 */
#include "app/shell/links/PendingInvites.h"
#include "platform/core/Log.h"
#include "tests/support/Drain.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

/// The navigation state's pending code, with the change observer the leaderboard screen attaches.
struct Navigation final : PendingInviteCode
{
    std::optional<QString> code;
    std::function<void(const std::optional<QString>&)> observer;

    std::optional<QString> read() const override { return code; }
    // Goes through `set`, so the consumer's own clearing also notifies the observer. That is the
    // re-entry the tests are after.
    void write(const std::optional<QString>& value) override { set(value); }
    void set(const std::optional<QString>& value)
    {
        if (value == code)
            return; // an equal write does not notify
        // The new value is stored before the observer runs, so a write made from inside the
        // observer is compared with the current code. The observer's argument refers to this
        // member, so it turns empty once the code is cleared during the call.
        code = value;
        if (observer)
            observer(code);
    }
};

/// The coordinator, recording the codes it is handed.
struct RecordingCoordinator final : InviteCodeHandler
{
    QStringList handled;
    void handleInviteCode(const QString& code) override { handled.append(code); }
};

class PendingInvitesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::setSinkForTesting([this](const QString& line) { logLines.append(line); });
    }
    // The sink captures the fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { Log::setSinkForTesting({}); }

    PendingInviteConsumer consumer() { return PendingInviteConsumer(navigation, coordinator); }

    Navigation navigation;
    RecordingCoordinator coordinator;
    // A reference into `coordinator`, which therefore must be declared first.
    QStringList& handled = coordinator.handled;
    QStringList logLines;
};

} // namespace

TEST(InviteCode, ValidatesAsTheBackendMakesCodes)
{
    for (const auto& [raw, expected] : {std::pair{"ab7k", "AB7K"}, {"  xk9q \n", "XK9Q"}, {"\tZZ22\r\n", "ZZ22"}}) {
        EXPECT_EQ(InviteCode::normalized(QString::fromLatin1(raw)), QString::fromLatin1(expected)) << raw;
    }
    // Covers the digits 1 and 0, lengths of five and three, empty text, a space or dash inside,
    // and a letter outside ASCII. Only surrounding whitespace is forgiven.
    for (const char* raw : {"AB1K", "AB0K", "ABCDE", "ABC", "", "AB K", "AB-K", "ÄBCD", "abcd'; DROP TABLE"})
        EXPECT_FALSE(InviteCode::normalized(QString::fromUtf8(raw))) << raw;
}

TEST(InviteCode, MasksAllButTheFirstTwoCharacters)
{
    EXPECT_EQ(InviteCode::masked(QStringLiteral("AB7K")), QStringLiteral("AB**"));
    EXPECT_EQ(InviteCode::masked(QStringLiteral("AB")), QStringLiteral("**"));
    EXPECT_EQ(InviteCode::masked(QStringLiteral("A")), QStringLiteral("*"));
    // Two characters are kept and at most six stars follow, so 40 characters give a mask of 8 and
    // the real length does not show.
    EXPECT_EQ(InviteCode::masked(QString(40, u'X')), QStringLiteral("XX******"));
}

TEST_F(PendingInvitesTest, ACodeWaitingForTheScreenIsHandledOnceWhenItAppears)
{
    // Set before the observer is attached, so `appear` is the only way this code can be picked up.
    navigation.set(QStringLiteral("AB7K"));
    auto c = consumer();
    navigation.observer = [&](const std::optional<QString>& code) { c.pendingCodeChanged(code); };
    c.appear();
    EXPECT_EQ(handled, QStringList{QStringLiteral("AB7K")});
    EXPECT_FALSE(navigation.code) << "cleared";
    ASSERT_TRUE(vexlo::testing::drainMainThread()); // where a second call would be handed over
    EXPECT_EQ(handled.size(), 1) << "the clearing does not start a second call";
    c.appear();
    EXPECT_EQ(handled.size(), 1);
    EXPECT_TRUE(
        logLines.contains(QStringLiteral("[TrodboardView] .task picked up code=AB** → dispatching coordinator")));
}

TEST_F(PendingInvitesTest, ACodeArrivingWhileTheScreenIsOpenGoesThroughTheObserver)
{
    auto c = consumer();
    navigation.observer = [&](const std::optional<QString>& code) { c.pendingCodeChanged(code); };
    navigation.set(QStringLiteral("ab7k "));
    EXPECT_FALSE(navigation.code);
    EXPECT_TRUE(handled.isEmpty()) << "handed over in a task of its own";
    // The code is cleared at once but the call comes later, so the test has to run the event loop
    // until it arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }));
    EXPECT_EQ(handled.first(), QStringLiteral("ab7k ")) << "the coordinator trims and validates";
    EXPECT_TRUE(
        logLines.contains(QStringLiteral("[TrodboardView] .onChange picked up code=ab** → dispatching coordinator")));
    for (const auto& line : logLines)
        EXPECT_FALSE(line.contains(QStringLiteral("ab7k"))) << "never logged in full";
}

TEST(InvitePreviewSheet, ShownWhileAPreviewIsHeldAndClearingDismisses)
{
    struct Coordinator final : InvitePreviewHolder
    {
        std::optional<QUuid> preview;
        int dismissed = 0;
        std::optional<QUuid> previewIdentity() const override { return preview; }
        void dismiss() override
        {
            ++dismissed;
            preview.reset();
        }
    } coordinator;
    std::optional<QUuid>& preview = coordinator.preview;
    const int& dismissed = coordinator.dismissed;
    InvitePreviewSheet sheet(coordinator);
    EXPECT_FALSE(sheet.isPresented());
    // The sheet keeps no state of its own: whether it is presented follows directly from the
    // holder's preview.
    preview = QUuid::createUuid();
    EXPECT_TRUE(sheet.isPresented());
    sheet.setPresentedIdentity(QUuid::createUuid()); // ignored: only the coordinator sets previews
    EXPECT_EQ(dismissed, 0);
    sheet.setPresentedIdentity(std::nullopt);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(sheet.isPresented());
}
