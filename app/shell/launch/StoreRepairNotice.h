#pragma once
// What the person is told, once, after a damaged store was set aside at launch and a fresh one took its place:
// which store, what comes back on its own and what is gone. The damaged files stay beside the new ones.
#include <QObject>
#include <QString>
#include <QStringList>

namespace vexlo {

class StoreRepairNotice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY isShownChanged)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)

public:
    /// The stores the app rebuilds when it finds them damaged.
    enum class Store { workouts, health, settings, reminders, notifications, tasks };

    /// Shown while `repaired` holds a store, until `dismiss`.
    explicit StoreRepairNotice(const QList<Store>& repaired, QObject* parent = nullptr);

    /// A store set aside after the launch (one opened on first use): shown again, naming only the stores not told
    /// yet. A store already told is not told twice.
    void add(Store store);

    bool isShown() const { return shown_; }
    QString title() const;
    /// One paragraph a repaired store, in the order of `Store`.
    QString message() const { return message_; }
    QString buttonText() const;
    Q_INVOKABLE void dismiss();

    static QString messageFor(const QList<Store>& repaired);

Q_SIGNALS:
    void isShownChanged();

private:
    QList<Store> told_;
    QList<Store> untold_;
    QString message_;
    bool shown_ = false;
};

} // namespace vexlo
