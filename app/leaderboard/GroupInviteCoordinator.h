#pragma once
// Turns an invite code that reached the app into a preview of its group, and joins the group when the user
// accepts. One instance, built by the composition root; every operation runs on the GUI thread.

#include "app/leaderboard/TrodboardManager.h"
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

/// What the coordinator needs of other features, filled by the composition root.
struct GroupInviteEnvironment
{
    backend::BackendClient* client = nullptr;
    TrodboardManager* manager = nullptr;
    /// A short toast: its title and symbol; the tint is green and it lasts two seconds.
    std::function<void(const QString& title, const QString& symbol)> showToast;
    /// The profile's signed-in state, and its platform-account sign-in (answers when it has ended either way).
    std::function<bool()> isSignedIn;
    std::function<void(std::function<void()>)> signIn;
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
