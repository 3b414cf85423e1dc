/*
 * Serves each backend call from in-memory state and hands the result to `answer`, which posts it
 * on the event loop or keeps it in `held`. Table and rpc calls share one order: record the
 * request, let `takeError` end the call if a failure is set, then read or change `tables` and
 * queue the reply. The work is done during the call itself and only the callback comes later, so a
 * test sees a write in `tables` before its completion has run. Inserts and upserts both go through
 * `write`; `matches` picks the rows for select, update and remove.
 */
#pragma once
// An in-memory backend for the tests of code above the backend client: tables of JSON rows with equality
// filters, merge on conflict columns, remote procedures answered by the test, a failure on demand, and every
// request recorded. Answers come later on the event loop, as the real client's do; held answers wait for
// `releaseHeld`, in any order the test picks.
#include "platform/backend/BackendClient.h"

#include <QHash>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace vexlo::test {

class FakeBackendClient : public backend::BackendClient
{
public:
    // Filled by position in braces throughout the class, so the order of the fields must not
    // change without changing every `requests.append`.
    struct Request
    {
        // The kind decides how the other fields are used: for "rpc" `table` holds the function's
        // name and `body` its parameters, for "upload" `table` holds bucket and path joined by a
        // slash, and for "removeObjects" `body` is the array of paths.
        QString kind; ///< "select", "insert", "upsert", "update", "remove", "rpc", "upload", "removeObjects"
        QString table;
        QString columns;
        QList<backend::EqualityFilter> filters;
        QJsonValue body;
        QString onConflict;
    };

    QList<Request> requests;
    // Rows by table name. A test may fill or read it directly; a name that is not there reads as
    // an empty table and is created by the first write.
    QHash<QString, QJsonArray> tables;
    std::optional<backend::Session> session;
    /// Answers `rpc(function, params)`; without one every call answers notFound.
    std::function<backend::Result<QJsonValue>(const QString&, const QJsonObject&)> rpcHandler;
    /// The next call fails with this error and changes nothing.
    std::optional<backend::BackendError> nextError;
    /// While set, answers wait in `held` until `releaseHeld(i)`.
    bool holdAnswers = false;
    // Oldest first. Clearing `holdAnswers` does not send what already waits here; each entry still
    // needs its own `releaseHeld`.
    QList<std::function<void()>> held;

    // `index` must lie within `held`. Taking an answer moves the later ones down by one: with two
    // waiting, `releaseHeld(1)` then `releaseHeld(0)` answers the second call first, while
    // `releaseHeld(0)` twice keeps the order of the calls.
    void releaseHeld(qsizetype index)
    {
        auto answer = held.takeAt(index);
        // A released answer still goes through the event loop, so the callback never runs inside
        // `releaseHeld`. With `this` as the timer's context, it is dropped if the client is
        // destroyed first.
        QTimer::singleShot(0, this, std::move(answer));
    }

    static backend::BackendError error(backend::BackendError::Kind kind, const QString& message = {})
    {
        backend::BackendError e;
        e.kind = kind;
        e.message = message;
        return e;
    }

    std::optional<backend::Session> currentSession() const override { return session; }
    void restoreSession(std::function<void(backend::Result<std::optional<backend::Session>>)> done) override
    {
        // `session` is read when the answer is delivered, not when the call is made, so a session
        // set while the answer is held is the one reported.
        answer([this, done = std::move(done)] { done(session); });
    }
    void signInWithIdToken(const QString&, const QString&, const QString&,
                           std::function<void(backend::Result<backend::Session>)> done) override
    {
        answer([done = std::move(done)] { done(error(backend::BackendError::Kind::unauthorized)); });
    }
    void signOut(backend::Completion done) override
    {
        // The session is gone as soon as the call is made, even while the completion is held.
        session.reset();
        answer([done = std::move(done)] { done(std::nullopt); });
    }

    void rpc(const QString& function, const QJsonObject& params,
             std::function<void(backend::Result<QJsonValue>)> done) override
    {
        requests.append({QStringLiteral("rpc"), function, {}, {}, params, {}});
        // The request is recorded before the failure is taken, so a failed call still shows in
        // `requests`, while the handler is not run.
        if (auto failure = takeError())
            return answer([done = std::move(done), failure = *failure] { done(failure); });
        // The handler runs during the call, even with `holdAnswers` set; only its result waits.
        backend::Result<QJsonValue> result =
            rpcHandler ? rpcHandler(function, params)
                       : backend::Result<QJsonValue>(error(backend::BackendError::Kind::notFound));
        answer([done = std::move(done), result = std::move(result)] { done(result); });
    }

    void select(const QString& table, const QString& columns, const QList<backend::EqualityFilter>& filters,
                std::function<void(backend::Result<QJsonArray>)> done) override
    {
        requests.append({QStringLiteral("select"), table, columns, filters, {}, {}});
        if (auto failure = takeError())
            return answer([done = std::move(done), failure = *failure] { done(failure); });
        QJsonArray rows;
        // Names are split at commas and not trimmed, so a list is written as "id,name" without
        // spaces.
        const QStringList names = columns.split(QLatin1Char(','));
        for (const QJsonValue& row : tables.value(table)) {
            if (!matches(row.toObject(), filters))
                continue;
            if (columns == QLatin1String("*")) {
                rows.append(row);
                continue;
            }
            QJsonObject picked;
            for (const QString& name : names) {
                // A column the row does not have is left out of the picked object instead of being
                // added as null.
                if (row.toObject().contains(name))
                    picked.insert(name, row.toObject().value(name));
            }
            rows.append(picked);
        }
        answer([done = std::move(done), rows] { done(rows); });
    }

