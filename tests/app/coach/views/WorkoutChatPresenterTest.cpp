// The chat screen's behaviour around its conversation: rows that follow the session without being rebuilt, the
// pending selection of a pill and its 0.4 s, binding the workout's chat once the feedback is known, and when the
// screen follows the newest message.
#include "app/coach/views/WorkoutChatPresenter.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/views/MarkdownDocument.h"
#include "platform/core/Clock.h"
#include "tests/support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>

namespace vexlo::coach {
namespace {

WorkoutChatInputs inputs()
{
    WorkoutChatInputs in;
    in.workout.id = QUuid::createUuid();
    in.workout.workoutType = "Running";
    in.workout.startDate = QDateTime(QDate(2026, 5, 2), QTime(7, 0), QTimeZone::utc());
    in.workout.duration = 1721;
    in.workout.distance = 5020;
    return in;
}

QList<ChatMessage> conversation()
{
    return {ChatMessage::make(ChatMessage::Role::assistant, "Hi!"), ChatMessage::make(ChatMessage::Role::user, "Pace?"),
            ChatMessage::make(ChatMessage::Role::assistant, "Steady.")};
}

TEST(WorkoutChatPresenter, RowsFollowTheSessionAndOnlyChangedRowsAreAnnounced)
{
    WorkoutChatSession session(inputs(), nullptr);
    WorkoutChatPresenter presenter;
    QAbstractItemModelTester tester(presenter.messages(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    presenter.setSession(&session);
    auto messages = conversation();
    session.setMessages(messages);
    auto* model = presenter.messages();
    ASSERT_EQ(model->rowCount(), 3);

    const auto value = [model](int row, ChatMessageListModel::Role role) {
        return model->data(model->index(row), role);
    };
    EXPECT_FALSE(value(0, ChatMessageListModel::CanCopyRole).toBool());
    EXPECT_TRUE(value(1, ChatMessageListModel::IsUserRole).toBool());
    EXPECT_TRUE(value(2, ChatMessageListModel::ShowsDisclaimerRole).toBool());

    // A streamed chunk changes the last message only.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    messages.last().text += " and even.";
    session.setMessages(messages);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 2);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(value(2, ChatMessageListModel::TextRole).toString(), QString("Steady. and even."));

    // Streaming moves the rules: no copy and no disclaimer under the answer while it streams.
    session.setStreamingReply(true);
    EXPECT_TRUE(value(2, ChatMessageListModel::IsStreamingRole).toBool());
    EXPECT_FALSE(value(2, ChatMessageListModel::CanCopyRole).toBool());
    EXPECT_FALSE(value(2, ChatMessageListModel::ShowsDisclaimerRole).toBool());

    // A new turn is inserted at the end; the rows before it stay.
    session.setStreamingReply(false);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    messages.append(ChatMessage::make(ChatMessage::Role::user, "More?"));
    session.setMessages(messages);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_FALSE(value(2, ChatMessageListModel::ShowsDisclaimerRole).toBool()); // no longer the last message
}

TEST(WorkoutChatPresenter, ReceiptRows)
{
    WorkoutChatSession session(inputs(), nullptr);
    WorkoutChatPresenter presenter;
    presenter.setSession(&session);
    auto messages = conversation();
    messages.last().isAddingReminder = true;
    session.setMessages(messages);
    auto* model = presenter.messages();
    const auto value = [model](ChatMessageListModel::Role role) { return model->data(model->index(2), role); };
    EXPECT_TRUE(value(ChatMessageListModel::ShowsReceiptCardRole).toBool());
    EXPECT_EQ(value(ChatMessageListModel::ReceiptLookRole), ChatMessageListModel::Adding);

    ChatReminderReceipt receipt;
    receipt.id = QUuid::createUuid();
    receipt.title = "Tempo run";
    receipt.dueDate = QDateTime(QDate(2026, 5, 5), QTime(18, 30), QTimeZone::utc());
    receipt.identifier = "r-1";
    messages.last().isAddingReminder = false;
    messages.last().reminderReceipt = receipt;
    const std::pair<ChatReminderReceipt::State, ChatMessageListModel::ReceiptLook> looks[] = {
        {ChatReminderReceipt::State::added, ChatMessageListModel::Added},
        {ChatReminderReceipt::State::removed, ChatMessageListModel::Removed},
        {ChatReminderReceipt::State::failed, ChatMessageListModel::Failed}};
    for (const auto& [state, look] : looks) {
        messages.last().reminderReceipt->state = state;
        session.setMessages(messages);
        EXPECT_EQ(value(ChatMessageListModel::ReceiptLookRole), look);
        EXPECT_EQ(value(ChatMessageListModel::ReceiptTitleRole).toString(), QString("Tempo run"));
        EXPECT_EQ(value(ChatMessageListModel::ReceiptDueRole).toString(), QString("Tue, May 5, 6:30\u202fPM"));
    }
}

TEST(WorkoutChatPresenter, SelectionStaysAloneForFourTenthsOfASecond)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 2), QTime(9, 0), QTimeZone::utc()));
    Clock::install(clock);
    WorkoutChatSession session(inputs(), nullptr);
    session.setSuggestions({"How was my pace?", "Was I in zone 2?"});
    session.setShowsReminderPill(true);
    WorkoutChatPresenter presenter;
    presenter.setSession(&session);
    EXPECT_EQ(presenter.visibleSuggestions().size(), 2);
    EXPECT_TRUE(presenter.showsReminderPill());

    presenter.selectSuggestion("Was I in zone 2?");
    EXPECT_EQ(presenter.visibleSuggestions(), QStringList{"Was I in zone 2?"});
    EXPECT_FALSE(presenter.showsReminderPill());
    session.setResponding(true);
    EXPECT_TRUE(presenter.showsSuggestionRow()); // the tapped pill stays while its message goes out
    clock->advance(std::chrono::milliseconds(399));
    EXPECT_TRUE(presenter.hasSelection());
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(presenter.hasSelection());
    EXPECT_FALSE(presenter.showsSuggestionRow()); // then the row hides while the coach answers
    session.setResponding(false);

    presenter.selectReminderPill();
    EXPECT_TRUE(presenter.showsReminderPill());
    EXPECT_TRUE(presenter.visibleSuggestions().isEmpty());
    clock->advance(std::chrono::milliseconds(400));
    EXPECT_EQ(presenter.visibleSuggestions().size(), 2);
    Clock::install(nullptr);
}

