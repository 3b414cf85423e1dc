#pragma once

#include "platform/backend/AccountAuthorization.h"
#include "platform/backend/IdentityAccounts.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::backend {

/// The accounts remembered on this machine, as the sign-in sheet lists them.
class IdentityAccountListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the sign-in controller owns the list")
public:
    enum Role { AccountIdRole = Qt::UserRole + 1, DisplayNameRole, InitialsRole, ContinueTextRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;
    void setAccounts(QList<IdentityAccount> accounts);
    const QList<IdentityAccount>& accounts() const { return accounts_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Up to two initials of a display name, upper case ("Ann Lee" → "AL"); "?" when it has no letter.
    static QString initials(const QString& displayName);

private:
    QList<IdentityAccount> accounts_;
};

/// The sheet behind the platform-account sign-in: it answers one request at a time with an identity token of an
/// account on this machine (one it remembers, or one it creates at the identity endpoint) that carries the
/// request's nonce. The sheet (AccountSignInSheet.qml) shows while `presented` is true.
class AccountSignInController : public QObject, public AccountAuthorizationProvider
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the app makes the one controller")
    Q_PROPERTY(bool presented READ isPresented NOTIFY presentedChanged)
    Q_PROPERTY(bool working READ isWorking NOTIFY workingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(vexlo::backend::IdentityAccountListModel* accounts READ accounts CONSTANT)
    Q_PROPERTY(bool hasAccounts READ hasAccounts NOTIFY accountsChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
public:
    AccountSignInController(IdentityService& identity, QString appName, QObject* parent = nullptr);
    ~AccountSignInController() override;

    void performRequest(const AccountAuthorizationRequest& request,
                        std::function<void(AccountAuthorizationResult)> done) override;

    bool isPresented() const { return pending_.has_value(); }
    bool isWorking() const { return working_; }
    QString errorText() const { return errorText_; }
    IdentityAccountListModel* accounts() { return &accounts_; }
    bool hasAccounts() const { return accounts_.rowCount() > 0; }
    QString title() const;
    QString subtitle() const;
    QString footnote() const;

    /// Signs in with a remembered account.
    Q_INVOKABLE void continueAs(const QString& accountId);
    /// Creates an account with this name and, unless blank, this e-mail address, and signs in with it; the name and
    /// the address go back in the credential, as the platform hands them over for a new account.
    Q_INVOKABLE void createAccount(const QString& displayName, const QString& email = QString());
    /// Dismisses the sheet; the request fails with `canceled`.
    Q_INVOKABLE void cancel();
    /// True for a name `createAccount` takes.
    Q_INVOKABLE bool isValidName(const QString& displayName) const;
    /// True for a blank field (the address is optional) and for an address `createAccount` takes.
    Q_INVOKABLE bool isValidEmail(const QString& email) const;

    /// What the sheet says when a step failed.
    static QString errorTextFor(const BackendError& error);

Q_SIGNALS:
    void presentedChanged();
    void workingChanged();
    void errorTextChanged();
    void accountsChanged();

private:
    struct Pending
    {
        AccountAuthorizationRequest request;
        std::function<void(AccountAuthorizationResult)> done;
        quint64 generation = 0;
    };
    /// `newEmail`: the address a new account was made with.
    void signIn(const IdentityAccount& account, bool isNew, const std::optional<QString>& newEmail = std::nullopt);
    void finish(AccountAuthorizationResult result);
    void setWorking(bool working);
    void setErrorText(const QString& text);
    void reloadAccounts();

    IdentityService& identity_;
    QString appName_;
    IdentityAccountListModel accounts_;
    std::optional<Pending> pending_;
    quint64 generation_ = 0;
    quint64 accountsGeneration_ = 0; ///< the newest reload of the accounts; an older answer is dropped
    bool working_ = false;
    QString errorText_;
};

} // namespace vexlo::backend