    void insert(const QString& table, const QJsonValue& rows, backend::Completion done) override
    {
        write(QStringLiteral("insert"), table, rows, {}, std::move(done));
    }

    void upsert(const QString& table, const QJsonValue& rows, const QString& onConflict,
                backend::Completion done) override
    {
        write(QStringLiteral("upsert"), table, rows, onConflict, std::move(done));
    }

    void update(const QString& table, const QJsonObject& patch, const QList<backend::EqualityFilter>& filters,
                backend::Completion done) override
    {
        requests.append({QStringLiteral("update"), table, {}, filters, patch, {}});
        if (auto failure = takeError())
            return answer([done = std::move(done), failure = *failure] { done(failure); });
        QJsonArray& stored = tables[table];
        // Iterating a QJsonArray for writing yields proxy references, hence `auto&&`. `row` is a
        // copy, so the change reaches the table only through the assignment to `slot` below.
        for (auto&& slot : stored) {
            QJsonObject row = slot.toObject();
            if (!matches(row, filters))
                continue;
            // Keys of the patch replace or add values; the row's other keys stay. Patching
            // {"id":1,"n":"a"} with {"n":"b"} gives {"id":1,"n":"b"}.
            for (auto it = patch.begin(); it != patch.end(); ++it)
                row.insert(it.key(), it.value());
            slot = row;
        }
        answer([done = std::move(done)] { done(std::nullopt); });
    }

    void remove(const QString& table, const QList<backend::EqualityFilter>& filters, backend::Completion done) override
    {
        requests.append({QStringLiteral("remove"), table, {}, filters, {}, {}});
        if (auto failure = takeError())
            return answer([done = std::move(done), failure = *failure] { done(failure); });
        // The rows that do not match are gathered into a new array that replaces the table, which
        // avoids erasing from an array while walking it. With no filters every row matches and the
        // table ends up empty.
        QJsonArray kept;
        for (const QJsonValue& row : tables.value(table)) {
            if (!matches(row.toObject(), filters))
                kept.append(row);
        }
        tables[table] = kept;
        answer([done = std::move(done)] { done(std::nullopt); });
    }

    void upload(const QString& bucket, const QString& path, const QByteArray&, const QString&, bool,
                backend::Completion done) override
    {
        requests.append({QStringLiteral("upload"), bucket + u'/' + path, {}, {}, {}, {}});
        answer([done = std::move(done)] { done(std::nullopt); });
    }

    void removeObjects(const QString& bucket, const QStringList& paths, backend::Completion done) override
    {
        requests.append({QStringLiteral("removeObjects"), bucket, {}, {}, QJsonArray::fromStringList(paths), {}});
        answer([done = std::move(done)] { done(std::nullopt); });
    }

    QUrl publicUrl(const QString& bucket, const QString& path) const override
    {
        return QUrl(QStringLiteral("http://127.0.0.1:1/storage/v1/object/public/") + bucket + u'/' + path);
    }

private:
    // Hands out the pending failure and clears it, so one `nextError` fails exactly one call. The
    // table calls and `rpc` ask for it; uploads, object removals and the session calls do not, and
    // leave it pending.
    std::optional<backend::BackendError> takeError()
    {
        auto failure = nextError;
        nextError.reset();
        return failure;
    }

    void answer(std::function<void()> reply)
    {
        // The flag is looked at when the reply is queued, so changing it affects later calls only.
        if (holdAnswers)
            held.append(std::move(reply));
        else
            QTimer::singleShot(0, this, std::move(reply));
    }

    // True when every filter holds, and so for an empty list.
    static bool matches(const QJsonObject& row, const QList<backend::EqualityFilter>& filters)
    {
        for (const auto& filter : filters) {
            // Both sides are compared as text, so a stored number 5 matches the filter value "5"
            // and a stored true matches "true".
            if (row.value(filter.column).toVariant().toString() != filter.value)
                return false;
        }
        return true;
    }

    void write(const QString& kind, const QString& table, const QJsonValue& rows, const QString& onConflict,
               backend::Completion done)
    {
        requests.append({kind, table, {}, {}, rows, onConflict});
        if (auto failure = takeError())
            return answer([done = std::move(done), failure = *failure] { done(failure); });
        // A single object is wrapped so that one row and a list of rows take the same path.
        const QJsonArray incoming = rows.isArray() ? rows.toArray() : QJsonArray{rows};
        QJsonArray& stored = tables[table];
        // Without conflict columns there is nothing to merge on: every row is appended, and
        // duplicates are not looked for.
        const QStringList keys = onConflict.isEmpty() ? QStringList() : onConflict.split(QLatin1Char(','));
        for (const QJsonValue& value : incoming) {
            const QJsonObject row = value.toObject();
            bool merged = false;
            if (!keys.isEmpty()) {
                for (auto&& slot : stored) {
                    QJsonObject existing = slot.toObject();
                    // All the conflict columns must be equal, and as JSON values: unlike in
                    // `matches`, the number 1 and the text "1" differ here.
                    const bool same = std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
                        return existing.value(key) == row.value(key);
                    });
                    if (!same)
                        continue;
                    // Merging keeps what the incoming row does not mention: on "id", stored
                    // {"id":1,"a":2} and incoming {"id":1,"b":3} become {"id":1,"a":2,"b":3}.
                    for (auto it = row.begin(); it != row.end(); ++it)
                        existing.insert(it.key(), it.value());
                    slot = existing;
                    merged = true;
                    // Only the first stored row with the same keys is merged into.
                    break;
                }
            }
            // Appended rows are in `stored` at once, so a later row of the same call can merge
            // into an earlier one.
            if (!merged)
                stored.append(row);
        }
        answer([done = std::move(done)] { done(std::nullopt); });
    }
};

} // namespace vexlo::test
