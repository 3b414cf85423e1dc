#pragma once
// What the chat screens share: the workouts' chats and the way to the system's settings for the app, where the
// person lets reminders alert. The composition root builds one and installs it as the QML singleton `WorkoutChats`;
// a chat screen hands it to its presenter.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo {
class WorkoutChatStore;
}

namespace vexlo::coach {

/// Opens the system's settings for the app.
class AppSettingsLink
{
public:
    virtual ~AppSettingsLink() = default;
    virtual void openSettings() = 0;
};

/// Opens nothing, on purpose: for a system with no settings to open.
class NoAppSettingsLink final : public AppSettingsLink
{
public:
    void openSettings() override {}
};

class WorkoutChats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    /// Both outlive this.
    WorkoutChats(WorkoutChatStore& store, AppSettingsLink& settings, QObject* parent = nullptr);

    WorkoutChatStore& store() const { return store_; }
    void openSettings() const { settings_.openSettings(); }

    /// Becomes the instance QML reads (null: none); gives back the one installed before.
    static WorkoutChats* install(WorkoutChats* chats);
    static WorkoutChats* create(QQmlEngine*, QJSEngine*);

private:
    WorkoutChatStore& store_;
    AppSettingsLink& settings_;
};

} // namespace vexlo::coach
