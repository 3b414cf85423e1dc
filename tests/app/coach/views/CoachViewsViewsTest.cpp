// The coach chat screen and the feedback card under the QML harness: what they show for each state of the
// conversation and the feedback, what can be tapped, the geometry of the rows, and grabs in light and dark.
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/views/ChatMarkdown.h"
#include "app/coach/views/ChatPresenter.h"
#include "app/coach/views/WorkoutChatPresenter.h"
#include "platform/lm/LanguageModelSession.h"
#include "platform/ui/Platform.h"

#include "tests/support/QmlHarness.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_CoachPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

namespace vexlo::coach {
namespace {

const QUrl chatUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Coach/WorkoutChatView.qml"));

const QString tableReply = QStringLiteral(
    "Nice, steady effort. Here are your **splits**:\n\n"
    "| km | pace | HR |\n|:---|---:|:---:|\n| 1 | 5:48 | 142 |\n| 2 | 5:41 | 151 |\n| 3 | 5:35 | 158 |\n\n"
    "- Your *second half* was faster\n- Keep `zone 2` runs easy\n\n"
    "Read more at [the guide](https://example.com/pace) or [this](javascript:alert(1)).");

WorkoutChatInputs runInputs()
{
    WorkoutChatInputs in;
    in.workout.id = QUuid::createUuid();
    in.workout.workoutType = QStringLiteral("Running");
    // An hour ago, but never before today's start: the header says "Today" at any time of day.
    const QDateTime now = QDateTime::currentDateTime();
    in.workout.startDate = std::max(now.addSecs(-3600), now.date().startOfDay());
    in.workout.duration = 1721;
    in.workout.distance = 5020;
    in.workout.activeEngery = 402;
    return in;
}

QVariantMap fullFeedback()
{
    return {{"feedback", "A strong, even run: you held 5:41 per km and finished faster than you started."},
            {"tips", QStringList{"Start the first kilometre a little slower to save energy.",
                                 "Add four 20-second strides after easy runs.", "Keep one rest day before long runs."}},
            {"tryNextTime", "Try a 30-minute tempo run at 5:30 per km."}};
}

ChatMessage assistant(const QString& text)
{
    return ChatMessage::make(ChatMessage::Role::assistant, text);
}
ChatMessage user(const QString& text)
{
    return ChatMessage::make(ChatMessage::Role::user, text);
}

/// The longest the GUI thread went without running a 10 ms timer, from its making or the last `take`.
class StallMeter
{
public:
    StallMeter()
    {
        QObject::connect(&ticks_, &QTimer::timeout, &ticks_,
                         [this] { longest_ = std::max(longest_, sinceTick_.restart()); });
        sinceTick_.start();
        ticks_.start(10);
    }
    /// The longest stall so far; measuring starts over.
    qint64 take()
    {
        const qint64 longest = std::max(longest_, sinceTick_.elapsed());
        longest_ = 0;
        sinceTick_.restart();
        return longest;
    }

private:
    QElapsedTimer sinceTick_;
    QTimer ticks_;
    qint64 longest_ = 0;
};

class CoachViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { previousChats = WorkoutChats::install(&chats); }
    void TearDown() override
    {
        WorkoutChats::install(previousChats);
        vexlo::SystemVersion::setMajorVersion(0);
    }

    /// Loads the chat screen on the stored chat of a run; the screen binds it at once (the feedback is known).
    bool loadChat(test::QmlHarness& harness, const QList<ChatMessage>& messages, bool resolved = true,
                  const QVariant& feedback = fullFeedback())
    {
        const WorkoutChatInputs in = runInputs();
        auto stored = store.session(in);
        stored->setMessages(messages);
        held = stored;
        return harness.load(chatUrl, {{"session", QVariant::fromValue(stored.get())},
                                      {"title", "Morning Run"},
                                      {"accent", QColor("#ff9500")},
                                      {"feedback", feedback},
                                      {"isFeedbackResolved", resolved}});
    }

    static WorkoutChatSession* session(test::QmlHarness& harness)
    {
        return harness.root()->property("session").value<WorkoutChatSession*>();
    }

    /// Types `text` key by key into the window's focused item.
    static void typeKeys(QQuickWindow* window, const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window, *c);
    }

    static void type(test::QmlHarness& harness, const QString& text)
    {
        harness.find("chatInput")->setProperty("text", text);
        harness.settle();
    }

    WorkoutChatStore store;
    NoAppSettingsLink settings;
    WorkoutChats chats{store, settings};
    WorkoutChats* previousChats = nullptr;
    std::shared_ptr<WorkoutChatSession> held;
};

