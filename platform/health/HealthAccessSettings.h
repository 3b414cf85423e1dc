#pragma once
// The health store's access screen for one app, as the platform's settings keep it: every type the app uses, in
// two lists (the types it may write, the types it may read), each with a switch. Turning a switch stores the
// answer in the store's authorization file at once, as the platform's own settings app would; the app's next
// write or query sees it. The app opens the screen (`show`) where it sends people to change what they allowed.
#include "platform/core/SerialQueue.h"
#include "platform/health/HealthTypes.h"

#include <QAbstractListModel>
#include <QObject>

#include <memory>

namespace vexlo::health {

class HealthDatabase;

/// One list of the screen: the types by name in alphabetical order, each with whether it is allowed.
class HealthAccessToggleModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int allowedCount READ allowedCount NOTIFY allowedCountChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, AllowedRole };
    Q_ENUM(Role)

    struct Row
    {
        ObjectType type;
        QString name;
        bool allowed = false;
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return static_cast<int>(rows_.size()); }
    int allowedCount() const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTypes(const TypeSet& types);
    /// The row of `type`, or -1.
    int rowOf(ObjectType type) const;
    const QList<Row>& rows() const { return rows_; }
    void setAllowed(int row, bool allowed);

Q_SIGNALS:
    void countChanged();
    void allowedCountChanged();

private:
    QList<Row> rows_;
};

/// The screen's state. Lives on the GUI thread; the store's file is read and written on a queue of its own.
class HealthAccessSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    /// False until the stored answers have been read since the screen opened.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString shareHeader READ shareHeader CONSTANT)
    Q_PROPERTY(QString readHeader READ readHeader CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    Q_PROPERTY(QString turnOnAllText READ turnOnAllText CONSTANT)
    Q_PROPERTY(QString turnOffAllText READ turnOffAllText CONSTANT)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    Q_PROPERTY(vexlo::health::HealthAccessToggleModel* shareTypes READ shareTypes CONSTANT)
    Q_PROPERTY(vexlo::health::HealthAccessToggleModel* readTypes READ readTypes CONSTANT)

public:
    /// The screen of the app named `applicationName`, which writes `share` and reads `read`, over the store file
    /// at `path`.
    HealthAccessSettings(QString applicationName, const TypeSet& share, const TypeSet& read, QString path,
                         QObject* parent = nullptr);
    ~HealthAccessSettings() override;

    /// Opens the screen and reads the stored answers.
    Q_INVOKABLE void show();
    Q_INVOKABLE void close();
    /// Allows or refuses writing (`share`) or reading one type of a list, by its row.
    Q_INVOKABLE void setShareAllowed(int row, bool allowed);
    Q_INVOKABLE void setReadAllowed(int row, bool allowed);
    /// Every type of both lists at once.
    Q_INVOKABLE void setAllAllowed(bool allowed);

    bool isShown() const { return shown_; }
    bool loaded() const { return loaded_; }
    QString title() const;
    QString shareHeader() const;
    QString readHeader() const;
    QString footer() const;
    QString turnOnAllText() const;
    QString turnOffAllText() const;
    QString doneText() const;
    HealthAccessToggleModel* shareTypes() { return &shareTypes_; }
    HealthAccessToggleModel* readTypes() { return &readTypes_; }

    /// Runs `done` on the GUI thread once every read and write asked for so far has reached the file.
    void whenIdle(std::function<void()> done);

Q_SIGNALS:
    void isShownChanged();
    void loadedChanged();

private:
    struct Answers
    {
        QList<bool> share;
        QList<bool> read;
    };
    void reload();
    void store(bool share, const TypeSet& types, bool allowed);
    /// The connection, opened on the queue on first use; null when the file cannot be had.
    HealthDatabase* database();

    QString applicationName_;
    QString path_;
    HealthAccessToggleModel shareTypes_;
    HealthAccessToggleModel readTypes_;
    bool shown_ = false;
    bool loaded_ = false;
    /// Read only on the queue.
    std::unique_ptr<HealthDatabase> db_;
    SerialQueue queue_;
};

} // namespace vexlo::health
