#pragma once
// The platform's health access sheet, as the root view shows it: which types the app would write and read, and
// the two buttons. The store asks through it as its access prompt; the person's choice goes back through `answer`.
#include "platform/core/AccessQuestion.h"
#include "platform/health/HealthStore.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace vexlo::health {

/// How the sheet names a type ("Steps", "Workout Routes").
QString accessSheetTypeName(ObjectType type);

/// The types of one section of the sheet, by name in alphabetical order.
class HealthTypeListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1 };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int count() const { return static_cast<int>(names_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTypes(const TypeSet& types);
    const QStringList& names() const { return names_; }

Q_SIGNALS:
    void countChanged();

private:
    QStringList names_;
};

/// The sheet's state: up while a request waits for its answer, one request at a time, in the order they came; the
/// request shown is the pending access question, with the lists of its types beside it. Lives on the GUI thread and
/// outlives the stores that ask through it.
class HealthAccessSheet : public QObject, public AccessPrompt
{
    Q_OBJECT
    Q_PROPERTY(bool isShown READ isShown NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY requestChanged)
    /// The header over the types the app would write, "" when it asks to write none.
    Q_PROPERTY(QString shareHeader READ shareHeader NOTIFY requestChanged)
    /// The header over the types the app would read, "" when it asks to read none.
    Q_PROPERTY(QString readHeader READ readHeader NOTIFY requestChanged)
    Q_PROPERTY(vexlo::health::HealthTypeListModel* shareTypes READ shareTypes CONSTANT)
    Q_PROPERTY(vexlo::health::HealthTypeListModel* readTypes READ readTypes CONSTANT)
    Q_PROPERTY(QString allowText READ allowText CONSTANT)
    Q_PROPERTY(QString denyText READ denyText CONSTANT)

public:
    /// `applicationName` is the name the texts give the app that asks.
    explicit HealthAccessSheet(QString applicationName, QObject* parent = nullptr);
    /// A sheet that goes while a request waits leaves it unanswered: nothing is stored, and the request fails
    /// when its store closes.
    ~HealthAccessSheet() override;

    /// Hands `request` to the GUI thread, to be shown there; from any thread.
    void ask(const AccessRequest& request, std::function<void(bool allowed)> answer) override;
    /// Shows `request` (after those before it) until `answer` is given.
    void show(const AccessRequest& request, std::function<void(bool allowed)> answer);
    /// The person's choice for the request shown.
    Q_INVOKABLE void answer(bool allowed);

    bool isShown() const { return question_.isShown(); }
    QString title() const;
    QString message() const { return question_.message(); }
    QString shareHeader() const;
    QString readHeader() const;
    HealthTypeListModel* shareTypes() { return &shareTypes_; }
    HealthTypeListModel* readTypes() { return &readTypes_; }
    QString allowText() const { return question_.allowText(); }
    QString denyText() const { return question_.denyText(); }

Q_SIGNALS:
    void requestChanged();

private:
    struct Waiting
    {
        AccessRequest request;
        std::function<void(bool)> answer;
    };
    void showFirst();
    void answered(bool allowed);

    QString applicationName_;
    AccessQuestion question_;
    QQueue<Waiting> requests_;
    HealthTypeListModel shareTypes_;
    HealthTypeListModel readTypes_;
    // Made on the GUI thread; the stores' queues copy it to reach the sheet while it lives.
    const QPointer<HealthAccessSheet> self_{this};
};

} // namespace vexlo::health