TEST_F(CoachViewsTest, HeaderAndInputBar)
{
    test::QmlHarness harness;
    ASSERT_TRUE(loadChat(harness, {assistant("Hi! Great run this morning. Ask me anything about it.")}));
    EXPECT_EQ(harness.text("chatTitle"), QString("Morning Run"));
    EXPECT_EQ(harness.text("chatSubtitle"), QString("Today \u00b7 5.02 km \u00b7 28:41"));
    EXPECT_EQ(harness.accessibleName("chatStartOver"), QString("Start over"));
    EXPECT_EQ(harness.accessibleName("chatSend"), QString("Send"));
    EXPECT_EQ(harness.find("chatInput")->property("placeholderText").toString(), QString("Ask about your workout"));

    // Send stays disabled for blank input and turns on for text.
    EXPECT_FALSE(harness.item("chatSend")->isEnabled());
    type(harness, "  \n ");
    EXPECT_FALSE(harness.item("chatSend")->isEnabled());
    type(harness, "How was my pace?");
    EXPECT_TRUE(harness.item("chatSend")->isEnabled());
    ASSERT_TRUE(harness.tap("chatSend"));
    EXPECT_EQ(harness.find("chatInput")->property("text").toString(), QString());
    EXPECT_FALSE(harness.item("chatSend")->isEnabled());

    // While the coach answers, input and start over are off.
    session(harness)->setResponding(true);
    harness.settle();
    EXPECT_FALSE(harness.item("chatInput")->isEnabled());
    EXPECT_FALSE(harness.item("chatStartOver")->isEnabled());
    session(harness)->setResponding(false);
    harness.settle();
    EXPECT_TRUE(harness.item("chatInput")->isEnabled());
    EXPECT_TRUE(harness.item("chatStartOver")->isEnabled());

    const QRectF bar = harness.sceneRect("chatInputBar");
    EXPECT_GE(bar.height(), 48);
    EXPECT_NEAR(bar.left(), 12, 0.5);
    EXPECT_NEAR(harness.window()->width() - bar.right(), 12, 0.5);
}

TEST_F(CoachViewsTest, ReturnSendsAndShiftReturnBreaksTheLine)
{
    test::QmlHarness harness;
    ASSERT_TRUE(loadChat(harness, {assistant("Hi! Great run this morning. Ask me anything about it.")}));
    auto* s = session(harness);
    QQuickItem* input = harness.item("chatInput");
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    harness.settle();
    ASSERT_TRUE(input->hasActiveFocus());
    QQuickWindow* window = harness.window();
    const auto sent = [s] {
        QStringList texts;
        for (const ChatMessage& m : s->messages())
            if (m.role == ChatMessage::Role::user)
                texts.append(m.text);
        return texts;
    };
    const auto idle = [s] { return QTest::qWaitFor([s] { return !s->isResponding(); }, 5000); };

    // Shift+Return and Shift with the keypad's Enter break the line and send nothing.
    typeKeys(window, "How was");
    QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
    typeKeys(window, "my pace");
    QTest::keyClick(window, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    typeKeys(window, "today?");
    harness.settle();
    EXPECT_EQ(trimmedInput(input->property("text").toString()).split(QRegularExpression("\\s+")).join(' '),
              QString("How was my pace today?"));
    EXPECT_EQ(input->property("text").toString().count(QRegularExpression("[\\n\\x{2028}\\x{2029}]")), 2);
    EXPECT_TRUE(sent().isEmpty());

    // Return sends the whole text, its line breaks kept.
    QTest::keyClick(window, Qt::Key_Return);
    harness.settle();
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent().at(0).split(QRegularExpression("[\\n\\x{2028}\\x{2029}]")),
              (QStringList{"How was", "my pace", "today?"}));
    EXPECT_EQ(input->property("text").toString(), QString());
    ASSERT_TRUE(idle());

    // Blank text: Return and Enter send nothing and leave the field as it was.
    input->forceActiveFocus();
    typeKeys(window, "   ");
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    harness.settle();
    EXPECT_EQ(sent().size(), 1);
    EXPECT_EQ(input->property("text").toString(), QString("   "));

    // The keypad's Enter sends too.
    input->setProperty("text", QString());
    typeKeys(window, "And my heart rate?");
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    harness.settle();
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent().at(1), QString("And my heart rate?"));
    ASSERT_TRUE(idle());

    // While the coach answers nothing is sent, and what was typed stays.
    input->forceActiveFocus();
    typeKeys(window, "Next one");
    s->setResponding(true);
    harness.settle();
    QTest::keyClick(window, Qt::Key_Return);
    harness.settle();
    EXPECT_EQ(sent().size(), 2);
    EXPECT_EQ(input->property("text").toString(), QString("Next one"));
    s->setResponding(false);
}