TEST(WorkoutChatPresenter, SendingTrimsAndRefusesBlankText)
{
    WorkoutChatSession session(inputs(), nullptr);
    WorkoutChatPresenter presenter;
    presenter.setSession(&session);
    EXPECT_FALSE(presenter.canSend(" \n "));
    EXPECT_FALSE(presenter.sendText(" \n\t"));
    EXPECT_TRUE(presenter.canSend(" hi "));
    EXPECT_TRUE(presenter.sendText(" hi "));
    session.setResponding(true);
    EXPECT_FALSE(presenter.canSend("hi"));
}

TEST(WorkoutChatPresenter, HapticsOfSendingAndOfAFinishedAnswer)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.ui.debug=true"));
    test::LogCapture log;
    WorkoutChatSession session(inputs(), nullptr);
    WorkoutChatPresenter presenter;
    ui::Haptics haptics{nullptr};
    presenter.setHaptics(&haptics);
    presenter.setSession(&session);

    // The greeting ends without a haptic.
    session.setMessages({ChatMessage::make(ChatMessage::Role::assistant, "Hi!")});
    session.setResponding(true);
    session.setResponding(false);
    EXPECT_TRUE(log.linesContaining("haptic").isEmpty()) << log.lines().join('\n').toStdString();

    presenter.sendText("Pace?");
    EXPECT_EQ(log.linesContaining("haptic impact light").size(), 1);
    session.setMessages(conversation());
    session.setResponding(true);
    session.setResponding(false);
    EXPECT_EQ(log.linesContaining("haptic notification success").size(), 1);
    session.setLastSendFailed(true);
    session.setResponding(true);
    session.setResponding(false);
    EXPECT_EQ(log.linesContaining("haptic notification error").size(), 1);
    session.setMessages(conversation()); // no change of responding: nothing
    EXPECT_EQ(log.linesContaining("haptic notification").size(), 2);

    presenter.resetConversation();
    EXPECT_EQ(log.linesContaining("haptic notification warning").size(), 1);
    QLoggingCategory::setFilterRules(QString());
}

