#pragma once
// The reminders store's access question, as the root view shows it: a title, a line on what the app does with
// reminders, and two buttons. The store asks through its prompt (ReminderStore::setPermissionPrompt); the person's
// choice goes back through `answer`.
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace vexlo::reminders {

class ReminderStore;

/// Up while the store waits for an answer. Lives on the GUI thread; QML reads the installed one as the singleton
/// `ReminderAccess`.
class ReminderAccessQuestion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY questionChanged)
    Q_PROPERTY(QString title READ title NOTIFY questionChanged)
    Q_PROPERTY(QString message READ message NOTIFY questionChanged)
    Q_PROPERTY(QString allowText READ allowText CONSTANT)
    Q_PROPERTY(QString denyText READ denyText CONSTANT)

public:
    explicit ReminderAccessQuestion(QObject* parent = nullptr);
    /// A question that goes while the store waits leaves it unanswered: nothing is stored.
    ~ReminderAccessQuestion() override;

    /// Becomes the question `store` asks and the instance QML reads.
    void install(ReminderStore& store);

    /// Shows the question for `applicationName` until `answer` is given.
    void ask(const QString& applicationName, std::function<void(bool allowed)> answer);
    /// The person's choice.
    Q_INVOKABLE void answer(bool allowed);

    bool isShown() const { return static_cast<bool>(answer_); }
    QString title() const;
    QString message() const;
    QString allowText() const;
    QString denyText() const;

    static ReminderAccessQuestion* installed();

Q_SIGNALS:
    void questionChanged();

private:
    QString applicationName_;
    std::function<void(bool)> answer_;
    ReminderStore* store_ = nullptr;
};

/// The installed question as the QML singleton `ReminderAccess`.
struct ReminderAccessSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::reminders::ReminderAccessQuestion)
    QML_NAMED_ELEMENT(ReminderAccess)
    QML_SINGLETON

public:
    static ReminderAccessQuestion* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

} // namespace vexlo::reminders