TEST_F(CoachViewsTest, TheEndOfALongAnswerStaysAboveTheSuggestionPills)
{
    test::QmlHarness harness;
    auto messages = QList<ChatMessage>{assistant("Hi! Ask me anything."), user("Plan my week"), assistant("")};
    ASSERT_TRUE(loadChat(harness, messages));
    auto* s = session(harness);
    s->setResponding(true);
    s->setStreamingReply(true);
    harness.settle(300);
    QString reply = tableReply;
    for (int day = 1; day <= 7; ++day)
        reply += QStringLiteral("\n\n**Day %1.** An easy 40 minutes at a pace you could talk at, then six strides "
                                "of twenty seconds with a walk between them.")
                     .arg(day);
    reply += QStringLiteral("\n\nThe last line of the plan.");
    for (int end = 40; end <= reply.size() + 40; end += 40) {
        messages.last().text = reply.left(std::min<qsizetype>(end, reply.size()));
        s->setMessages(messages);
        harness.settle(10);
    }
    harness.settle(400);

    // The answer is done: the disclaimer fades in under it and the suggestions come up from below.
    s->setStreamingReply(false);
    s->setResponding(false);
    s->setSuggestions({"How hard should the strides be?", "Can I swap a day?"});
    harness.settle(800);
    ASSERT_TRUE(harness.isShown("suggestionPill0"));
    auto* list = harness.item("chatList");
    EXPECT_GT(list->property("contentHeight").toReal(), list->height()); // the answer is taller than the screen
    const QRectF listRect = harness.sceneRect("chatList");
    const QRectF answer = harness.sceneRect("chatAssistantMessage2");
    const QRectF disclaimer = harness.sceneRect("chatDisclaimer2");
    // It names what answers here, the coach, and no platform's model.
    EXPECT_EQ(harness.text("chatDisclaimerText2"),
              QStringLiteral("The coach can make mistakes.\nPlease double-check responses."));
    const double pillsTop = harness.sceneRect("suggestionPill0").top();
    EXPECT_LE(answer.bottom(), pillsTop);
    EXPECT_LE(disclaimer.bottom(), pillsTop);
    EXPECT_LE(disclaimer.bottom(), listRect.bottom() + 0.5);
    EXPECT_GT(answer.bottom(), listRect.top());
    EXPECT_NEAR(list->property("contentY").toReal(), list->property("contentHeight").toReal() - list->height(), 1.0);
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_LongAnswerAndPills", 300));

    // The pills go: the list still ends at its end, now above the input bar.
    s->setSuggestions({});
    harness.settle(600);
    EXPECT_NEAR(list->property("contentY").toReal(), list->property("contentHeight").toReal() - list->height(), 1.0);

    // Scrolled up by the person, the list stays where they left it when the pills come back.
    const QPointF inList = listRect.center();
    QWheelEvent wheel(inList, harness.window()->mapToGlobal(inList), QPoint(), QPoint(0, 3 * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(harness.window(), &wheel);
    harness.settle(100);
    ASSERT_TRUE(harness.settleUntil([list] { return !list->property("moving").toBool(); }, 5000));
    harness.settle(100);
    const double scrolled = list->property("contentY").toReal();
    ASSERT_LT(scrolled, list->property("contentHeight").toReal() - list->height() - 20);
    s->setSuggestions({"How hard should the strides be?"});
    harness.settle(600);
    EXPECT_NEAR(list->property("contentY").toReal(), scrolled, 0.5);
}

TEST_F(CoachViewsTest, BeforeTheFeedbackIsResolved)
{
    test::QmlHarness harness;
    ASSERT_TRUE(loadChat(harness, {}, false, QVariant()));
    EXPECT_FALSE(harness.item("chatStartOver")->isEnabled());
    EXPECT_TRUE(harness.isShown("feedbackLoading"));
    EXPECT_EQ(harness.text("feedbackLoadingText"), QString("Analyzing your workout\u2026"));
    EXPECT_EQ(harness.findAll("chatRow0").size(), 0);
    harness.root()->setProperty("isFeedbackResolved", true);
    harness.settle();
    EXPECT_TRUE(harness.item("chatStartOver")->isEnabled());
}

TEST_F(CoachViewsTest, StartOverAsksFirst)
{
    test::QmlHarness harness;
    ASSERT_TRUE(loadChat(harness, {assistant("Hi!"), user("Pace?"), assistant("Steady.")}));
    int regenerations = 0;
    auto* presenter = harness.root()->property("presenter").value<WorkoutChatPresenter*>();
    ASSERT_NE(presenter, nullptr);
    QObject::connect(presenter, &WorkoutChatPresenter::feedbackRegenerationRequested, [&] { ++regenerations; });
    ASSERT_TRUE(harness.tap("chatStartOver"));
    harness.settle(250);
    EXPECT_EQ(harness.text("startOverTitle"), QString("Start over?"));
    EXPECT_EQ(harness.text("startOverMessage"),
              QString("This clears the conversation and generates new coach feedback."));
    ASSERT_TRUE(harness.tap("startOverCancel"));
    harness.settle(250);
    EXPECT_EQ(regenerations, 0);
    EXPECT_FALSE(harness.root()->property("showClearConfirmation").toBool());

    // Reset: the owner is asked for new feedback through the screen's signal.
    QSignalSpy asked(harness.root(), SIGNAL(regenerateFeedback()));
    ASSERT_TRUE(harness.tap("chatStartOver"));
    harness.settle(250);
    ASSERT_TRUE(harness.tap("startOverReset"));
    harness.settle(250);
    EXPECT_EQ(regenerations, 1);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(harness.root()->property("showClearConfirmation").toBool());
}

TEST_F(CoachViewsTest, MessageRowsAndTheirRules)
{
    test::QmlHarness harness;
    const QString longText = QString("I want to know everything about my pace, my heart rate and my cadence "
                                     "across every single kilometre of this run, please.");
    ASSERT_TRUE(loadChat(harness, {assistant("Hi! Ask me anything."), user(longText), assistant(tableReply)}));
    harness.settle(700);

    // The greeting cannot be copied; the question and the finished answer can.
    EXPECT_FALSE(harness.find("chatRow0")->findChild<QObject*>("assistantCopy")->property("isEnabled").toBool());
    EXPECT_TRUE(harness.find("chatRow1")->findChild<QObject*>("userBubbleCopy")->property("isEnabled").toBool());
    EXPECT_TRUE(harness.find("chatRow2")->findChild<QObject*>("assistantCopy")->property("isEnabled").toBool());

    // The disclaimer only under the newest answer.
    EXPECT_FALSE(harness.isShown("chatDisclaimer0"));
    EXPECT_TRUE(harness.isShown("chatDisclaimer2"));

    // A long question wraps and keeps 40 points free at the leading edge.
    auto* bubble = harness.find("chatRow1")->findChild<QQuickItem*>("userBubble");
    ASSERT_NE(bubble, nullptr);
    const QRectF rowRect = harness.sceneRect("chatRow1");
    const QRectF bubbleRect = test::QmlHarness::sceneRect(bubble);
    EXPECT_GE(bubbleRect.left() - rowRect.left(), 40 - 0.5);
    EXPECT_NEAR(bubbleRect.right(), rowRect.right(), 0.5);
    EXPECT_GT(bubbleRect.height(), 60); // wrapped onto several lines

    // The answer's table, list and links.
    // (Only the answer has a table and a list; the greeting is one paragraph.)
    const auto cells = harness.findAll("markdownCell");
    ASSERT_EQ(cells.size(), 9);
    EXPECT_EQ(harness.findAll("markdownHeaderCell").size(), 3);
    EXPECT_EQ(cells.at(4)->property("text").toString(), QString("5:41"));
    EXPECT_EQ(cells.at(1)->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
    EXPECT_EQ(cells.at(2)->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
    const auto items = harness.findAll("markdownListItem");
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(test::QmlHarness::accessibleName(qobject_cast<QQuickItem*>(items.at(1))),
              QString("Keep zone 2 runs easy"));
    const auto paragraphs = harness.findAll("markdownParagraph");
    ASSERT_EQ(paragraphs.size(), 3);
    const QString links = paragraphs.last()->property("text").toString();
    EXPECT_EQ(links.count("<a "), 1) << links.toStdString();
    EXPECT_TRUE(links.contains("href=\"https://example.com/pace\"")) << links.toStdString();
    EXPECT_FALSE(links.contains("javascript")) << links.toStdString();
    EXPECT_EQ(test::QmlHarness::accessibleName(qobject_cast<QQuickItem*>(paragraphs.last())),
              QString("Read more at the guide or this."));

    // The copy menu copies exactly the message's text.
    auto* copy = harness.find("chatRow1")->findChild<QObject*>("userBubbleCopy");
    ASSERT_TRUE(QMetaObject::invokeMethod(copy, "copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), longText);

    ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_Conversation", 300));
}

TEST_F(CoachViewsTest, StreamingReply)
{
    test::QmlHarness harness;
    auto messages = QList<ChatMessage>{assistant("Hi! Ask me anything."), user("Show me my splits"), assistant("")};
    ASSERT_TRUE(loadChat(harness, messages));
    auto* s = session(harness);
    s->setResponding(true);
    s->setStreamingReply(true);
    harness.settle(100);
    // No text yet: the dots. The suggestion row fades out over a quarter second.
    EXPECT_TRUE(harness.find("chatRow2")->findChild<QQuickItem*>("typingIndicator")->isVisible());
    EXPECT_TRUE(harness.settleUntil([&harness] { return !harness.isShown("suggestionRow"); }, 3000));
    EXPECT_FALSE(harness.isShown("chatDisclaimer2"));

    // The reply grows chunk by chunk; the list follows it.
    const QString reply =
        tableReply +
        QStringLiteral(
            "\n\n### Next week\n1. An easy 40-minute run\n2. Six hill repeats of 60 seconds\n3. A long run of 12 km\n\n"
            "> Easy days easy, hard days hard.\n\nYou are building a solid base \U0001F3C3 keep it up!");
    for (int end = 20; end <= reply.size() + 20; end += 20) {
        messages.last().text = reply.left(std::min<qsizetype>(end, reply.size()));
        s->setMessages(messages);
        harness.settle(10);
    }
    harness.settle(400);
    auto* list = harness.item("chatList");
    EXPECT_GT(list->property("contentHeight").toReal(), list->height()); // the answer is taller than the screen
    EXPECT_NEAR(list->property("contentY").toReal(), list->property("contentHeight").toReal() - list->height(), 1.0);
    EXPECT_FALSE(harness.find("chatRow2")->findChild<QObject*>("assistantCopy")->property("isEnabled").toBool());
    // Blocks out of view are left undrawn; every block in view is drawn.
    const QRectF view = test::QmlHarness::sceneRect(list);
    int inView = 0;
    for (QObject* object : harness.findAll("markdownBlock0") + harness.findAll("markdownBlock3") +
                               harness.findAll("markdownBlock6") + harness.findAll("markdownBlock9")) {
        auto* block = qobject_cast<QQuickItem*>(object);
        if (block && test::QmlHarness::sceneRect(block).intersects(view)) {
            ++inView;
            EXPECT_EQ(block->opacity(), 1.0) << block->objectName().toStdString();
        }
    }
    EXPECT_GE(inView, 1);
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_Streaming", 300));

    s->setStreamingReply(false);
    s->setResponding(false);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("chatDisclaimer2"));
    EXPECT_TRUE(harness.find("chatRow2")->findChild<QObject*>("assistantCopy")->property("isEnabled").toBool());
}

TEST_F(CoachViewsTest, AReplyAsLongAsTheModelMaySendLeavesTheScreenFree)
{
    test::QmlHarness harness;
    auto messages = QList<ChatMessage>{assistant("Hi! Ask me anything."), user("Tell me everything"), assistant("")};
    ASSERT_TRUE(loadChat(harness, messages));
    auto* s = session(harness);
    s->setResponding(true);
    s->setStreamingReply(true);
    harness.settle(100);
    // The longest the GUI thread went without running a 10 ms timer while one paragraph grows to the most a
    // reply may hold, a thousand characters at a time, as fast as a flooding server sends them.
    StallMeter stalls;
    QElapsedTimer whole;
    whole.start();
    const QString piece = QStringLiteral("and then a little more ").repeated(44);
    while (messages.last().text.size() + piece.size() <= lm::LanguageModelSession::defaultReplyLimit) {
        messages.last().text += piece;
        s->setMessages(messages);
        QCoreApplication::processEvents();
    }
    harness.settle(600);
    // A quit must get through within a second, whatever the reply does.
    EXPECT_LT(stalls.take(), 1000) << "laying the growing text out held the GUI thread";
    // Laying the whole paragraph out again for each piece takes about five times as long as it takes now
    // (12 s against 2.5 s on an idle machine).
    EXPECT_LT(whole.elapsed(), 8000) << "each piece laid the whole text out again";
    // The reply fails at the limit: the error text replaces it.
    messages.last().text = QStringLiteral("Something went wrong. Please try again.");
    s->setMessages(messages);
    s->setStreamingReply(false);
    s->setResponding(false);
    EXPECT_TRUE(harness.settleUntil([&] {
        QStringList shown;
        for (QObject* paragraph : harness.findAll("markdownParagraph"))
            shown.append(paragraph->property("plain").toString());
        return shown == QStringList{messages.first().text, messages.last().text};
    })) << "the error text is not shown alone";
}

namespace {

/// A reply of about `total` characters: a line, a table of `columns` columns and as many rows as fill the rest, a
/// closing line.
QString wideTableReply(int columns, qsizetype total)
{
    QStringList header;
    QStringList rule;
    for (int c = 0; c < columns; ++c) {
        header.append(QStringLiteral("Week %1").arg(c + 1));
        rule.append(QStringLiteral("---:"));
    }
    QString reply = QStringLiteral("Here is every week side by side:\n\n| ") + header.join(QStringLiteral(" | ")) +
                    QStringLiteral(" |\n| ") + rule.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    const QString closing = QStringLiteral("\nKeep the easy days easy.");
    for (int row = 0; reply.size() < total - 200 - closing.size(); ++row) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells.append(
                QStringLiteral("%1:%2").arg(5 + (row + c) % 3).arg((row * 7 + c * 13) % 60, 2, 10, QLatin1Char('0')));
        reply += QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    }
    return reply + closing;
}

/// Collects what Qt writes while it lives: the scene graph reports a texture it could not make only there.
class QtMessages
{
public:
    QtMessages()
    {
        previous_ = qInstallMessageHandler(&QtMessages::handle);
        current_ = this;
    }
    ~QtMessages()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current_)
            current_->lines.append(message);
        if (current_ && current_->previous_)
            current_->previous_(type, context, message);
    }
    static inline QtMessages* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

} // namespace

TEST_F(CoachViewsTest, AHugeAnswerWithAWideTableKeepsTheScreenFreeAndItsCellsApart)
{
    QtMessages qtMessages;
    test::QmlHarness harness;
    auto messages = QList<ChatMessage>{assistant("Hi! Ask me anything."), user("Compare every week"), assistant("")};
    ASSERT_TRUE(loadChat(harness, messages));
    auto* s = session(harness);
    s->setResponding(true);
    s->setStreamingReply(true);
    harness.settle(100);
    const QString reply = wideTableReply(12, 65000);
    ASSERT_GT(reply.size(), 64000);
    ASSERT_LE(reply.size(), lm::LanguageModelSession::defaultReplyLimit);

    // The longest the GUI thread went without running a 10 ms timer: while the answer streams in as fast as a
    // flooding server sends it, when it ends, and when the finished answer is shown again whole.
    StallMeter stalls;
    for (qsizetype end = 500; end < reply.size() + 500; end += 500) {
        messages.last().text = reply.left(std::min(end, reply.size()));
        s->setMessages(messages);
        QCoreApplication::processEvents();
    }
    harness.settle(300);
    const qint64 streamingStall = stalls.take();
    s->setStreamingReply(false);
    s->setResponding(false);
    harness.settle(300);
    const qint64 endStall = stalls.take();
    s->setMessages({});
    harness.settle(100);
    s->setMessages(messages);
    harness.settle(300);
    const qint64 reopenStall = stalls.take();
    // In this sanitized debug build a frame that makes two rows of twelve cells takes about 0.1 s (a tenth of that
    // in a release build), and up to three times as long on a machine busy with other builds; laying the whole
    // table out at once took minutes and 17 GB.
    EXPECT_LT(streamingStall, 500) << "streaming the answer held the GUI thread";
    EXPECT_LT(endStall, 500) << "ending the answer held the GUI thread";
    EXPECT_LT(reopenStall, 500) << "showing the finished answer held the GUI thread";
    // The table is built out to its bound of rows and a row that says more were left out.
    ASSERT_TRUE(
        harness.settleUntil([&] { return harness.findAll("markdownCell").size() == 12 * (tableRowLimit + 1); }, 20000));

    // Every header cell has room for its text, and no two cells of a row overlap.
    const QList<QObject*> headers = harness.findAll("markdownHeaderCell");
    ASSERT_EQ(headers.size(), 12);
    QList<QRectF> cells;
    for (QObject* object : headers) {
        auto* cell = qobject_cast<QQuickItem*>(object);
        EXPECT_GE(cell->width() - cell->property("leftPadding").toReal() - cell->property("rightPadding").toReal(),
                  cell->property("contentWidth").toReal())
            << cell->property("text").toString().toStdString();
        cells.append(QRectF(cell->mapToItem(nullptr, QPointF(0, 0)), cell->size()));
    }
    std::sort(cells.begin(), cells.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (qsizetype i = 1; i < cells.size(); ++i)
        EXPECT_LE(cells.at(i - 1).right(), cells.at(i).left() + 0.5) << "cells " << i - 1 << " and " << i;
    EXPECT_TRUE(qtMessages.lines.filter(QStringLiteral("render target")).isEmpty())
        << qtMessages.lines.join('\n').toStdString();
    EXPECT_TRUE(qtMessages.lines.filter(QStringLiteral("Framebuffer")).isEmpty());
}

TEST_F(CoachViewsTest, AWideTableScrollsSidewaysByShiftWheelTouchpadAndKeys)
{
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        test::QmlHarness harness(size);
        const QString reply = wideTableReply(12, 1200);
        ASSERT_TRUE(
            loadChat(harness, {assistant("Hi! Ask me anything."), user("Compare every week"), assistant(reply)}));
        harness.settle(600);
        auto* scroller = harness.item("markdownTableScroller");
        ASSERT_TRUE(scroller);
        auto* list = harness.item("chatList");
        const qreal maxX = scroller->property("contentWidth").toReal() - scroller->width();
        // Twelve columns never fit a phone; each keeps room for a figure, so the table scrolls in either size.
        ASSERT_GT(maxX, 5);
        EXPECT_LE(harness.sceneRect("markdownTableScroller").right(), harness.sceneRect("chatList").right());
        const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
            const QPointF over = harness.sceneRect("markdownTableScroller").center();
            QWheelEvent event(over, harness.window()->mapToGlobal(over), QPoint(), angle, Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            // Flickable reads the speed of a scroll from the events' time stamps.
            static quint64 timestamp = 100000;
            timestamp += 400;
            event.setTimestamp(timestamp);
            QGuiApplication::sendEvent(harness.window(), &event);
            harness.settle(600);
        };
        // A plain wheel scrolls the conversation, never the table.
        // The table just under the header, with room to scroll either way.
        const auto bringTableIntoView = [&] {
            const qreal top = harness.sceneRect("markdownTableScroller").top() - harness.sceneRect("chatList").top();
            list->setProperty("contentY", std::max(0.0, list->property("contentY").toReal() + top - 120));
            harness.settle(50);
        };
        bringTableIntoView();
        const qreal listY = list->property("contentY").toReal();
        wheel(QPoint(0, 120), Qt::NoModifier);
        EXPECT_EQ(scroller->property("contentX").toReal(), 0.0);
        if (listY > 0) {
            EXPECT_LT(list->property("contentY").toReal(), listY);
        }
        bringTableIntoView();
        // With Shift it scrolls the table sideways, and back.
        wheel(QPoint(0, -2 * 120), Qt::ShiftModifier);
        const qreal shifted = scroller->property("contentX").toReal();
        EXPECT_GT(shifted, 0.0);
        wheel(QPoint(0, 2 * 120), Qt::ShiftModifier);
        EXPECT_LT(scroller->property("contentX").toReal(), shifted);
        // A touchpad's sideways scroll moves it too.
        scroller->setProperty("contentX", 0);
        wheel(QPoint(-2 * 120, 0), Qt::NoModifier);
        EXPECT_GT(scroller->property("contentX").toReal(), 0.0);
        // The keyboard: the table takes the focus, the arrows move a column, End and Home go to the edges.
        scroller->setProperty("contentX", 0);
        scroller->forceActiveFocus(Qt::TabFocusReason);
        harness.settle(50);
        ASSERT_TRUE(scroller->hasActiveFocus());
        QTest::keyClick(harness.window(), Qt::Key_Right);
        harness.settle(50);
        EXPECT_NEAR(scroller->property("contentX").toReal(),
                    std::min(maxX, scroller->parentItem()->property("cellWidth").toReal()), 0.5);
        QTest::keyClick(harness.window(), Qt::Key_End);
        harness.settle(50);
        EXPECT_NEAR(scroller->property("contentX").toReal(), maxX, 0.5);
        QTest::keyClick(harness.window(), Qt::Key_Home);
        harness.settle(50);
        EXPECT_EQ(scroller->property("contentX").toReal(), 0.0);
        if (size.width() < 500) {
            QTest::keyClick(harness.window(), Qt::Key_Right);
            harness.settle(100);
            bringTableIntoView();
            ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_WideTable", 300));
        }
    }
}

TEST_F(CoachViewsTest, AnIdleChatDrawsNothingWhileNothingMoves)
{
    test::QmlHarness harness;
    ASSERT_TRUE(loadChat(harness, {assistant("Hi! Ask me anything."), user("How was my pace?"), assistant(tableReply),
                                   user("And my heart rate?"), assistant("Steady at 151.")}));
    auto* s = session(harness);
    s->setSuggestions({"How hard should the strides be?", "Can I swap a day?"});
    // Everything that comes in has come in: the answers, the pills, the disclaimer.
    harness.settle(2000);
    int frames = 0;
    QObject::connect(harness.window(), &QQuickWindow::frameSwapped, harness.window(), [&frames] { ++frames; });
    harness.settle(2000);
    // The one frame a settle asks for at its end; an animation would draw one at every step (about 125).
    EXPECT_LE(frames, 1) << "something kept animating on an idle chat";
    // A reply that has no text yet shows the dots, which do move.
    auto messages = s->messages();
    messages.append(user("What next?"));
    messages.append(assistant(""));
    s->setMessages(messages);
    s->setResponding(true);
    s->setStreamingReply(true);
    harness.settle(500);
    frames = 0;
    harness.settle(1000);
    EXPECT_GT(frames, 10);
}

TEST_F(CoachViewsTest, SuggestionsAndTheReminderPill)
{
    vexlo::SystemVersion::setMajorVersion(27);
    test::QmlHarness harness;
    ASSERT_TRUE(loadChat(harness, {assistant("Hi! Great run this morning. Ask me anything about it.")}));
    auto* s = session(harness);
    s->setGeneratingSuggestions(true);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("suggestionLoadingPill"));
    EXPECT_TRUE(s->property("isGeneratingSuggestions").toBool());
    EXPECT_TRUE(
        suggestionLoadingMessages().contains(harness.find("suggestionLoadingPill")->property("text").toString()));
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_Greeting", 300));

    s->setGeneratingSuggestions(false);
    s->setSuggestions({"How was my pace?", "Was I in zone 2?", "What should I run next?"});
    s->setShowsReminderPill(true);
    harness.settle(300);
    EXPECT_FALSE(harness.isShown("suggestionLoadingPill"));
    EXPECT_TRUE(harness.isShown("reminderPill"));
    EXPECT_EQ(harness.text("suggestionPill1"), QString("Was I in zone 2?"));
    EXPECT_EQ(harness.accessibleName("reminderPill"), s->reminderPillLabel());
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_Suggestions", 300));

    // Tapping a pill leaves it alone in the row and clears what was typed.
    type(harness, "half-typed");
    ASSERT_TRUE(harness.tap("suggestionPill0"));
    EXPECT_EQ(harness.find("chatInput")->property("text").toString(), QString());
    EXPECT_EQ(harness.findAll("suggestionPill0").size(), 1);
    EXPECT_EQ(harness.text("suggestionPill0"), QString("How was my pace?"));
    EXPECT_TRUE(harness.findAll("suggestionPill1").isEmpty());
    EXPECT_FALSE(harness.isShown("reminderPill"));
}

TEST_F(CoachViewsTest, ReminderReceiptsInEveryState)
{
    vexlo::SystemVersion::setMajorVersion(27);
    test::QmlHarness harness;
    ChatReminderReceipt receipt;
    receipt.id = QUuid::createUuid();
    receipt.title = QStringLiteral("Tempo run, 30 minutes");
    receipt.dueDate = QDateTime(QDate(2026, 5, 5), QTime(18, 30), QTimeZone::utc());
    receipt.identifier = QStringLiteral("reminder-1");
    QList<ChatMessage> messages{assistant("Hi!"), user("Remind me to do a tempo run")};
    const ChatReminderReceipt::State states[] = {ChatReminderReceipt::State::added, ChatReminderReceipt::State::removed,
                                                 ChatReminderReceipt::State::failed};
    ChatMessage adding = assistant("Adding it to your reminders.");
    adding.isAddingReminder = true;
    messages.append(adding);
    for (const auto state : states) {
        ChatMessage m = assistant("Done: I added it to your reminders.");
        receipt.state = state;
        m.reminderReceipt = receipt;
        messages.append(m);
    }
    ASSERT_TRUE(loadChat(harness, messages));
    harness.settle(300);
    const auto child = [&](const char* row, const char* name) {
        return harness.find(row)->findChild<QQuickItem*>(name);
    };
    EXPECT_TRUE(child("chatReceipt2", "receiptAdding")->isVisible());
    EXPECT_EQ(child("chatReceipt2", "receiptAdding")->property("text").toString(), QString("Adding reminder\u2026"));
    EXPECT_TRUE(child("chatReceipt2", "receiptProgress")->isVisible());
    EXPECT_TRUE(child("chatReceipt3", "receiptUndo")->isVisible());
    EXPECT_EQ(child("chatReceipt3", "receiptUndo")->property("text").toString(), QString("Undo"));
    EXPECT_EQ(child("chatReceipt3", "receiptDue")->property("text").toString(), QString("Tue, May 5, 6:30\u202fPM"));
    EXPECT_EQ(child("chatReceipt3", "receiptIcon")->property("name").toString(), QString("bell.badge.fill"));
    EXPECT_TRUE(child("chatReceipt4", "receiptTitle")->property("font").value<QFont>().strikeOut());
    EXPECT_EQ(child("chatReceipt4", "receiptIcon")->property("name").toString(), QString("bell.slash"));
    EXPECT_EQ(child("chatReceipt4", "receiptStatus")->property("text").toString(), QString("Removed"));
    EXPECT_EQ(child("chatReceipt5", "receiptStatus")->property("text").toString(), QString("Couldn't remove"));
    EXPECT_FALSE(child("chatReceipt5", "receiptUndo")->isVisible());

    harness.item("chatList")->setProperty("contentY", 10000);
    harness.settle(100);
    harness.item("chatList")
        ->setProperty("contentY", std::max(0.0, harness.item("chatList")->property("contentHeight").toReal() -
                                                    harness.item("chatList")->height()));
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachChat_Receipts", 300));

    // Before system version 27 there are no receipt cards.
    vexlo::SystemVersion::setMajorVersion(26);
    session(harness)->setMessages(messages); // the rows read the version again
    harness.settle();
}

const QByteArray receiptHost = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Coach
Rectangle {
    id: root
    color: Colors.appBackground
    property int undos: 0
    property int opens: 0
    ReminderReceiptCard {
        objectName: "card"
        x: 16; y: 16; width: root.width - 32
        look: ChatMessageListModel.Added
        title: "Tempo run"
        due: "Tue 5 May, 6:30 PM"
        onUndo: root.undos += 1
        onOpen: root.opens += 1
    }
}
)";

TEST_F(CoachViewsTest, ReceiptCardTaps)
{
    test::QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(receiptHost));
    ASSERT_TRUE(harness.tap("receiptUndo"));
    EXPECT_EQ(harness.root()->property("undos").toInt(), 1);
    ASSERT_TRUE(harness.tap("receiptText"));
    EXPECT_EQ(harness.root()->property("opens").toInt(), 1);
    EXPECT_EQ(harness.accessibleName("receiptText"), QString("Tempo run, Tue 5 May, 6:30 PM"));
}

