/*
 * Backend calls end in answerLater, which takes the answer scripted under the call's name and
 * binds it to the callback. That delivery runs from a zero timer or, with holdAnswers set, waits
 * in a list until release picks it. A script must therefore be queued before the call it is meant
 * for, and the event loop must turn before an answer arrives unless it was held. The data and
 * storage calls also log a Request, while the session calls leave no trace there.
 */
#pragma once
// An in-memory backend client: records every request, answers from a script of JSON values or errors, and
// answers later, on a turn of the event loop, as the real client does. Held answers wait for the test.

#include "platform/backend/BackendClient.h"

#include <QJsonDocument>
#include <QTimer>

#include <deque>
#include <map>

namespace vexlo::test {

// Scripts are keyed by name alone, not by kind, so a select and an upsert on the same table draw
// from one queue in the order they are called.
class FakeBackendClient : public backend::BackendClient
{
public:
    using Answer = std::variant<QJsonValue, backend::BackendError>;

    // Filled by position in the calls below, so the order of the fields matters. What a call does
    // not have stays empty.
    struct Request
    {
        QString kind; ///< "rpc", "select", "upsert", "insert", "update", "remove"
        // For upload this is the object's path, and for removeObjects the bucket.
        QString name; ///< the function or table
        // The parameters of an rpc, the rows of an insert or upsert, or the patch of an update;
        // null for the other kinds.
        QJsonValue body;
        QList<backend::EqualityFilter> filters;
        QString columns;
        QString onConflict;

        // Gives an empty object when the body is an array or null, as for a select.
        QJsonObject params() const { return body.toObject(); }
        // Joins the filters in the order given, without escaping: a = 1 and b = 2 become
        // "a=eq.1&b=eq.2". No filters give an empty string.
        QString filterText() const
        {
            QStringList parts;
            for (const auto& f : filters)
                parts << f.column + QStringLiteral("=eq.") + f.value;
            return parts.join(u'&');
        }
    };

    std::optional<backend::Session> session;
    QList<Request> requests;
    /// While true, answers wait until `release` is called.
    bool holdAnswers = false;

    static backend::BackendError error(backend::BackendError::Kind kind, QString code = {}, QString message = {})
    {
        backend::BackendError e;
        e.kind = kind;
        e.code = std::move(code);
        e.message = std::move(message);
        return e;
    }

    // Sets a session that lasts an hour at once, with no callback and no logged request.
    void signIn(const QUuid& userId)
    {
        session = backend::Session{QStringLiteral("token"), QStringLiteral("refresh"),
                                   QDateTime::currentDateTimeUtc().addSecs(3600), userId, QString()};
    }

    /// Queues an answer for the next call of `name`; once the queue is spent, the last answer is given again
    /// (an error when there never was one).
    void script(const QString& name, Answer answer) { scripts_[name].push_back(std::move(answer)); }
    /// Forgets every script and every last answer, as for a fresh client.
    void clearScripts()
    {
        scripts_.clear();
        // Without this, a name would go on repeating its last answer after its queue is gone. Held
        // answers were already taken and keep their values.
        last_.clear();
    }
    void scriptJson(const QString& name, const char* json)
    {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
        // Text that does not parse leaves a null document and so scripts an empty object.
        script(name, document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    }

    QList<Request> requestsNamed(const QString& name) const
    {
        QList<Request> out;
        for (const auto& r : requests) {
            if (r.name == name)
                out.append(r);
        }
        return out;
    }
    int count(const QString& name) const { return int(requestsNamed(name).size()); }
    QStringList names() const
    {
        QStringList out;
        for (const auto& r : requests)
            out << r.name;
        return out;
    }

    /// Held answers not yet given.
    int heldCount() const { return int(held_.size()); }
    /// Gives the oldest held answer of `name` (any name when empty), now.
    bool release(const QString& name = {})
    {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (name.isEmpty() || it->first == name) {
                // The delivery is moved out and erased before it runs, because the callback may
                // make another call or release, which changes held_ and would invalidate the
                // iterator.
                auto deliver = std::move(it->second);
                held_.erase(it);
                deliver();
                return true;
            }
        }
        // Nothing held under that name, which a test can use to see that no call is waiting.
        return false;
    }