TEST(WorkoutChatPresenter, FollowsTheNewestMessageOnlyWhileAnswering)
{
    WorkoutChatSession session(inputs(), nullptr);
    WorkoutChatPresenter presenter;
    presenter.setSession(&session);
    QSignalSpy follow(&presenter, &WorkoutChatPresenter::followNewestRequested);
    auto messages = conversation();
    session.setMessages(messages);
    EXPECT_EQ(follow.count(), 0);
    session.setResponding(true);
    messages.last().text += "!";
    session.setMessages(messages);
    EXPECT_EQ(follow.count(), 1);
}

TEST(WorkoutChatPresenter, BindsTheStoredChatOnceTheFeedbackIsResolved)
{
    WorkoutChatStore store;
    NoAppSettingsLink settings;
    WorkoutChats chats(store, settings);
    const WorkoutChatInputs in = inputs();
    // The presenter's first chat was made before the feedback existed.
    const auto early = store.session(in);
    WorkoutChatPresenter presenter;
    presenter.setChats(&chats);
    presenter.setSession(early.get());
    EXPECT_EQ(presenter.session(), early.get()); // not bound while the feedback is pending

    presenter.setFeedback({{"feedback", "Strong finish."}, {"tips", QStringList{"Warm up"}}, {"tryNextTime", "Hills"}});
    presenter.setFeedbackResolved(true);
    ASSERT_NE(presenter.session(), nullptr);
    EXPECT_NE(presenter.session(), early.get()); // unused, so rebuilt with the feedback
    ASSERT_TRUE(presenter.session()->inputs().feedback);
    EXPECT_EQ(presenter.session()->inputs().feedback->tips, QStringList{"Warm up"});

    // A chat the person wrote in stays in use when the feedback resolves again.
    auto* bound = presenter.session();
    bound->setMessages(conversation());
    presenter.setFeedbackResolved(false);
    presenter.setFeedbackResolved(true);
    EXPECT_EQ(presenter.session(), bound);
}

TEST(WorkoutChatPresenter, FeedbackRecordFromTheQmlMap)
{
    EXPECT_FALSE(WorkoutChatPresenter::feedbackContent({}));
    const auto content = WorkoutChatPresenter::feedbackContent(
        {{"feedback", "Good"}, {"tips", QVariantList{"a", "b"}}, {"tryNextTime", "c"}});
    ASSERT_TRUE(content);
    EXPECT_EQ(*content, (WorkoutFeedbackContent{"Good", {"a", "b"}, "c"}));
}

TEST(MarkdownDocument, AGrowingAnswerAnnouncesItsLastBlockOnly)
{
    MarkdownDocument document;
    QAbstractItemModelTester tester(&document, QAbstractItemModelTester::FailureReportingMode::Fatal);
    document.setStreaming(true);
    document.setText("# Splits\n\nFirst km was quick");
    ASSERT_EQ(document.rowCount(), 2);
    QSignalSpy changed(&document, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&document, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&document, &QAbstractItemModel::rowsRemoved);
    document.setText("# Splits\n\nFirst km was quicker");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(inserted.count(), 0);

    // A table header arrives: held back until its dash row comes, then a table row is added.
    document.setText("# Splits\n\nFirst km was quicker\n\n| km | pace |");
    EXPECT_EQ(document.rowCount(), 2);
    document.setText("# Splits\n\nFirst km was quicker\n\n| km | pace |\n|---|---:|");
    EXPECT_EQ(document.rowCount(), 3);
    EXPECT_EQ(document.data(document.index(2), MarkdownDocument::KindRole).toString(), QString("table"));
    EXPECT_EQ(document.data(document.index(2), MarkdownDocument::AlignmentsRole).toList(), (QVariantList{0, 2}));
    EXPECT_EQ(inserted.count(), 1);

    // A line that turns into a list item as it grows gets a row of its new kind.
    document.setText("Intro\n\n-");
    ASSERT_EQ(document.rowCount(), 2);
    EXPECT_EQ(document.data(document.index(1), MarkdownDocument::KindRole).toString(), QString("paragraph"));
    removed.clear();
    inserted.clear();
    changed.clear();
    document.setText("Intro\n\n- a");
    ASSERT_EQ(document.rowCount(), 2);
    EXPECT_EQ(document.data(document.index(1), MarkdownDocument::KindRole).toString(), QString("bulletList"));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 0); // the intro is unchanged

    document.setText("");
    EXPECT_EQ(document.rowCount(), 0);
}