const QByteArray pillHost = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Coach
Rectangle {
    id: root
    color: Colors.appBackground
    property int taps: 0
    Column {
        x: 16; y: 16; spacing: 8
        SuggestionPill { objectName: "pill"; text: "How was my pace?"; onClicked: root.taps += 1 }
        SuggestionLoadingPill { objectName: "loading"; messages: ["Only one\u2026"] }
    }
}
)";

TEST_F(CoachViewsTest, PillsTakeTapsOnTheirWholeCapsule)
{
    test::QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(pillHost));
    EXPECT_EQ(harness.text("loading"), QStringLiteral("Only one\u2026"));
    EXPECT_EQ(harness.accessibleRole("loading"), QAccessible::StaticText); // nothing to press
    EXPECT_EQ(harness.accessibleRole("pill"), QAccessible::Button);
    // A tap in the padding, just inside the capsule's end, counts once.
    const QRectF pill = harness.sceneRect("pill");
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(int(pill.right()) - 4, int(pill.center().y())));
    harness.settle();
    EXPECT_EQ(harness.root()->property("taps").toInt(), 1);
}

const QByteArray feedbackHost = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Coach
Rectangle {
    id: root
    color: Colors.appBackground
    property var feedback
    property bool generating: false
    property string kind: "Running"
    Column {
        x: 16; y: 24; width: root.width - 32
        spacing: 12
        WorkoutCoachFeedbackView {
            objectName: "card"
            width: parent.width
            workoutType: root.kind
            feedback: root.feedback
            isGenerating: root.generating
        }
        Rectangle { objectName: "below"; width: parent.width; height: 10; color: "transparent" }
    }
}
)";

