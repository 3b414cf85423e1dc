#pragma once
// The small reminders sheet that opening one reminder shows: its title, due date, notes and list, with "Done" to
// close it and "Delete Reminder" to remove it. The app opens it with `show(identifier)`.
#include "platform/reminders/ReminderStore.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::reminders {

/// The sheet's state; every text it shows is formatted here. Lives on the GUI thread; QML reads the installed one
/// as the singleton `ReminderDetails`.
class ReminderDetails : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    /// False while the reminder is being read.
    Q_PROPERTY(bool loaded READ loaded NOTIFY contentChanged)
    /// False once loaded when there is no such reminder (deleted meanwhile, or no access).
    Q_PROPERTY(bool found READ found NOTIFY contentChanged)
    Q_PROPERTY(QString identifier READ identifier NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY contentChanged)
    Q_PROPERTY(QString dueText READ dueText NOTIFY contentChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY contentChanged)
    /// The sheet's header: the reminder's list, or "Reminder" while there is none to name.
    Q_PROPERTY(QString headerText READ headerText NOTIFY contentChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY contentChanged)
    /// The sentence shown in place of the reminder when it is not found, or when deleting failed.
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY contentChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel CONSTANT)
    Q_PROPERTY(QString listLabel READ listLabel CONSTANT)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    Q_PROPERTY(QString deleteText READ deleteText CONSTANT)
    Q_PROPERTY(QString accessibleTitle READ accessibleTitle NOTIFY contentChanged)
    Q_PROPERTY(QString dateAccessibleText READ dateAccessibleText NOTIFY contentChanged)
    Q_PROPERTY(QString listAccessibleText READ listAccessibleText NOTIFY contentChanged)

public:
    explicit ReminderDetails(ReminderStore& store, QObject* parent = nullptr);

    /// Opens the sheet at the reminder stored under `identifier` and reads it.
    Q_INVOKABLE void show(const QString& identifier);
    Q_INVOKABLE void close();
    /// Removes the reminder shown and closes the sheet; a refusal stays on the sheet as `message`.
    Q_INVOKABLE void deleteReminder();

    bool isShown() const { return shown_; }
    bool loaded() const { return loaded_; }
    bool found() const { return found_.has_value(); }
    QString identifier() const { return identifier_; }
    QString title() const;
    QString notes() const;
    QString dueText() const;
    QString listTitle() const;
    QString headerText() const;
    bool completed() const;
    QString message() const { return message_; }
    bool deleting() const { return deleting_; }
    QString dateLabel() const;
    QString listLabel() const;
    QString doneText() const;
    QString deleteText() const;
    QString accessibleTitle() const;
    /// The due date and list rows as one spoken line each ("Date, Wednesday, January 6, 2027 at 6:45 PM").
    QString dateAccessibleText() const;
    QString listAccessibleText() const;

    /// The due date as the sheet writes it: the weekday, day, month and year, and the time when it has one.
    static QString dueDateText(const DueDateComponents& due);

    /// Becomes the instance QML reads.
    void install();

Q_SIGNALS:
    void isShownChanged();
    void contentChanged();
    /// The reminder shown was deleted from the sheet.
    void reminderDeleted(const QString& identifier);

private:
    ReminderStore& store_;
    bool shown_ = false;
    bool loaded_ = false;
    bool deleting_ = false;
    QString identifier_;
    std::optional<StoredReminder> found_;
    QString message_;
    /// Answers to an older `show` are dropped.
    int generation_ = 0;
};

/// The installed sheet as the QML singleton `ReminderDetails`.
struct ReminderDetailsSingleton
{
    Q_GADGET
    QML_FOREIGN(vexlo::reminders::ReminderDetails)
    QML_NAMED_ELEMENT(ReminderDetails)
    QML_SINGLETON

public:
    static ReminderDetails* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

} // namespace vexlo::reminders
