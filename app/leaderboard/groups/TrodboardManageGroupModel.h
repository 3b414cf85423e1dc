#pragma once
// The manage-group screen's state and actions: the group and its members as the manager holds them, rename,
// removal, leave and delete. The screen keeps only what its alerts need.

#include "app/leaderboard/screen/TrodboardListModel.h"
#include "app/leaderboard/screen/TrodboardScreenServices.h"
#include "platform/core/Timer.h"

#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

/// A group's members as the screen lists them.
class TrodboardMemberListModel : public TrodboardListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The manage-group screen makes it")
public:
    enum Role {
        UserIdRole = Qt::UserRole + 1,
        NameRole,
        InitialRole,
        FlagRole,
        AvatarUrlRole,
        IsAdminRole,
        IsLastRole,
        RemoveLabelRole
    };
    using TrodboardListModel::TrodboardListModel;

    void setMembers(QList<TrodboardGroupMember> members, QList<QUrl> avatars);
    const QList<TrodboardGroupMember>& members() const { return members_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    qsizetype size() const override { return members_.size(); }
    QList<TrodboardGroupMember> members_;
    QList<QUrl> avatars_;
};

class TrodboardManageGroupModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::leaderboard::TrodboardScreenServices* services READ services WRITE setServices NOTIFY
                   servicesChanged REQUIRED)
    /// The group managed, as its UUID text; the date the leaderboard showed when the screen opened.
    Q_PROPERTY(QString groupId READ groupIdText WRITE setGroupId NOTIFY groupChanged REQUIRED)
    Q_PROPERTY(QDateTime selectedDate MEMBER selectedDate_ NOTIFY selectedDateChanged)
    Q_PROPERTY(bool hasGroup READ hasGroup NOTIFY groupChanged)
    Q_PROPERTY(QString name READ name NOTIFY groupChanged)
    Q_PROPERTY(QString inviteCode READ inviteCode NOTIFY groupChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY groupChanged)
    Q_PROPERTY(QString inviteLink READ inviteLink NOTIFY groupChanged)
    Q_PROPERTY(QString shareMessage READ shareMessage NOTIFY groupChanged)
    Q_PROPERTY(vexlo::leaderboard::TrodboardMemberListModel* members READ members CONSTANT)
    Q_PROPERTY(QString localErrorMessage READ localErrorMessage NOTIFY localErrorMessageChanged)
    /// The invite code went to the pasteboard less than `copiedFeedback` ago: the copy button says so.
    Q_PROPERTY(bool inviteCodeCopied READ inviteCodeCopied NOTIFY inviteCodeCopiedChanged)
    /// "Copy", or "Copied" while `inviteCodeCopied`.
    Q_PROPERTY(QString copyButtonText READ copyButtonText NOTIFY inviteCodeCopiedChanged)

public:
    /// As long as the toast that confirms a copy.
    static constexpr std::chrono::milliseconds copiedFeedback{2000};

    explicit TrodboardManageGroupModel(QObject* parent = nullptr);

    TrodboardScreenServices* services() const { return services_; }
    void setServices(TrodboardScreenServices* services);
    QString groupIdText() const;
    void setGroupId(const QString& id);
    bool hasGroup() const { return group().has_value(); }
    QString name() const;
    QString inviteCode() const;
    bool isAdmin() const;
    QString inviteLink() const;
    QString shareMessage() const;
    TrodboardMemberListModel* members() { return &members_; }
    QString localErrorMessage() const { return localError_; }
    bool inviteCodeCopied() const { return copiedFeedback_.isActive(); }
    QString copyButtonText() const;

    std::optional<TrodboardGroup> group() const;

    /// The screen came on show, or was pulled to refresh.
    Q_INVOKABLE void loadMembers();
    Q_INVOKABLE void rename(const QString& draft);
    /// Removes the member with this UUID text.
    Q_INVOKABLE void removeMember(const QString& userId);
    /// Leave or delete, then `finished` asks the view to close, whether or not it went through.
    Q_INVOKABLE void leave();
    Q_INVOKABLE void deleteGroup();
    Q_INVOKABLE void dismissError();
    /// The view put the invite code on the pasteboard: the copy button says "Copied" for a while, also where no
    /// toast can show (the window is not the active one).
    Q_INVOKABLE void noteInviteCodeCopied();
    /// The text of the member with this UUID text (for the removal question).
    Q_INVOKABLE QString memberName(const QString& userId) const;

Q_SIGNALS:
    void servicesChanged();
    void groupChanged();
    void selectedDateChanged();
    void localErrorMessageChanged();
    void inviteCodeCopiedChanged();
    void finished();

private:
    TrodboardManager* manager() const;
    void rebuild();
    void setLocalError(const QString& text);

    QPointer<TrodboardScreenServices> services_;
    QUuid groupId_;
    QDateTime selectedDate_;
    TrodboardMemberListModel members_;
    QString localError_;
    Timer copiedFeedback_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace vexlo::leaderboard
