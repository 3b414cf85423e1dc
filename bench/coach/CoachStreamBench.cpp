// The coach's answer streaming into the chat screen: a reply of 2,000 tokens arriving at 100 tokens a second, the
// chat's last message growing by one token every 10 ms as each streamed snapshot replaces it. The GUI thread
// keeps turning (and drawing) meanwhile; its longest pause is set against the 16.7 ms of one frame.
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/views/WorkoutChats.h"
#include "bench/support/Bench.h"
#include "bench/support/RenderFrame.h"
#include "platform/ui/style/Fonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vexlo_CoachPlugin)

namespace {

using namespace vexlo;

const QSize windowSize(393, 852);
constexpr double frameBudgetSeconds = 1.0 / 60.0;

/// The tokens of a long coach answer: paragraphs, headings, lists and tables, as a model writes them, about four
/// characters a token.
QStringList replyTokens(int count)
{
    const QString section = QStringLiteral(
        "## Week plan\n\nYour **easy pace** sits near 6:10 per km, and your heart rate stayed in *zone 2* for most "
        "of the run. That is exactly where base building happens.\n\n| day | session | pace |\n|:---|:---|---:|\n"
        "| Mon | rest | - |\n| Tue | 6 x 400 m | 4:50 |\n| Thu | easy 40 min | 6:10 |\n| Sat | long 12 km | 6:20 |\n\n"
        "- Keep `easy` days easy\n- Add strides after two easy runs\n- Sleep at least seven hours\n\n"
        "1. Warm up for ten minutes\n2. Run the intervals at an even effort\n3. Cool down with a walk\n\n"
        "> Consistency beats intensity.\n\n");
    QStringList tokens;
    QString pending;
    int at = 0;
    while (tokens.size() < count) {
        pending += section.at(at % section.size());
        ++at;
        // Tokens end after a space or a line break, or at four characters.
        if (pending.size() >= 4 || pending.endsWith(QLatin1Char(' ')) || pending.endsWith(QLatin1Char('\n'))) {
            tokens.append(pending);
            pending.clear();
        }
    }
    return tokens;
}

struct Scene
{
    WorkoutChatStore store;
    coach::NoAppSettingsLink settings;
    coach::WorkoutChats chats{store, settings};
    coach::WorkoutChats* previousChats = nullptr;
    std::shared_ptr<WorkoutChatSession> session;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QObject> object;
    std::unique_ptr<QQuickWindow> window;
    QList<ChatMessage> messages;
    QString error;

    Scene()
    {
        WorkoutChatInputs inputs;
        inputs.workout.id = QUuid::createUuid();
        inputs.workout.workoutType = QStringLiteral("Running");
        inputs.workout.startDate = QDateTime::currentDateTime();
        inputs.workout.duration = 1800;
        inputs.workout.distance = 5000;
        previousChats = coach::WorkoutChats::install(&chats);
        session = store.session(inputs);
        messages = {ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Hi! Ask me anything.")),
                    ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Plan my next week")),
                    ChatMessage::make(ChatMessage::Role::assistant)};
        session->setMessages(messages);

        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
        component = std::make_unique<QQmlComponent>(
            engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Coach/WorkoutChatView.qml")));
        window = std::make_unique<QQuickWindow>();
        window->resize(windowSize);
        object.reset(component->createWithInitialProperties(
            {{QStringLiteral("session"), QVariant::fromValue(session.get())},
             {QStringLiteral("title"), QStringLiteral("Morning Run")},
             {QStringLiteral("isFeedbackResolved"), true},
             {QStringLiteral("feedback"), QVariantMap{{QStringLiteral("feedback"), QStringLiteral("A steady run.")},
                                                      {QStringLiteral("tips"), QStringList{}},
                                                      {QStringLiteral("tryNextTime"), QString()}}}}));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            error = component->errorString();
            return;
        }
        item->setParentItem(window->contentItem());
        item->setSize(windowSize);
        window->show();
        if (!bench::renderFrame(*window))
            error = QStringLiteral("no frame was drawn");
    }

