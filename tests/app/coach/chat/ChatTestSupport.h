/*
 * The fakes talk back to the session through a shared ReminderReceiptInbox: the request tool puts
 * a summary or a refusal in it, and the reminder tool claims and stages a receipt there.
 * FakeToolbox builds these tools around the inbox it is handed and keeps lists of the removals,
 * openings and reminder workouts it saw, which a test reads afterwards. The tools reply before
 * call() returns, while a removal answers through the event loop, so a test must let the loop run
 * to see its result. The free functions build inputs and take recorded request bodies apart.
 */
#pragma once
// What the coach chat tests share: workouts, a model at a scripted server, and a toolbox whose tools answer
// fixed texts, whose reminder tool stages a receipt and whose removal succeeds or fails as the test says.

#include "app/coach/chat/WorkoutChatSession.h"
#include "platform/lm/Tool.h"
#include "tests/support/ScriptedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <deque>

namespace vexlo::testing {

// Malformed text fails the test but still returns an empty object. The check is an EXPECT because
// an ASSERT can't be used in a function that returns a value.
inline QJsonObject script(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return object;
}

// The defaults give an on-device model without reasoning, so a test names the kind and canReason
// only when it is about the private cloud or reasoning.
inline lm::LanguageModel modelAt(const QUrl& address, lm::LanguageModel::Kind kind = lm::LanguageModel::Kind::onDevice,
                                 bool canReason = false)
{
    lm::LanguageModel model;
    model.kind = kind;
    model.address = address;
    model.modelName = QStringLiteral("scripted");
    model.canReason = canReason;
    return model;
}

// The values agree with one another: 1800 seconds are 30 minutes, and 30 minutes over 5 km give
// the pace of 6. Tests spell out the start, Thursday 31 December 2026 at 7:30 UTC, so changing it
// breaks their expected texts.
inline WorkoutData runningWorkout()
{
    WorkoutData workout;
    // Fixed rather than random, so that two calls describe the same workout and a recorded id can
    // be compared with runningWorkout().id.
    workout.id = QUuid(QStringLiteral("{6F1D2C3B-0000-4000-8000-00000000A001}"));
    workout.workoutType = QStringLiteral("Running");
    workout.startDate = QDateTime(QDate(2026, 12, 31), QTime(7, 30), QTimeZone::utc());
    workout.endDate = workout.startDate.addSecs(1800);
    workout.duration = 1800;
    workout.distance = 5000;
    workout.activeEngery = 320;
    workout.totalEngery = 380;
    workout.averageHeartRate = 150;
    workout.averagePace = 6;
    return workout;
}

/// A tool that answers one fixed text and counts its calls.
class FixedTool : public lm::Tool
{
public:
    FixedTool(QString name, QString answer) : name_(std::move(name)), answer_(std::move(answer)) {}
    QString name() const override { return name_; }
    QString description() const override { return QStringLiteral("Looks up ") + name_; }
    lm::GenerationSchema arguments() const override
    {
        return lm::GenerationSchema::object(QStringLiteral("Arguments"), {});
    }
    // Replies within the call, so the count is already raised when the model session receives the
    // answer.
    void call(const QJsonObject&, std::function<void(QString)> reply) override
    {
        ++calls;
        reply(answer_);
    }
    int calls = 0;

private:
    QString name_;
    QString answer_;
};

/// Records what the person asked for, or that access was refused.
class FakeRequestTool : public lm::Tool
{
public:
    FakeRequestTool(std::shared_ptr<ReminderReceiptInbox> inbox, bool accessDenied)
        : inbox_(std::move(inbox)), accessDenied_(accessDenied)
    {
    }
    QString name() const override { return QStringLiteral("requestReminder"); }
    QString description() const override { return QStringLiteral("Records a reminder request."); }
    lm::GenerationSchema arguments() const override
    {
        return lm::GenerationSchema::object(QStringLiteral("Arguments"),
                                            {{QStringLiteral("summary"), lm::GenerationSchema::string()}});
    }
    // Leaves either a refusal or a request in the inbox, never both. A refusal returns early, so
    // no summary is there to start a reminder turn.
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override
    {
        if (accessDenied_) {
            inbox_->setAccessDenied();
            return reply(QStringLiteral("No access."));
        }
        inbox_->setRequest(arguments.value(QStringLiteral("summary")).toString());
        reply(QStringLiteral("Being added."));
    }

private:
    std::shared_ptr<ReminderReceiptInbox> inbox_;
    bool accessDenied_;
};

/// Writes nothing anywhere: stages a receipt for the title once a turn.
class FakeReminderTool : public lm::Tool
{
public:
    FakeReminderTool(std::shared_ptr<ReminderReceiptInbox> inbox, QString identifier)
        : inbox_(std::move(inbox)), identifier_(std::move(identifier))
    {
    }
    QString name() const override { return QStringLiteral("addWorkoutReminder"); }
    QString description() const override { return QStringLiteral("Adds a reminder."); }
    lm::GenerationSchema arguments() const override
    {
        return lm::GenerationSchema::object(QStringLiteral("Arguments"),
                                            {{QStringLiteral("title"), lm::GenerationSchema::string()},
                                             {QStringLiteral("date"), lm::GenerationSchema::string()}});
    }
    // The receipt exists only if the model really calls this tool, which lets a test tell a
    // reminder that was added from one that was merely announced in words.
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override
    {
        // The claim comes before the receipt is built, so a refused claim leaves what was staged
        // earlier untouched and still gives the model an answer.
        if (!inbox_->claimStage())
            return reply(QStringLiteral("Already added."));
        ChatReminderReceipt receipt;
        receipt.id = QUuid::createUuid();
        receipt.title = arguments.value(QStringLiteral("title")).toString();
        // An ISO date such as 2027-01-02 becomes 7:00 UTC on that day. A missing or unreadable
        // date gives an invalid due date, and the receipt is staged all the same.
        receipt.dueDate = QDateTime(QDate::fromString(arguments.value(QStringLiteral("date")).toString(), Qt::ISODate),
                                    QTime(7, 0), QTimeZone::utc());
        receipt.identifier = identifier_;
        inbox_->stage(receipt);
        reply(QStringLiteral("Added."));
    }

private:
    std::shared_ptr<ReminderReceiptInbox> inbox_;
    QString identifier_;
};

// The interface's methods are const, so the lists they write to are mutable. Tests keep hold of
// the toolbox they put in the environment and read these lists from it.
class FakeToolbox : public CoachToolbox
{
public:
    // Makes new tools on each call, so call counts are not shared between sessions. The order
    // matters: tests compare the tool names in a request as an ordered list.
    QList<std::shared_ptr<lm::Tool>> coachTools() const override
    {
        QList<std::shared_ptr<lm::Tool>> tools;
        for (const char* name :
             {"getCurrentDateTime", "getWorkoutHistory", "getHealthData", "getPeriodSummary", "getFitnessTrend"})
            tools.append(std::make_shared<FixedTool>(QString::fromLatin1(name), QStringLiteral("No data.")));
        return tools;
    }
    std::shared_ptr<lm::Tool> reminderRequestTool(std::shared_ptr<ReminderReceiptInbox> inbox) const override
    {
        // The flag is copied into the tool here, so a test must set accessDenied before the tool
        // is made; a later change does not reach it.
        return std::make_shared<FakeRequestTool>(std::move(inbox), accessDenied);
    }
    std::shared_ptr<lm::Tool> reminderTool(std::shared_ptr<ReminderReceiptInbox> inbox,
                                           const WorkoutData& workout) const override
    {
        reminderWorkouts.append(workout.id);
        return std::make_shared<FakeReminderTool>(std::move(inbox), QStringLiteral("reminder-1"));
    }
    void removeReminder(const QString& identifier, std::function<void(bool)> done) const override
    {
        removals.append(identifier);
        // Each removal uses up one scripted result, and an empty queue means success. With {false,
        // true} the first removal fails, the second succeeds, and so would a third.
        const bool removed = removalResults.empty() ? true : removalResults.front();
        if (!removalResults.empty())
            removalResults.pop_front();
        // The answer is queued, so the caller returns first and the receipt's state changes only
        // once the event loop runs. The result was read above and is captured by value, so later
        // edits to the queue do not alter it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, removed] { done(removed); }, Qt::QueuedConnection);
    }
    void openReminder(const QString& identifier) const override { opened.append(identifier); }

    bool accessDenied = false;
    mutable std::deque<bool> removalResults;
    mutable QStringList removals;
    mutable QStringList opened;
    mutable QList<QUuid> reminderWorkouts;
};

/// The texts of the request's messages of one role, in order.
inline QStringList contents(const QJsonObject& request, const QString& role)
{
    // A message of the role whose content is not a string still adds an empty text, so positions
    // in the list match the request's messages of that role.
    QStringList texts;
    for (const auto& message : request.value(QStringLiteral("messages")).toArray()) {
        if (message.toObject().value(QStringLiteral("role")).toString() == role)
            texts.append(message.toObject().value(QStringLiteral("content")).toString());
    }
    return texts;
}

// Gives an empty list when the request carries no tools, since a missing key reads as an empty
// array.
inline QStringList toolNames(const QJsonObject& request)
{
    QStringList names;
    for (const auto& tool : request.value(QStringLiteral("tools")).toArray())
        names.append(
            tool.toObject().value(QStringLiteral("function")).toObject().value(QStringLiteral("name")).toString());
    return names;
}

} // namespace vexlo::testing