TEST(StreamingMarkup, CountsCharactersOfTheShownText)
{
    StreamingMarkup markup;
    markup.setSource("**Go** \U0001F3C3");
    EXPECT_EQ(markup.count(), 4); // "Go", a space and the runner
    markup.setInterpretsMarkdown(false);
    EXPECT_EQ(markup.count(), 8); // the stars are shown as written
}

TEST(StreamingMarkup, RevealTimesGrowWithTheChunkBetweenAFloorAndACap)
{
    StreamingMarkup markup;
    markup.setActive(true);
    // An empty text: the front moves to the soft edge over the floor.
    EXPECT_EQ(markup.revealTarget(), 8);
    EXPECT_EQ(markup.lastRevealDuration(), 160);
    // A first display of 300 characters is revealed within the cap, not in 4.3 s.
    markup.setSource(QString(300, QLatin1Char('a')));
    EXPECT_EQ(markup.revealTarget(), 308);
    EXPECT_EQ(markup.lastRevealDuration(), 500);
    // Twenty more: 20 x 14 ms.
    markup.setSource(QString(320, QLatin1Char('a')));
    EXPECT_EQ(markup.revealTarget(), 328);
    EXPECT_EQ(markup.lastRevealDuration(), 280);
    // One more: the floor.
    markup.setSource(QString(321, QLatin1Char('a')));
    EXPECT_EQ(markup.lastRevealDuration(), 160);
    // A replacement that is not longer moves the front at once; nothing animates.
    markup.setSource(QStringLiteral("short"));
    EXPECT_EQ(markup.revealTarget(), 13);
    EXPECT_EQ(markup.revealed(), 13);
    EXPECT_EQ(markup.lastRevealDuration(), 0);
    // Emoji count as one character each.
    markup.setSource(QStringLiteral("\U0001F3C3\U0001F3C3\U0001F468\u200D\U0001F469\u200D\U0001F467short"));
    EXPECT_EQ(markup.revealTarget(), 3 + 5 + 8);
}

TEST(StreamingMarkup, WritesItsTargetsText)
{
    QObject target;
    StreamingMarkup markup;
    markup.setSource("**Go**");
    markup.setFallback("<b>Go</b>");
    markup.setTarget(&target);
    EXPECT_EQ(target.property("text").toString(), QString("<b>Go</b>"));
    markup.setActive(true);
    markup.setRevealed(0); // nothing revealed yet: both characters transparent
    EXPECT_TRUE(target.property("text").toString().contains("rgba(0,0,0,0.000)"))
        << target.property("text").toString().toStdString();
    markup.setRevealed(2 + 8);
    EXPECT_EQ(target.property("text").toString(), QString("<b>Go</b>"));
    markup.setActive(false);
    markup.setFallback("done");
    EXPECT_EQ(target.property("text").toString(), QString("done"));
}

/// A target that lays its text out slowly, as a long rich text does.
class SlowTarget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    QString text() const { return text_; }
    void setText(const QString& text)
    {
        text_ = text;
        ++writes;
        QThread::msleep(20);
    }
    int writes = 0;

private:
    QString text_;
};

TEST(StreamingMarkup, HoldsWritesBackAfterASlowOneAndEndsWithTheNewest)
{
    SlowTarget target;
    StreamingMarkup markup;
    markup.setTarget(&target);
    markup.setActive(true);
    QElapsedTimer busy;
    busy.start();
    // A burst of frames: each would lay the text out again.
    for (int i = 1; i <= 40; ++i)
        markup.setSource(QString(i * 50, QLatin1Char('a')));
    const int inBurst = target.writes;
    EXPECT_LE(inBurst, 3) << "every frame of the burst laid the text out";
    EXPECT_LT(busy.elapsed(), 200);
    // The held writes come later, the last with the whole text revealed.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return markup.revealed() == 2000 + 8 && target.text() == markup.markup(); }, 3000));
    EXPECT_GT(target.writes, inBurst);
    EXPECT_TRUE(target.text().contains(QString(2000, QLatin1Char('a'))));
}

} // namespace
} // namespace vexlo::coach

#include "WorkoutChatPresenterTest.moc"
