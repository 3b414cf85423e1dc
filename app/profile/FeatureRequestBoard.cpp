/*
 * Keeps the board of feature requests: loads the rows, splits them into open and archived, and
 * carries submissions and votes to the backend. The ids voted for live in the defaults suite, not
 * in the board, so other writers of that key are seen too. Rows for QML are built from `requests_`
 * on each read, and `rowsChanged` tells the views to read again. Backend callbacks hold a
 * `QPointer` to the board and do nothing once it is gone.
 */
#include "app/profile/FeatureRequestBoard.h"

#include "app/foundation/JsonCoding.h"
#include "app/foundation/StoredList.h"
#include "app/settings/Settings.h"
#include "platform/backend/BackendClient.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <algorithm>

namespace vexlo {

namespace UpvotedRequests {

QStringList read(const DefaultsSuite& suite)
{
    const std::optional<QString> text = suite.stringValue(key());
    if (!text)
        return {};
    // Text that does not parse as a list counts as no votes, the same as a missing key.
    return textToList<QString>(*text).value_or(QStringList());
}

void write(DefaultsSuite& suite, const QStringList& ids)
{
    suite.setValue(key(), listToText(ids));
}

// A sent request is recorded as voted for by its sender. The id is appended without a check for
// duplicates.
void rememberSent(DefaultsSuite& suite, const QString& id)
{
    QStringList ids = read(suite);
    ids.append(id);
    write(suite, ids);
}

} // namespace UpvotedRequests

// Units are whole and rounded down: 5400 seconds give 1 hour, 29 days give 4 weeks and 364 days
// give 12 months. The tests run from the smallest unit up, so each one relies on those before it
// having failed.
QString relativeCreatedText(const QDateTime& createdAt, const QDateTime& now)
{
    // A creation time ahead of the local clock counts as zero seconds and reads "just now".
    const qint64 seconds = std::max<qint64>(0, createdAt.secsTo(now));
    const auto ago = [](const char* unit, qint64 count) {
        // The count is passed twice: as an int to choose the translation's plural form, and in
        // full to fill `%1`.
        return QCoreApplication::translate("FeatureRequestRow", unit, nullptr, int(count)).arg(count);
    };
    if (seconds < 60)
        //: How long ago a request was written: under a minute
        return QCoreApplication::translate("FeatureRequestRow", "just now");
    if (seconds < 3600)
        //: How long ago a request was written, in minutes
        return ago(QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 min. ago"), seconds / 60);
    if (seconds < 86400)
        //: How long ago a request was written, in hours
        return ago(QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 hr. ago"), seconds / 3600);
    const qint64 days = seconds / 86400;
    if (days < 7)
        //: How long ago a request was written, in days
        return ago(days == 1 ? QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 day ago")
                             : QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 days ago"),
                   days);
    if (days < 30)
        //: How long ago a request was written, in weeks
        return ago(QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 wk. ago"), days / 7);
    if (days < 365)
        //: How long ago a request was written, in months
        return ago(QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 mo. ago"), days / 30);
    //: How long ago a request was written, in years
    return ago(QT_TRANSLATE_NOOP("FeatureRequestRow", "%1 yr. ago"), days / 365);
}

QString upvoteAccessibleName(qint64 upvotes)
{
    //: Accessibility label of a request's vote button: the number of votes
    const char* text = upvotes == 1 ? QT_TRANSLATE_NOOP("FeatureRequestRow", "Upvote, %1 vote")
                                    : QT_TRANSLATE_NOOP("FeatureRequestRow", "Upvote, %1 votes");
    return QCoreApplication::translate("FeatureRequestRow", text, nullptr, int(upvotes)).arg(upvotes);
}

namespace {

QVariantList rowsOf(const QList<FeatureRequest>& requests)
{
    // Read once, so the ages of all rows are measured from the same moment.
    const QDateTime now = Clock::now();
    QVariantList rows;
    for (const FeatureRequest& request : requests) {
        const std::optional<RequestStatus> status = request.parsedStatus();
        // Gray stays for `done` and for a status word this app does not know.
        QString color = QStringLiteral("gray");
        if (status == RequestStatus::pending)
            color = QStringLiteral("orange");
        else if (status == RequestStatus::accepted)
            color = QStringLiteral("green");
        else if (status == RequestStatus::inprogress)
            color = QStringLiteral("purple");
        else if (status == RequestStatus::rejected)
            color = QStringLiteral("red");
        // An unknown status is an empty optional, which differs from both `rejected` and `done`,
        // so such a row can be voted on. That agrees with `openRequests`, which lists it among the
        // open ones.
        rows.append(QVariantMap{
            {QStringLiteral("id"), request.id},
            {QStringLiteral("content"), request.content},
            {QStringLiteral("upvotes"), request.upvotes},
            {QStringLiteral("upvoteLabel"), upvoteAccessibleName(request.upvotes)},
            //: Badge of a request whose status this app does not know
            {QStringLiteral("statusText"),
             status ? displayName(*status) : QCoreApplication::translate("FeatureRequestRow", "Unknown")},
            {QStringLiteral("statusColor"), color},
            {QStringLiteral("votable"), status != RequestStatus::rejected && status != RequestStatus::done},
            {QStringLiteral("createdText"), relativeCreatedText(request.createdAt, now)},
            {QStringLiteral("hasResponse"), request.response.has_value()},
            {QStringLiteral("response"), request.response.value_or(QString())},
        });
    }
    return rows;
}

} // namespace

// Done requests come before rejected ones whatever their dates, and each group runs newest first:
// a request done in March precedes one rejected in May.
bool archivedRequestOrder(const FeatureRequest& a, const FeatureRequest& b)
{
    const bool aDone = a.status == QLatin1String("done");
    const bool bDone = b.status == QLatin1String("done");
    if (aDone != bDone)
        return aDone;
    return a.createdAt > b.createdAt;
}

// Both references are kept, so the backend and the suite must outlive the board.
FeatureRequestBoard::FeatureRequestBoard(backend::BackendClient& backend, DefaultsSuite& votes, QObject* parent)
    : QObject(parent), backend_(backend), votes_(votes)
{
    // The form writes the same key; its change shows here at once.
    connect(&votes_, &DefaultsSuite::valueChanged, this, [this](const QString& key) {
        // The suite reports changes of its other keys through the same signal.
        if (key == UpvotedRequests::key())
            Q_EMIT upvotedRequestsChanged();
    });
    // Forwarded here, so code that changes `requests_` has to emit only `featureRequestsChanged`.
    connect(this, &FeatureRequestBoard::featureRequestsChanged, this, &FeatureRequestBoard::rowsChanged);
}

QString FeatureRequestBoard::sortOptionText() const
{
    return rawValue(Settings::featureRequestsSortOption().read());
}

void FeatureRequestBoard::setSortOptionText(const QString& raw)
{
    const std::optional<SortOption> option = fromRawValue<SortOption>(raw);
    // An unknown word or the current option changes nothing and emits nothing.
    if (!option || *option == Settings::featureRequestsSortOption().read())
        return;
    Settings::featureRequestsSortOption().write(*option);
    Q_EMIT sortOptionChanged();
    // The requests themselves are unchanged, but `openRows` sorts on each read, so its views must
    // read again.
    Q_EMIT rowsChanged();
}

QVariantList FeatureRequestBoard::openRows() const
{
    return rowsOf(openRequests(Settings::featureRequestsSortOption().read()));
}

QList<presentation::MenuSection> FeatureRequestBoard::sortMenu() const
{
    const SortOption current = Settings::featureRequestsSortOption().read();
    presentation::MenuSection section;
    //: Title of the feature request board's sort menu
    section.title = QCoreApplication::translate("FeatureRequestBoard", "Sort by");
    for (const SortOption option : {SortOption::newest, SortOption::oldest, SortOption::mostVoted}) {
        presentation::MenuEntry entry;
        entry.text = displayName(option);
        entry.selected = option == current;
        // The raw word is the form `setSortOptionText` accepts back.
        entry.value = rawValue(option);
        section.items.append(entry);
    }
    return {section};
}

QVariantList FeatureRequestBoard::archivedRows() const
{
    return rowsOf(archivedRequests());
}

// `done` gets no value on success and the failure text otherwise. It is not called if the board is
// destroyed before the backend answers.
void FeatureRequestBoard::submit(const FeatureRequest& request,
                                 std::function<void(std::optional<QString> failure)> done)
{
    QPointer<FeatureRequestBoard> self(this);
    // The id is copied into the callback because `request` is only a reference and may be gone
    // when the answer comes.
    backend_.insert(FeatureRequestTable::name(), request.toJson(),
                    [self, id = request.id, done = std::move(done)](const std::optional<backend::BackendError>& error) {
                        if (!self)
                            return;
                        if (error) {
                            // An error without a message falls back to its general text, so the
                            // caller does not show an empty alert.
                            done(error->message.isEmpty() ? error->text() : error->message);
                            return;
                        }
                        // Stored before `done` runs, so a caller that reads the votes there
                        // already finds the new request.
                        UpvotedRequests::rememberSent(self->votes_, id);
                        done(std::nullopt);
                    });
}

QStringList FeatureRequestBoard::upvotedRequests() const
{
    return UpvotedRequests::read(votes_);
}

QList<FeatureRequest> FeatureRequestBoard::openRequests(SortOption order) const
{
    QList<FeatureRequest> open;
    for (const FeatureRequest& request : requests_) {
        // Compares the raw word, so a status this app does not know stays on the open list.
        if (request.status != QLatin1String("rejected") && request.status != QLatin1String("done"))
            open.append(request);
    }
    // Each order has a second key for ties. With `mostVoted`, two requests of 5 votes each show
    // the newer first; with either date order, equal times put the one with more votes first.
    // Requests equal in both keys keep the backend's order, because the sort is stable.
    std::stable_sort(open.begin(), open.end(), [order](const FeatureRequest& a, const FeatureRequest& b) {
        switch (order) {
        case SortOption::newest:
            return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.upvotes > b.upvotes;
        case SortOption::oldest:
            return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.upvotes > b.upvotes;
        case SortOption::mostVoted:
            return a.upvotes != b.upvotes ? a.upvotes > b.upvotes : a.createdAt > b.createdAt;
        }
        // Reached for no case above; treating such requests as equal leaves their order alone.
        return false;
    });
    return open;
}

QList<FeatureRequest> FeatureRequestBoard::archivedRequests() const
{
    QList<FeatureRequest> archived;
    for (const FeatureRequest& request : requests_) {
        if (request.status == QLatin1String("rejected") || request.status == QLatin1String("done"))
            archived.append(request);
    }
    std::stable_sort(archived.begin(), archived.end(), archivedRequestOrder);
    return archived;
}

// Exactly one of the two flags is raised: `isLoading_` for a load that shows itself,
// `isRefreshing_` for a quiet one. A failed load keeps the rows already held and sets only the
// error text.
void FeatureRequestBoard::load(bool showLoading)
{
    // Each load takes a new number, and only the answer to the latest counts. If load 2 starts
    // while load 1 is out, the answer to 1 is dropped even if it arrives last, and the flags stay
    // up until 2 answers.
    const quint64 generation = ++loadGeneration_;
    setLoading(showLoading, !showLoading);
    QPointer<FeatureRequestBoard> self(this);
    backend_.select(FeatureRequestTable::name(), FeatureRequestTable::publicColumns(), {},
                    [self, generation](backend::Result<QJsonArray> result) {
                        if (!self || generation != self->loadGeneration_)
                            return;
                        self->setLoading(false, false);
                        if (const auto* error = std::get_if<backend::BackendError>(&result)) {
                            self->setErrorMessage(error->message.isEmpty() ? error->text() : error->message);
                            return;
                        }
                        QList<FeatureRequest> requests;
                        // An unreadable row is left out; the others still show.
                        for (const QJsonValue row : std::get<QJsonArray>(result)) {
                            if (auto request = row.isObject() ? FeatureRequest::fromJson(row.toObject()) : std::nullopt)
                                requests.append(std::move(*request));
                        }
                        self->setErrorMessage({});
                        // An empty first answer equals the empty list held so far, so
                        // `featureRequestsChanged` would not fire; this signal lets the views
                        // learn that loading has finished.
                        if (!self->hasLoaded_) {
                            self->hasLoaded_ = true;
                            Q_EMIT self->rowsChanged();
                        }
                        // A reload that brings the same rows emits no change, so the views are not
                        // rebuilt for nothing.
                        if (requests != self->requests_) {
                            self->requests_ = std::move(requests);
                            Q_EMIT self->featureRequestsChanged();
                        }
                    });
}

// Votes for `id`, or withdraws the vote if there is one. Nothing changes on screen in advance: the
// count and the stored ids change only after the backend answers with a new count.
void FeatureRequestBoard::toggleVote(const QString& id)
{
    // One vote call per request at a time; votes on different requests may overlap.
    if (upvoting_.contains(id))
        return;
    // Fixed at the time of the call, so the answer is applied in the direction that was asked for,
    // even if the stored ids change meanwhile.
    const bool withdraw = isUpvoted(id);
    setUpvoting(id, true);
    QPointer<FeatureRequestBoard> self(this);
    backend_.rpc(QStringLiteral("vote_feature_request"),
                 QJsonObject{{QStringLiteral("p_request_id"), id}, {QStringLiteral("p_upvote"), !withdraw}},
                 [self, id, withdraw](backend::Result<QJsonValue> result) {
                     if (!self)
                         return;
                     const std::optional<qint64> count = std::holds_alternative<QJsonValue>(result)
                                                             ? Json::readInteger(std::get<QJsonValue>(result))
                                                             : std::nullopt;
                     // An error, an answer that is not an integer and a negative count are all
                     // treated alike: count and stored votes stay as they were.
                     if (count && *count >= 0) {
                         for (FeatureRequest& request : self->requests_) {
                             if (request.id == id && request.upvotes != *count) {
                                 request.upvotes = *count;
                                 Q_EMIT self->featureRequestsChanged();
                             }
                         }
                         // Read again here and not before the call, so ids stored while the call
                         // was out, by a submission or another vote, are not lost. Withdrawing
                         // removes every copy, since `rememberSent` may have added a duplicate.
                         QStringList ids = UpvotedRequests::read(self->votes_);
                         if (withdraw)
                             ids.removeAll(id);
                         else
                             ids.append(id);
                         UpvotedRequests::write(self->votes_, ids);
                     }
                     // Runs on success and failure alike; otherwise the guard at the top would
                     // refuse this request from then on.
                     self->setUpvoting(id, false);
                 });
}

// Each flag signals only a real change. They are updated in turn, so a handler of
// `isLoadingChanged` still sees the old `isRefreshing_`: when a quiet load overtakes a visible
// one, both are false for that moment.
void FeatureRequestBoard::setLoading(bool loading, bool refreshing)
{
    if (isLoading_ != loading) {
        isLoading_ = loading;
        Q_EMIT isLoadingChanged();
    }
    if (isRefreshing_ != refreshing) {
        isRefreshing_ = refreshing;
        Q_EMIT isRefreshingChanged();
    }
}

void FeatureRequestBoard::setErrorMessage(const QString& text)
{
    if (errorMessage_ != text) {
        errorMessage_ = text;
        Q_EMIT errorMessageChanged();
    }
}

void FeatureRequestBoard::setUpvoting(const QString& id, bool inFlight)
{
    // Already in the wanted state, so the list gains no duplicate and no signal is sent.
    if (inFlight == upvoting_.contains(id))
        return;
    if (inFlight)
        upvoting_.append(id);
    else
        upvoting_.removeAll(id);
    Q_EMIT upvotingRequestsChanged();
}

} // namespace vexlo
