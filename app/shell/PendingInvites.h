#pragma once
// The road of a leaderboard invite from the navigation state to the invite coordinator, and the sheet that
// shows the coordinator's preview.

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo {

namespace InviteCode {

/// The code as the backend makes them: trimmed of blanks and line breaks, upper case, four characters out of
/// A-Z and 2-9; none for anything else. Callers store a code only in this form.
std::optional<QString> normalized(const QString& raw);
/// The code as it may appear in the log: its first two characters, the rest as "*" ("AB**").
QString masked(const QString& code);

} // namespace InviteCode

/// Takes the pending invite code out of the navigation state, clears it before handing it on, and hands it to
/// the invite coordinator, once per code: when the leaderboard screen appears, and when a code arrives while
/// it is shown.
class PendingInviteConsumer
{
public:
    /// The navigation state's pending code.
    struct PendingCode
    {
        std::function<std::optional<QString>()> read;
        std::function<void(const std::optional<QString>&)> write;
    };
    /// The coordinator's `handleInviteCode`; it validates the code and ends in a preview or a toast.
    using HandleInviteCode = std::function<void(const QString& code)>;

    PendingInviteConsumer(PendingCode pendingCode, HandleInviteCode handleInviteCode);

    /// The screen's appearance task.
    void appear();
    /// The screen's observer of the pending code (not called for its initial value).
    void pendingCodeChanged(const std::optional<QString>& code);

private:
    void consume(const QString& code, const char* path);

    PendingCode pendingCode_;
    HandleInviteCode handleInviteCode_;
};

/// The invite sheet's item: shown while the coordinator holds a preview, and dismissing the coordinator when
/// the sheet goes away. Only the coordinator sets previews.
class InvitePreviewSheet
{
public:
    struct Coordinator
    {
        /// The identity of the preview held, or none.
        std::function<std::optional<QUuid>()> previewIdentity;
        std::function<void()> dismiss;
    };

    explicit InvitePreviewSheet(Coordinator coordinator) : coordinator_(std::move(coordinator)) {}

    bool isPresented() const { return presentedIdentity().has_value(); }
    /// A new identity replaces the sheet's content.
    std::optional<QUuid> presentedIdentity() const { return coordinator_.previewIdentity(); }
    /// What the sheet writes through its binding: none dismisses the coordinator; a value is ignored.
    void setPresentedIdentity(const std::optional<QUuid>& identity);

private:
    Coordinator coordinator_;
};

} // namespace vexlo