    ~Scene()
    {
        object.reset();
        window.reset();
        coach::WorkoutChats::install(previousChats);
    }

    /// Turns of the GUI thread's event loop in the last stream that took longer than a frame. Counted as they
    /// end: a list of every turn (millions of them) would itself stall the loop while it grows.
    qint64 turnsOverBudget = 0;

    /// Ends one turn: its time counts once, and the clock starts on the next.
    void endTurn(QElapsedTimer& sinceTurn, qint64& longestNs)
    {
        const qint64 turn = sinceTurn.nsecsElapsed();
        sinceTurn.restart();
        longestNs = std::max(longestNs, turn);
        if (turn > qint64(frameBudgetSeconds * 1e9))
            ++turnsOverBudget;
    }

    /// Streams `tokens` one every 10 ms; returns the longest time in milliseconds between two turns of the GUI
    /// thread's event loop, the token updates and the drawing included.
    double stream(const QStringList& tokens)
    {
        turnsOverBudget = 0;
        messages.last().text.clear();
        session->setMessages(messages);
        session->setResponding(true);
        session->setStreamingReply(true);
        QElapsedTimer elapsed;
        QElapsedTimer sinceTurn;
        elapsed.start();
        sinceTurn.start();
        qint64 longestNs = 0;
        qint64 due = 0;
        int sent = 0;
        while (sent < tokens.size()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (elapsed.nsecsElapsed() >= due) {
                messages.last().text += tokens.at(sent++);
                session->setMessages(messages);
                due += 10'000'000;
            }
            endTurn(sinceTurn, longestNs);
        }
        // Let the last reveal finish before the answer ends, as a reply's end would.
        while (elapsed.nsecsElapsed() < due + 500'000'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            endTurn(sinceTurn, longestNs);
        }
        session->setStreamingReply(false);
        session->setResponding(false);
        bench::renderFrame(*window);
        return double(longestNs) / 1e6;
    }
};

void BM_coachStream_LongestPause(benchmark::State& state)
{
    ui::Fonts::install();
    Scene scene;
    if (!scene.error.isEmpty()) {
        state.SkipWithError(qPrintable(scene.error));
        return;
    }
    const int count = bench::smokeRun() ? 100 : 2000;
    const QStringList tokens = replyTokens(count);
    // Warm the caches (glyphs, shaders, components) with a short answer first.
    scene.stream(replyTokens(40));
    double longestMs = 0;
    for (auto _ : state) {
        const double pause = scene.stream(tokens);
        longestMs = std::max(longestMs, pause);
        state.SetIterationTime(pause / 1000.0);
    }
    bench::addFigure(QStringLiteral("coach stream: longest GUI thread pause"), longestMs, "ms");
    // On a shared machine a single descheduling can make the longest pause; how many turns ran over a frame
    // tells that apart from work that is too slow.
    bench::addFigure(QStringLiteral("coach stream: turns over the frame budget"), double(scene.turnsOverBudget),
                     "turns");
}

/// The frame budget as a benchmark of its own, so the goal line can set the pause against it.
void BM_coachStream_FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(frameBudgetSeconds);
}

const bool registered = [] {
    auto* pause = benchmark::RegisterBenchmark("BM_coachStream_LongestPause", BM_coachStream_LongestPause);
    auto* budget = benchmark::RegisterBenchmark("BM_coachStream_FrameBudget", BM_coachStream_FrameBudget);
    pause->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    budget->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    bench::addGoal(QStringLiteral("coach_stream_pause"),
                   QStringLiteral("BM_coachStream_LongestPause/iterations:1/manual_time"),
                   QStringLiteral("BM_coachStream_FrameBudget/iterations:1/manual_time"), 1.0);
    return true;
}();

} // namespace
