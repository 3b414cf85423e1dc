#pragma once

// What the board of feature requests shows and does: the loaded requests, the votes remembered on this device,
// and the vote toggle. The backend keeps the rules: the board reads only the public columns (never a
// submitter's e-mail), a vote is one per signed-in user and goes through `vote_feature_request`, and nothing
// here writes a status, which only an administrator changes.

#include "app/presentation/controls/SectionMenuValues.h"
#include "app/profile/FeatureRequest.h"
#include "app/settings/SettingsEnums.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vexlo {

class DefaultsSuite;
namespace backend {
class BackendClient;
}

/// The table every request lives in, and the columns anyone may read of it.
namespace FeatureRequestTable {
inline QString name()
{
    return QStringLiteral("feature_request");
}
/// Every column but `user_email`: a submitter's contact address is for the developers only.
inline QString publicColumns()
{
    return QStringLiteral("id,created_at,content,upvotes,status,response,tags,app_version");
}
} // namespace FeatureRequestTable

/// The ids of the requests this user voted for or sent, kept in `suite` under "upvotedRequests" as JSON text.
/// A missing or unreadable value reads as none.
namespace UpvotedRequests {
inline QString key()
{
    return QStringLiteral("upvotedRequests");
}
QStringList read(const DefaultsSuite& suite);
void write(DefaultsSuite& suite, const QStringList& ids);
/// Adds the id of a request just sent, so its card shows as voted from the next load on.
void rememberSent(DefaultsSuite& suite, const QString& id);
} // namespace UpvotedRequests

/// `created_at` told against `now` in short units: "just now", "5 min. ago", "3 days ago".
QString relativeCreatedText(const QDateTime& createdAt, const QDateTime& now);

/// The vote button's accessibility label: "Upvote, 1 vote", "Upvote, 12 votes".
QString upvoteAccessibleName(qint64 upvotes);

/// Whether `a` comes before `b` in the archived section: done before the rest, then the later `created_at`
/// first. Equal records are not ordered, so a stable sort keeps their loaded order.
bool archivedRequestOrder(const FeatureRequest& a, const FeatureRequest& b);

class FeatureRequestBoard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root owns the board")
    /// The order of the open list, remembered under "featureRequestsSortOption" (a `SortOption` raw value).
    Q_PROPERTY(QString sortOption READ sortOptionText WRITE setSortOptionText NOTIFY sortOptionChanged)
    /// The rows of the open list in `sortOption` and of the archived section, for the board's view: `id`, `content`,
    /// `upvotes`, `upvoteLabel` (the vote button's accessibility label), `statusText`, `statusColor` ("orange", ...),
    /// `votable`, `createdText`, `hasResponse`, `response`.
    Q_PROPERTY(QVariantList openRows READ openRows NOTIFY rowsChanged)
    /// "Sort by" with the three orders, the current one checked; a value is a `sortOption` raw text.
    Q_PROPERTY(QList<vexlo::presentation::MenuSection> sortMenu READ sortMenu NOTIFY sortOptionChanged)
    Q_PROPERTY(QVariantList archivedRows READ archivedRows NOTIFY rowsChanged)
    /// The store's page where the app is reviewed ("leave a review").
    Q_PROPERTY(QString reviewPage READ reviewPage CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    /// A load has answered with the requests at least once.
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY rowsChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QStringList upvotingRequests READ upvotingRequests NOTIFY upvotingRequestsChanged)
    Q_PROPERTY(QStringList upvotedRequests READ upvotedRequests NOTIFY upvotedRequestsChanged)

public:
    /// `votes` is the standard suite, where the remembered votes live (the form writes there too).
    FeatureRequestBoard(backend::BackendClient& backend, DefaultsSuite& votes, QObject* parent = nullptr);

    const QList<FeatureRequest>& featureRequests() const { return requests_; }
    bool isLoading() const { return isLoading_; }
    bool isRefreshing() const { return isRefreshing_; }
    bool hasLoaded() const { return hasLoaded_; }
    /// Text of the last load failure; empty after a load that succeeded.
    QString errorMessage() const { return errorMessage_; }
    QStringList upvotingRequests() const { return upvoting_; }
    QStringList upvotedRequests() const;
    bool isUpvoted(const QString& id) const { return upvotedRequests().contains(id); }
    bool isUpvoting(const QString& id) const { return upvoting_.contains(id); }

    /// The requests neither rejected nor done, in `order`; ties as the board's orders say.
    QList<FeatureRequest> openRequests(SortOption order) const;
    /// The rejected and done requests in `archivedRequestOrder`.
    QList<FeatureRequest> archivedRequests() const;

    QString sortOptionText() const;
    void setSortOptionText(const QString& raw);
    QVariantList openRows() const;
    QList<presentation::MenuSection> sortMenu() const;
    QVariantList archivedRows() const;
    /// The app's version as a new request records it ("1.32 (140)").
    void setAppVersion(const QString& version) { appVersion_ = version; }
    QString appVersion() const { return appVersion_; }
    void setReviewPage(const QString& url) { reviewPage_ = url; }
    QString reviewPage() const { return reviewPage_; }

    /// Inserts a new request; `done` hears the failure's text, or none.
    void submit(const FeatureRequest& request, std::function<void(std::optional<QString> failure)> done);

    /// Reloads every request. `showLoading` marks the load as the one that shows the loading view, else as a
    /// refresh. A newer load replaces an older one; the older's answer is dropped.
    Q_INVOKABLE void load(bool showLoading);
    /// Adds this user's vote for the request, or withdraws it when the device remembers one. The server answers
    /// the request's new count; on a failure nothing changes. A second tap while one runs is ignored.
    Q_INVOKABLE void toggleVote(const QString& id);

Q_SIGNALS:
    void featureRequestsChanged();
    void isLoadingChanged();
    void isRefreshingChanged();
    void errorMessageChanged();
    void upvotingRequestsChanged();
    void upvotedRequestsChanged();
    void sortOptionChanged();
    void rowsChanged();

private:
    void setLoading(bool loading, bool refreshing);
    void setErrorMessage(const QString& text);
    void setUpvoting(const QString& id, bool inFlight);

    backend::BackendClient& backend_;
    DefaultsSuite& votes_;
    QList<FeatureRequest> requests_;
    bool isLoading_ = false;
    bool isRefreshing_ = false;
    QString errorMessage_;
    QStringList upvoting_;
    quint64 loadGeneration_ = 0;
    QString appVersion_;
    QString reviewPage_;
    bool hasLoaded_ = false;
};

} // namespace vexlo