TEST_F(CoachViewsTest, FeedbackCardStates)
{
    test::QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(feedbackHost));
    // Nothing at all: no space taken.
    EXPECT_FALSE(harness.isShown("card"));
    EXPECT_NEAR(harness.sceneRect("below").top(), 24, 0.5);

    harness.root()->setProperty("generating", true);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("feedbackLoading"));
    EXPECT_EQ(harness.text("feedbackTitle"), QString("AI Coach"));
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachFeedback_Loading", 300));

    // A short note: the text only, no sections.
    harness.root()->setProperty("generating", false);
    harness.root()->setProperty("feedback",
                                QVariantMap{{"feedback", "Nice and easy. Recovery runs like this build your base."},
                                            {"tips", QStringList{}},
                                            {"tryNextTime", ""}});
    harness.settle(300);
    EXPECT_FALSE(harness.isShown("feedbackLoading"));
    EXPECT_EQ(harness.text("feedbackText"), QString("Nice and easy. Recovery runs like this build your base."));
    EXPECT_FALSE(harness.isShown("feedbackSections"));
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachFeedback_ShortNote", 300));

    // Only a next-time suggestion: its section without the tips label.
    harness.root()->setProperty("feedback",
                                QVariantMap{{"feedback", "Good."}, {"tips", QStringList{}}, {"tryNextTime", "Hills"}});
    harness.settle();
    EXPECT_TRUE(harness.isShown("feedbackNext"));
    EXPECT_FALSE(harness.isShown("feedbackTips"));

    // The full card: tips numbered in order, in the kind's colour.
    harness.root()->setProperty("feedback", fullFeedback());
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("feedbackTips"));
    EXPECT_EQ(harness.text("feedbackTipsLabel"), QString("Tips"));
    EXPECT_EQ(harness.text("feedbackNextLabel"), QString("Try next time"));
    const auto numbers = harness.findAll("feedbackTipNumber");
    ASSERT_EQ(numbers.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(numbers.at(i)->property("text").toString(), QString::number(i + 1));
    const QColor runColor = harness.find("feedbackTipBadge")->property("color").value<QColor>();
    ASSERT_TRUE(harness.grabPngLightAndDark("CoachFeedback_Full", 300));
    harness.root()->setProperty("kind", "Parkour");
    harness.settle();
    const QColor otherColor = harness.find("feedbackTipBadge")->property("color").value<QColor>();
    EXPECT_NE(runColor, otherColor);
    harness.root()->setProperty("kind", "Other");
    harness.settle();
    EXPECT_EQ(harness.find("feedbackTipBadge")->property("color").value<QColor>(), otherColor);

    // While generating, the text reveals from its start.
    harness.root()->setProperty("generating", true);
    harness.settle(700);
    EXPECT_TRUE(harness.isShown("feedbackText"));
}

} // namespace
} // namespace vexlo::coach
