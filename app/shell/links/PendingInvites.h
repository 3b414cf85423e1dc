#pragma once
// The road of a leaderboard invite from the navigation state to the invite coordinator, and the sheet that
// shows the coordinator's preview.

#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo {

namespace InviteCode {

/// The code as the backend makes them: trimmed of blanks and line breaks, upper case, four characters out of
/// A-Z and 2-9; none for anything else. Callers store a code only in this form.
std::optional<QString> normalized(const QString& raw);
/// The code as it may appear in the log: its first two characters, the rest as "*" ("AB**").
QString masked(const QString& code);

} // namespace InviteCode

/// The navigation state's pending invite code.
class PendingInviteCode
{
public:
    virtual ~PendingInviteCode() = default;
    virtual std::optional<QString> read() const = 0;
    virtual void write(const std::optional<QString>& code) = 0;
};

/// The invite coordinator's `handleInviteCode`: it validates the code and ends in a preview or a toast.
class InviteCodeHandler
{
public:
    virtual ~InviteCodeHandler() = default;
    virtual void handleInviteCode(const QString& code) = 0;
};

/// The invite coordinator's preview.
class InvitePreviewHolder
{
public:
    virtual ~InvitePreviewHolder() = default;
    /// The identity of the preview held, or none.
    virtual std::optional<QUuid> previewIdentity() const = 0;
    virtual void dismiss() = 0;
};

/// Takes the pending invite code out of the navigation state, clears it before handing it on, and hands it to
/// the invite coordinator, once per code: when the leaderboard screen appears, and when a code arrives while
/// it is shown.
class PendingInviteConsumer
{
public:
    /// Both outlive the consumer.
    PendingInviteConsumer(PendingInviteCode& pendingCode, InviteCodeHandler& coordinator);

    /// The screen's appearance task.
    void appear();
    /// The screen's observer of the pending code (not called for its initial value).
    void pendingCodeChanged(const std::optional<QString>& code);

private:
    void consume(const QString& code, const char* path);

    PendingInviteCode& pendingCode_;
    InviteCodeHandler& coordinator_;
};

/// The invite sheet's item: shown while the coordinator holds a preview, and dismissing the coordinator when
/// the sheet goes away. Only the coordinator sets previews.
class InvitePreviewSheet
{
public:
    explicit InvitePreviewSheet(InvitePreviewHolder& coordinator) : coordinator_(coordinator) {}

    bool isPresented() const { return presentedIdentity().has_value(); }
    /// A new identity replaces the sheet's content.
    std::optional<QUuid> presentedIdentity() const { return coordinator_.previewIdentity(); }
    /// What the sheet writes through its binding: none dismisses the coordinator; a value is ignored.
    void setPresentedIdentity(const std::optional<QUuid>& identity);

private:
    InvitePreviewHolder& coordinator_;
};

} // namespace vexlo
