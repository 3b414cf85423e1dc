#pragma once
// The leaderboard screen's state and actions: the shown day, the board content or the join screen, the rows with
// their texts, the menus, the alerts' work, the invite hand-over and the loads the screen starts. Every load and
// change goes through the manager; the view lays out what this says.

#include "app/leaderboard/screen/TrodboardListModel.h"
#include "app/leaderboard/screen/TrodboardScreenServices.h"
#include "platform/core/ChangeSignalGate.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

/// One board's rows with everything the entry row shows.
class TrodboardRowListModel : public TrodboardListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The leaderboard screen makes it")
public:
    enum Role {
        RankRole = Qt::UserRole + 1,
        MedalRole,
        RankTextRole,
        NameRole,
        IsCurrentUserRole,
        FlagRole,
        FigureRole,
        InitialRole,
        AvatarUrlRole,
        LocalImageRole,
        StreakRole,
        IsLastRole,
        UserIdRole
    };
    struct Entry
    {
        TrodboardRow row;
        bool isCurrentUser = false;
        /// The champion's streak on this row; 0 shows no badge.
        qint64 streak = 0;
        QString figure;
        QUrl avatarUrl;
    };
    using TrodboardListModel::TrodboardListModel;

    void setEntries(QList<Entry> entries) { replaceAll(entries_, std::move(entries)); }
    const QList<Entry>& entries() const { return entries_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    qsizetype size() const override { return entries_.size(); }
    QList<Entry> entries_;
};

class TrodboardScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::leaderboard::TrodboardScreenServices* services READ services WRITE setServices NOTIFY
                   servicesChanged REQUIRED)
    /// The navigation state's pending invite code (text, or undefined when none waits); taken once the screen is
    /// on show, then `inviteCodeTaken` asks the owner to clear it.
    Q_PROPERTY(
        QVariant pendingInviteCode READ pendingInviteCode WRITE setPendingInviteCode NOTIFY pendingInviteCodeChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(QDateTime listAppearDate READ listAppearDate NOTIFY listAppearDateChanged)
    Q_PROPERTY(bool showContent READ showContent NOTIFY showContentChanged)
    Q_PROPERTY(bool showsJoin READ showsJoin NOTIFY changed)
    Q_PROPERTY(bool showsSkeleton READ showsSkeleton NOTIFY changed)
    Q_PROPERTY(bool showsRows READ showsRows NOTIFY changed)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY changed)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString boardTitle READ boardTitle NOTIFY changed)
    Q_PROPERTY(QString titleDate READ titleDate NOTIFY changed)
    Q_PROPERTY(QString shortDate READ shortDate NOTIFY changed)
    /// What assistive technology reads for the date button, which opens the date picker.
    Q_PROPERTY(QString dateButtonLabel READ dateButtonLabel NOTIFY changed)
    Q_PROPERTY(bool isToday READ isToday NOTIFY changed)
    Q_PROPERTY(bool periodIsMonth READ periodIsMonth NOTIFY changed)
    Q_PROPERTY(QString periodName READ periodName NOTIFY changed)
    Q_PROPERTY(bool rankIsDistance READ rankIsDistance NOTIFY changed)
    Q_PROPERTY(vexlo::leaderboard::TrodboardRowListModel* rows READ rows CONSTANT)
    /// The user's own row, pinned under the rows, while the board's page is full and does not hold it: none or one.
    Q_PROPERTY(vexlo::leaderboard::TrodboardRowListModel* ownRows READ ownRows CONSTANT)
    Q_PROPERTY(bool showsOwnRow READ showsOwnRow NOTIFY changed)
    /// The title menu: {key, title, checked}, the world board first.
    Q_PROPERTY(QVariantList boards READ boards NOTIFY changed)
    /// The actions menu: {action: Action, name (its entry's object name), text, symbol, destructive, section}, in
    /// order.
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool showError READ showError NOTIFY showErrorChanged)
    Q_PROPERTY(QString shownGroupId READ shownGroupId NOTIFY changed)
    Q_PROPERTY(QString inviteLink READ inviteLink NOTIFY changed)
    Q_PROPERTY(QString shareMessage READ shareMessage NOTIFY changed)
    Q_PROPERTY(QString shareSubject READ shareSubject CONSTANT)
    Q_PROPERTY(QString postCreateCode READ postCreateCode NOTIFY postCreateCodeChanged)
    // The join screen.
    Q_PROPERTY(int joinStep READ joinStep NOTIFY joinChanged)
    Q_PROPERTY(bool isJoining READ isJoining NOTIFY joinChanged)
    Q_PROPERTY(bool hasCommunityStats READ hasCommunityStats NOTIFY changed)
    Q_PROPERTY(QString communityMembers READ communityMembers NOTIFY changed)
    Q_PROPERTY(QString communitySteps READ communitySteps NOTIFY changed)
    // The invite preview sheet.
    Q_PROPERTY(bool hasInvitePreview READ hasInvitePreview NOTIFY inviteChanged)
    Q_PROPERTY(QString previewName READ previewName NOTIFY inviteChanged)
    Q_PROPERTY(QString previewMembers READ previewMembers NOTIFY inviteChanged)
    Q_PROPERTY(QString previewInviter READ previewInviter NOTIFY inviteChanged)
    Q_PROPERTY(bool inviteJoining READ inviteJoining NOTIFY inviteChanged)
    Q_PROPERTY(QString inviteError READ inviteError NOTIFY inviteChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY inviteChanged)

