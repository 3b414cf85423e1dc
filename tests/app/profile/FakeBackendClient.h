/*
 * Answers backend requests from functions and values that a test sets. A request is appended to
 * the list of calls at once, then later() queues the work that picks the answer and runs the
 * caller's callback. The answer function is read when that work runs, so a test can still change
 * it after the call was made. Writes and storage operations go through write() and share one
 * answer function, while restoring, signing in and signing out also change the session that
 * currentSession() returns. currentSession() and publicUrl() reply directly and leave no record.
 */
#pragma once
// A backend client for manager tests: records every call and answers each at the next turn of the GUI thread
// with what the test set.
#include "platform/backend/BackendClient.h"
#include "platform/core/MainThread.h"

#include <QJsonArray>

namespace vexlo::test {

class FakeBackendClient : public backend::BackendClient
{
public:
    // One record type serves all operations. An operation fills only the fields it has arguments
    // for, and the others keep their defaults.
    struct Call
    {
        // Takes the fields that several operations share; the storage and sign-in fields are set
        // on the object afterwards.
        explicit Call(QString op_ = {}, QString name_ = {}, QJsonValue body_ = {},
                      QList<backend::EqualityFilter> filters_ = {})
            : op(std::move(op_)), name(std::move(name_)), body(std::move(body_)), filters(std::move(filters_))
        {
        }

        QString op;   ///< "restoreSession", "signIn", "signOut", "rpc", "select", "insert", "upsert", "update",
                      ///< "remove", "upload", "removeObjects"
        QString name; ///< table, function or bucket
        // Holds the rows of an insert or upsert, the patch of an update, the parameters of an rpc,
        // or the column list of a select as a string. It is null for the other operations.
        QJsonValue body;
        QList<backend::EqualityFilter> filters;
        // An upload has exactly one path here, while removeObjects has the list it was given.
        QStringList paths;
        QByteArray data;
        QString contentType;
        bool replace = false;
        QStringList signInArguments; ///< provider, id token, nonce

        // Joins the filters in the order they were passed, so a test can compare one string: id =
        // 7 and owner = a give "id=7&owner=a". Nothing is escaped.
        QString filterText() const
        {
            QStringList parts;
            for (const auto& f : filters)
                parts << f.column + QStringLiteral("=") + f.value;
            return parts.join(u'&');
        }
    };

    QList<Call> calls;
    // A test may set this directly to start out signed in.
    std::optional<backend::Session> session;
    // By default a restore succeeds and finds no session, which is different from a restore that
    // fails.
    std::function<backend::Result<std::optional<backend::Session>>()> restoreAnswer = [] {
        return backend::Result<std::optional<backend::Session>>(std::optional<backend::Session>());
    };
    // While this is empty, signing in fails with a default BackendError, so a test that needs a
    // session has to set it.
    std::function<backend::Result<backend::Session>()> signInAnswer;
    // Only reported to the caller: the session is cleared on sign-out whether or not an error is
    // set here.
    std::optional<backend::BackendError> signOutError;
    // Gets the recorded call, so one function can answer differently by table, columns or filters.
    std::function<backend::Result<QJsonArray>(const Call&)> selectAnswer = [](const Call&) { return QJsonArray(); };
    // No value means that the write succeeded. The call's op tells the kinds of write apart.
    std::function<std::optional<backend::BackendError>(const Call&)> writeAnswer = [](const Call&) {
        return std::optional<backend::BackendError>();
    };
    std::function<backend::Result<QJsonValue>(const Call&)> rpcAnswer = [](const Call&) {
        return backend::Result<QJsonValue>(QJsonValue());
    };

    QList<Call> callsOf(const QString& op) const
    {
        QList<Call> found;
        for (const auto& c : calls) {
            if (c.op == op)
                found << c;
        }
        return found;
    }
    QStringList ops() const
    {
        QStringList list;
        for (const auto& c : calls)
            list << c.op;
        return list;
    }

