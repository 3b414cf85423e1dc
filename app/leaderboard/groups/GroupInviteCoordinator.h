#pragma once
// Turns an invite code that reached the app into a preview of its group, and joins the group when the user
// accepts. One instance, built by the composition root; every operation runs on the GUI thread.

#include "app/leaderboard/board/TrodboardManager.h"
#include "platform/backend/BackendClient.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo::leaderboard {

/// The group an invite code names, as the invite sheet shows it.
struct GroupInvitePreview
{
    QUuid id;
    QString name;
    qint64 memberCount = 0;
    std::optional<QString> adminFirstName;
    bool operator==(const GroupInvitePreview&) const = default;
};

/// Where the coordinator tells how an invite went.
class InviteToasts
{
public:
    virtual ~InviteToasts() = default;
    /// A short toast: its title and symbol; the tint is green and it lasts two seconds.
    virtual void showInviteToast(const QString& title, const QString& symbol) = 0;
};

/// The profile's account as a join needs it; the composition root implements it over the profile.
class InviteAccount
{
public:
    virtual ~InviteAccount() = default;
    virtual bool signedIn() const = 0;
    /// The platform-account sign-in; `done` when it has ended either way.
    virtual void requestSignIn(std::function<void()> done) = 0;
};

/// What the coordinator needs of other features; each outlives the coordinator.
struct GroupInviteEnvironment
{
    backend::BackendClient* client;
    TrodboardManager* manager;
    InviteToasts& toasts;
    InviteAccount& account;
};

/// An invite code as logs may show it: the first two characters, then a star for each further one ("AB**").
QString maskedInviteCode(const QString& code);

class GroupInviteCoordinator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString pendingCode READ pendingCodeText NOTIFY pendingCodeChanged)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(bool isJoining READ isJoining NOTIFY isJoiningChanged)
    Q_PROPERTY(QString joinErrorMessage READ joinErrorMessageText NOTIFY joinErrorMessageChanged)

public:
    using Done = std::function<void()>;

    explicit GroupInviteCoordinator(GroupInviteEnvironment environment, QObject* parent = nullptr);
    ~GroupInviteCoordinator() override;

    const std::optional<GroupInvitePreview>& preview() const { return preview_; }
    bool hasPreview() const { return preview_.has_value(); }
    const std::optional<QString>& pendingCode() const { return pendingCode_; }
    QString pendingCodeText() const { return pendingCode_.value_or(QString()); }
    bool isJoining() const { return isJoining_; }
    const std::optional<QString>& joinErrorMessage() const { return joinErrorMessage_; }
    QString joinErrorMessageText() const { return joinErrorMessage_.value_or(QString()); }

    /// Checks the code, and ends in a preview, in a switch to a group the user already belongs to, or in a toast.
    void handleInviteCode(const QString& code, Done done = {});
    /// Joins the group of the pending code, signing in first when needed.
    void acceptInvite(Done done = {});
    /// Closes the preview.
    void dismiss();

Q_SIGNALS:
    void previewChanged();
    void pendingCodeChanged();
    void isJoiningChanged();
    void joinErrorMessageChanged();
    /// `handleInviteCode` has ended for `code` (trimmed, upper case): in a preview or a group of the user's
    /// (`accepted`), or in the toast `message`.
    void inviteHandled(const QString& code, bool accepted, const QString& message);

private:
    void setPreview(const std::optional<GroupInvitePreview>& preview);
    void setPendingCode(const std::optional<QString>& code);
    void setIsJoining(bool value);
    void setJoinErrorMessage(const std::optional<QString>& message);
    void toast(const QString& title, const QString& symbol);
    void lookUp(const QString& code, Done done);
    void join(const QString& code, Done done);

    GroupInviteEnvironment env_;
    std::optional<GroupInvitePreview> preview_;
    std::optional<QString> pendingCode_;
    bool isJoining_ = false;
    std::optional<QString> joinErrorMessage_;
};

} // namespace vexlo::leaderboard