public:
    enum JoinStep { Initial, NeedsSignIn, Ready };
    Q_ENUM(JoinStep)
    /// What an entry of the actions menu does.
    enum Action {
        WorldStats,
        ManageGroup,
        ShareGroup,
        CreateGroup,
        JoinGroup,
        DeleteGroup,
        LeaveGroup,
        LeaveTrodboard
    };
    Q_ENUM(Action)

    explicit TrodboardScreenModel(QObject* parent = nullptr);

    TrodboardScreenServices* services() const { return services_; }
    void setServices(TrodboardScreenServices* services);
    QVariant pendingInviteCode() const { return pendingCode_; }
    void setPendingInviteCode(const QVariant& code);

    const QDateTime& selectedDate() const { return selectedDate_; }
    const QDateTime& listAppearDate() const { return listAppearDate_; }
    bool showContent() const { return showContent_; }
    bool showsJoin() const;
    bool showsSkeleton() const;
    bool showsRows() const;
    bool showsEmpty() const;
    QString emptyDescription() const;
    bool isLoading() const;
    QString boardTitle() const;
    QString titleDate() const;
    QString shortDate() const;
    QString dateButtonLabel() const;
    bool isToday() const;
    bool periodIsMonth() const;
    QString periodName() const;
    bool rankIsDistance() const;
    TrodboardRowListModel* rows() { return &rows_; }
    TrodboardRowListModel* ownRows() { return &ownRows_; }
    bool showsOwnRow() const;
    QVariantList boards() const;
    QVariantList actions() const;
    QString errorMessage() const;
    bool showError() const { return showError_; }
    QString shownGroupId() const;
    QString inviteLink() const;
    QString shareMessage() const;
    QString shareSubject() const;
    QString postCreateCode() const { return postCreateCode_; }
    int joinStep() const { return joinStep_; }
    bool isJoining() const { return isJoining_; }
    bool hasCommunityStats() const;
    QString communityMembers() const;
    QString communitySteps() const;
    bool hasInvitePreview() const;
    QString previewName() const;
    QString previewMembers() const;
    QString previewInviter() const;
    bool inviteJoining() const;
    QString inviteError() const;
    bool isSignedIn() const;

    /// The group the board shows, when the board is a group's and the group is in the list.
    std::optional<TrodboardGroup> shownGroup() const;

    /// The screen came on show: the groups reload and a pending invite code is taken.
    Q_INVOKABLE void appeared();
    /// The board content came on show: groups, the upload, then the board of the shown day.
    Q_INVOKABLE void contentAppeared();
    /// The application became active again while the content is on show.
    Q_INVOKABLE void applicationActivated();
    /// Loads the board of the shown day again.
    Q_INVOKABLE void reload();
    /// Steps the shown day; false when nothing changed (no haptic then).
    Q_INVOKABLE bool previousDay();
    Q_INVOKABLE bool nextDay();
    /// The date picker chose a day (no later than now); the board loads when it closes.
    Q_INVOKABLE void pickDate(const QDateTime& date);
    Q_INVOKABLE void closeDatePicker();
    /// The month calendar chose a day: shown and loaded.
    Q_INVOKABLE void selectDay(const QDateTime& date);
    /// False when the choice was already in force (no haptic, no call).
    Q_INVOKABLE bool choosePeriod(bool monthToDate);
    Q_INVOKABLE bool chooseRankMode(bool distance);
    /// A board of the title menu, by its key.
    Q_INVOKABLE void chooseBoard(const QString& key);
    /// Signs in first when needed, then asks the view for the create or join alert.
    Q_INVOKABLE void requestCreateGroup();
    Q_INVOKABLE void requestJoinGroup();
    Q_INVOKABLE void createGroup(const QString& name);
    Q_INVOKABLE void joinGroup(const QString& code);
    /// The group-created alert closed ("Copy" or "OK"): the board of the shown day loads.
    Q_INVOKABLE void finishGroupCreated();
    Q_INVOKABLE void deleteShownGroup();
    Q_INVOKABLE void leaveShownGroup();
    Q_INVOKABLE void optOut();
    Q_INVOKABLE void dismissError();
    /// The join screen's button: opt in, then upload and load.
    Q_INVOKABLE void join();
    /// The join screen's sign-in button.
    Q_INVOKABLE void signIn();
    /// The invite sheet's buttons, and the sheet closed from outside.
    Q_INVOKABLE void acceptInvite();
    Q_INVOKABLE void dismissInvite();

Q_SIGNALS:
    void servicesChanged();
    void pendingInviteCodeChanged();
    void changed();
    void listAppearDateChanged();
    void showContentChanged();
    void showErrorChanged();
    void postCreateCodeChanged();
    void joinChanged();
    void inviteChanged();
    void createGroupRequested();
    void joinGroupRequested();
    /// The pending invite code was handed to the coordinator: the owner clears it.
    void inviteCodeTaken();

private:
    TrodboardManager* manager() const;
    void refresh();
    void rebuildRows();
    void followContent();
    void followError();
    void takePendingCode();
    void updateJoinStep();
    void setDate(const QDateTime& date);
    void setJoining(bool joining);
    void whenSignedIn(std::function<void()> then);

    QPointer<TrodboardScreenServices> services_;
    QVariant pendingCode_;
    bool appeared_ = false;
    QDateTime selectedDate_;
    QDateTime listAppearDate_;
    bool showContent_ = false;
    bool showError_ = false;
    QString postCreateCode_;
    int joinStep_ = Initial;
    bool isJoining_ = false;
    TrodboardRowListModel rows_;
    TrodboardRowListModel ownRows_;
    QList<QMetaObject::Connection> connections_;
    ChangeSignalGate changes_{*this, &TrodboardScreenModel::changed};
};

} // namespace vexlo::leaderboard