    std::optional<backend::Session> currentSession() const override { return session; }
    void restoreSession(std::function<void(backend::Result<std::optional<backend::Session>>)> done) override
    {
        calls << Call{QStringLiteral("restoreSession")};
        later([this, done] {
            auto answer = restoreAnswer();
            // The outer get_if tells success from an error; the inner optional may still be empty.
            // A success without a session therefore clears the current one, and an error leaves it
            // as it was. The session is set before the callback runs, so the callback already sees
            // the new state.
            if (auto* s = std::get_if<std::optional<backend::Session>>(&answer))
                session = *s;
            done(answer);
        });
    }
    void signInWithIdToken(const QString& provider, const QString& idToken, const QString& nonce,
                           std::function<void(backend::Result<backend::Session>)> done) override
    {
        Call call{QStringLiteral("signIn")};
        call.signInArguments = {provider, idToken, nonce};
        calls << call;
        later([this, done] {
            auto answer = signInAnswer ? signInAnswer() : backend::Result<backend::Session>(backend::BackendError{});
            if (auto* s = std::get_if<backend::Session>(&answer))
                session = *s;
            done(answer);
        });
    }
    void signOut(backend::Completion done) override
    {
        calls << Call{QStringLiteral("signOut")};
        later([this, done] {
            session.reset();
            done(signOutError);
        });
    }
    void rpc(const QString& function, const QJsonObject& params,
             std::function<void(backend::Result<QJsonValue>)> done) override
    {
        Call call{QStringLiteral("rpc"), function, params};
        calls << call;
        // The call is captured by value, since the list may grow and move its elements before the
        // work runs.
        later([this, call, done] { done(rpcAnswer(call)); });
    }
    void select(const QString& table, const QString& columns, const QList<backend::EqualityFilter>& filters,
                std::function<void(backend::Result<QJsonArray>)> done) override
    {
        Call call{QStringLiteral("select"), table, columns, filters};
        calls << call;
        later([this, call, done] { done(selectAnswer(call)); });
    }
    void insert(const QString& table, const QJsonValue& rows, backend::Completion done) override
    {
        write(Call{QStringLiteral("insert"), table, rows}, std::move(done));
    }
    // The unnamed string is not recorded, so a test cannot check it through the calls.
    void upsert(const QString& table, const QJsonValue& rows, const QString&, backend::Completion done) override
    {
        write(Call{QStringLiteral("upsert"), table, rows}, std::move(done));
    }
    void update(const QString& table, const QJsonObject& patch, const QList<backend::EqualityFilter>& filters,
                backend::Completion done) override
    {
        write(Call{QStringLiteral("update"), table, patch, filters}, std::move(done));
    }
    void remove(const QString& table, const QList<backend::EqualityFilter>& filters, backend::Completion done) override
    {
        write(Call{QStringLiteral("remove"), table, {}, filters}, std::move(done));
    }
    void upload(const QString& bucket, const QString& path, const QByteArray& data, const QString& contentType,
                bool replace, backend::Completion done) override
    {
        Call call{QStringLiteral("upload"), bucket};
        call.paths = {path};
        call.data = data;
        call.contentType = contentType;
        call.replace = replace;
        write(call, std::move(done));
    }
    void removeObjects(const QString& bucket, const QStringList& paths, backend::Completion done) override
    {
        Call call{QStringLiteral("removeObjects"), bucket};
        call.paths = paths;
        write(call, std::move(done));
    }
    QUrl publicUrl(const QString& bucket, const QString& path) const override
    {
        return QUrl(QStringLiteral("http://127.0.0.1:54321/storage/v1/object/public/%1/%2").arg(bucket, path));
    }

private:
    void later(std::function<void()> work) { MainThread::dispatch(this, std::move(work)); }
    // Records before it queues, so a test can look at the call right after making it, without
    // waiting for the answer.
    void write(const Call& call, backend::Completion done)
    {
        calls << call;
        later([this, call, done] { done(writeAnswer(call)); });
    }
};

} // namespace vexlo::test
