#pragma once

// One row of the board of feature requests, exactly as the backend sends and takes it, and the words of its
// status.

#include "app/foundation/RawTextEnum.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo {

enum class RequestStatus { pending, accepted, rejected, done, inprogress };

template <> struct EnumInfo<RequestStatus>
{
    static constexpr const char* context = "RequestStatus";
    static constexpr std::array<EnumCase<RequestStatus>, 5> cases{{
        //: Request status: pending
        {RequestStatus::pending, "pending", QT_TRANSLATE_NOOP("RequestStatus", "Pending")},
        //: Request status: accepted
        {RequestStatus::accepted, "accepted", QT_TRANSLATE_NOOP("RequestStatus", "Accepted")},
        //: Request status: rejected
        {RequestStatus::rejected, "rejected", QT_TRANSLATE_NOOP("RequestStatus", "Rejected")},
        //: Request status: done
        {RequestStatus::done, "done", QT_TRANSLATE_NOOP("RequestStatus", "Done")},
        //: Request status: in progress
        {RequestStatus::inprogress, "inprogress", QT_TRANSLATE_NOOP("RequestStatus", "In Progress")},
    }};
};

/// A row of `feature_request`. `status` keeps the raw word, so one this app does not know survives a round trip.
struct FeatureRequest
{
    QString id;
    QDateTime createdAt; ///< `created_at`, in the backend's timestamp text on the wire
    QString content;
    qint64 upvotes = 0;
    QString status;
    std::optional<QString> userEmail;
    std::optional<QString> response;
    std::optional<QStringList> tags;
    std::optional<QString> appVersion;

    bool operator==(const FeatureRequest&) const = default;

    /// The status word as a case; none for a word this app does not know.
    std::optional<RequestStatus> parsedStatus() const { return fromRawValue<RequestStatus>(status); }

    /// Every required key, and each optional key only when present.
    QJsonObject toJson() const;
    /// None unless `id`, `created_at`, `content`, `upvotes` and `status` are present with their types; an optional
    /// key that is missing or null reads as absent, one of another type fails the row.
    static std::optional<FeatureRequest> fromJson(const QJsonObject& object);
};

} // namespace vexlo