    // The client's interface.
    std::optional<backend::Session> currentSession() const override { return session; }
    void restoreSession(std::function<void(backend::Result<std::optional<backend::Session>>)> done) override
    {
        // The session is read when the answer is delivered, so a signIn between the call and the
        // delivery is seen. The scripted answer is ignored.
        answerLater(QStringLiteral("restoreSession"), [this, done](const Answer&) { done(session); });
    }
    void signInWithIdToken(const QString&, const QString&, const QString&,
                           std::function<void(backend::Result<backend::Session>)> done) override
    {
        // Fails whatever was scripted; tests get a session through signIn instead.
        answerLater(QStringLiteral("signIn"),
                    [done](const Answer&) { done(error(backend::BackendError::Kind::invalidRequest)); });
    }
    void signOut(backend::Completion done) override
    {
        // The session is gone as soon as the call is made, before the completion runs.
        session.reset();
        answerLater(QStringLiteral("signOut"), [done](const Answer&) { done(std::nullopt); });
    }
    void rpc(const QString& function, const QJsonObject& params,
             std::function<void(backend::Result<QJsonValue>)> done) override
    {
        requests.append({QStringLiteral("rpc"), function, params, {}, {}, {}});
        answerLater(function, [done](const Answer& answer) {
            if (const auto* e = std::get_if<backend::BackendError>(&answer))
                done(*e);
            else
                done(std::get<QJsonValue>(answer));
        });
    }
    void select(const QString& table, const QString& columns, const QList<backend::EqualityFilter>& filters,
                std::function<void(backend::Result<QJsonArray>)> done) override
    {
        requests.append({QStringLiteral("select"), table, {}, filters, columns, {}});
        answerLater(table, [done](const Answer& answer) {
            // A scripted value that is not an array, such as an object, arrives as an empty list
            // of rows.
            if (const auto* e = std::get_if<backend::BackendError>(&answer))
                done(*e);
            else
                done(std::get<QJsonValue>(answer).toArray());
        });
    }
    void insert(const QString& table, const QJsonValue& rows, backend::Completion done) override
    {
        requests.append({QStringLiteral("insert"), table, rows, {}, {}, {}});
        answerCompletion(table, std::move(done));
    }
    void upsert(const QString& table, const QJsonValue& rows, const QString& onConflict,
                backend::Completion done) override
    {
        requests.append({QStringLiteral("upsert"), table, rows, {}, {}, onConflict});
        answerCompletion(table, std::move(done));
    }
    void update(const QString& table, const QJsonObject& patch, const QList<backend::EqualityFilter>& filters,
                backend::Completion done) override
    {
        requests.append({QStringLiteral("update"), table, patch, filters, {}, {}});
        answerCompletion(table, std::move(done));
    }
    void remove(const QString& table, const QList<backend::EqualityFilter>& filters, backend::Completion done) override
    {
        requests.append({QStringLiteral("remove"), table, {}, filters, {}, {}});
        answerCompletion(table, std::move(done));
    }
    // The answer is looked up under the path, so scripts for uploads must use it as their name.
    void upload(const QString&, const QString& path, const QByteArray&, const QString&, bool,
                backend::Completion done) override
    {
        requests.append({QStringLiteral("upload"), path, {}, {}, {}, {}});
        answerCompletion(path, std::move(done));
    }
    // Scripts for this call go under the bucket; the paths are not logged.
    void removeObjects(const QString& bucket, const QStringList&, backend::Completion done) override
    {
        requests.append({QStringLiteral("removeObjects"), bucket, {}, {}, {}, {}});
        answerCompletion(bucket, std::move(done));
    }
    QUrl publicUrl(const QString& bucket, const QString& path) const override
    {
        // Both arguments are filled in one pass, so a percent marker inside the bucket name is not
        // replaced by the path.
        return QUrl(QStringLiteral("http://127.0.0.1/storage/v1/object/public/%1/%2").arg(bucket, path));
    }

private:
    // With A and then B scripted, the calls get A, B, B and so on. A name without a script gets a
    // notFound error.
    Answer next(const QString& name)
    {
        auto& queue = scripts_[name];
        if (!queue.empty()) {
            // Copied before the pop, which destroys the front element. The lookup below then
            // returns this copy.
            last_.insert_or_assign(name, queue.front());
            queue.pop_front();
        }
        if (const auto it = last_.find(name); it != last_.end())
            return it->second;
        return error(backend::BackendError::Kind::notFound, {}, QStringLiteral("nothing scripted for ") + name);
    }
    // Asynchronous calls pass through here, so a callback never runs inside the call that
    // registered it.
    void answerLater(const QString& name, std::function<void(const Answer&)> deliver)
    {
        // The answer is taken when the call is made, so a script lines up with the calls in their order.
        Answer answer = next(name);
        auto run = [deliver = std::move(deliver), answer = std::move(answer)] { deliver(answer); };
        // Checked at the time of the call: clearing holdAnswers later does not deliver what is
        // already held. The timer has this client as its context, so a delivery still waiting is
        // dropped when the client is destroyed.
        if (holdAnswers)
            held_.emplace_back(name, std::move(run));
        else
            QTimer::singleShot(0, this, std::move(run));
    }
    // A scripted JSON value only means success here and its content is dropped. A write with no
    // script fails with notFound, so a test that expects success has to script some value for it.
    void answerCompletion(const QString& name, backend::Completion done)
    {
        answerLater(name, [done = std::move(done)](const Answer& answer) {
            if (const auto* e = std::get_if<backend::BackendError>(&answer))
                done(*e);
            else
                done(std::nullopt);
        });
    }

    std::map<QString, std::deque<Answer>> scripts_;
    std::map<QString, Answer> last_;
    // One list for all names in call order, which lets a test release answers out of order by
    // name.
    std::deque<std::pair<QString, std::function<void()>>> held_;
};

} // namespace vexlo::test
