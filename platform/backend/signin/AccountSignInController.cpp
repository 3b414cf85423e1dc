/*
 * Drives the sign-in sheet from a request to its one answer, and feeds the sheet's account list. A
 * request is held in pending_, whose presence is what shows the sheet; picking an account goes
 * straight to the token step, while creating one goes through the identity service first and then
 * joins the same step. Success and cancelling both end in finish, whereas a service error only
 * sets a text and leaves the request open for another try. Service answers arrive later, so they
 * are matched against generation counters before they touch any state.
 */
#include "platform/backend/signin/AccountSignInController.h"

#include "platform/core/MainThread.h"

#include <QPointer>

namespace vexlo::backend {

void IdentityAccountListModel::setAccounts(QList<IdentityAccount> accounts)
{
    beginResetModel();
    accounts_ = std::move(accounts);
    endResetModel();
}

int IdentityAccountListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(accounts_.size());
}

QVariant IdentityAccountListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IdentityAccount& account = accounts_.at(index.row());
    switch (role) {
    case AccountIdRole:
        return account.accountId;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return account.displayName;
    case InitialsRole:
        return initials(account.displayName);
    case ContinueTextRole:
        //: Sign-in sheet row that signs in with an account remembered on this machine; %1 is its name
        return AccountSignInController::tr("Continue as %1").arg(account.displayName);
    default:
        return {};
    }
}

QHash<int, QByteArray> IdentityAccountListModel::roleNames() const
{
    // QML delegates reach the roles by these names, so a new role needs an entry here as well as a
    // case in data().
    return {{AccountIdRole, "accountId"},
            {DisplayNameRole, "displayName"},
            {InitialsRole, "initials"},
            {ContinueTextRole, "continueText"}};
}

QString IdentityAccountListModel::initials(const QString& displayName)
{
    QString result;
    // Takes the first letter or digit of each word and stops at two. "(bob) - o'neil x" gives
    // "BO": the bracket is skipped, "-" adds nothing, and "x" is not reached. Digits count too, so
    // "42 Jo" gives "4J".
    for (const QString& word : displayName.split(u' ', Qt::SkipEmptyParts)) {
        for (const QChar c : word) {
            if (c.isLetterOrNumber()) {
                result += c.toUpper();
                break;
            }
        }
        if (result.size() == 2)
            break;
    }
    return result.isEmpty() ? QStringLiteral("?") : result;
}

AccountSignInController::AccountSignInController(IdentityService& identity, QString appName, QObject* parent)
    : QObject(parent), identity_(identity), appName_(std::move(appName))
{
    // The answer comes later, so the list is empty and hasAccounts is false until then.
    reloadAccounts();
}

AccountSignInController::~AccountSignInController()
{
    // Nobody may be left waiting on a sheet that is gone; the answer still comes later, as always.
    if (pending_) {
        auto done = std::move(pending_->done);
        pending_.reset();
        // The lambda owns the callback and captures nothing of the controller, which no longer
        // exists when it runs.
        MainThread::dispatch([done = std::move(done)] {
            done(AccountAuthorizationError{AccountAuthorizationError::canceled, QStringLiteral("the sheet closed")});
        });
    }
}

QString AccountSignInController::title() const
{
    //: Title of the account sign-in sheet; %1 is the app's name
    return tr("Sign in to %1").arg(appName_);
}

QString AccountSignInController::subtitle() const
{
    //: Explanation under the title of the account sign-in sheet; %1 is the app's name
    return tr("Use an account on this computer. %1 receives your name for your profile and the leaderboard, and "
              "your email address if you give one.")
        .arg(appName_);
}

QString AccountSignInController::footnote() const
{
    //: Note at the bottom of the account sign-in sheet
    return tr("Accounts and their keys stay on this computer.");
}

void AccountSignInController::reloadAccounts()
{
    // An account whose secret is gone would only fail with "can no longer sign in": the sheet does not offer it.
    const quint64 asked = ++accountsGeneration_;
    QPointer<AccountSignInController> self(this);
    identity_.accountsThatCanSignIn([self, asked](QList<IdentityAccount> accounts) {
        // Reloads can overlap, since the constructor, a new request and a created account each
        // start one. If reload 2 is asked while 1 is still open, the counter is 2 and the answer
        // to 1 is dropped, whichever comes first.
        if (!self || self->accountsGeneration_ != asked)
            return;
        // accountsChanged announces hasAccounts only, so it fires when the list turns empty or
        // stops being empty. Going from two rows to three is told by the model's own reset.
        const bool had = self->hasAccounts();
        self->accounts_.setAccounts(std::move(accounts));
        if (had != self->hasAccounts())
            Q_EMIT self->accountsChanged();
    });
}

void AccountSignInController::performRequest(const AccountAuthorizationRequest& request,
                                             std::function<void(AccountAuthorizationResult)> done)
{
    if (pending_) {
        auto previous = std::move(pending_->done);
        pending_.reset();
        MainThread::dispatch([previous = std::move(previous)] {
            previous(AccountAuthorizationError{AccountAuthorizationError::canceled,
                                               QStringLiteral("a newer sign-in replaced this one")});
        });
    }
    const bool wasPresented = isPresented();
    // The generation ties service answers to this request. A token asked for under generation 1
    // that arrives after generation 2 has begun must not answer the newer request, because it was
    // made for the older nonce.
    pending_ = Pending{request, std::move(done), ++generation_};
    reloadAccounts();
    setErrorText({});
    // A replaced request may have left working_ on, and its late answer returns before it would
    // clear the flag. Without this the new request could neither continue with an account nor
    // create one.
    setWorking(false);
    if (!wasPresented)
        Q_EMIT presentedChanged();
}

void AccountSignInController::finish(AccountAuthorizationResult result)
{
    if (!pending_)
        return;
    // The request is taken out before any signal goes out, so a handler of presentedChanged
    // already reads false, and a second finish finds nothing to answer. The callback therefore
    // runs once per request.
    auto done = std::move(pending_->done);
    pending_.reset();
    setWorking(false);
    setErrorText({});
    Q_EMIT presentedChanged();
    MainThread::dispatch([done = std::move(done), result = std::move(result)] { done(result); });
}

void AccountSignInController::cancel()
{
    // Works during a service call too: the call is not stopped, but its answer finds no pending
    // request and is dropped.
    finish(AccountAuthorizationError{AccountAuthorizationError::canceled, QStringLiteral("the user cancelled")});
}

bool AccountSignInController::isValidName(const QString& displayName) const
{
    return IdentityAccountList::validatedDisplayName(displayName).has_value();
}

void AccountSignInController::continueAs(const QString& accountId)
{
    if (!pending_ || working_)
        return;
    // Only an id that is in the list now is accepted; any other is ignored and the sheet stays as
    // it is.
    for (const auto& account : accounts_.accounts()) {
        if (account.accountId == accountId) {
            signIn(account, false);
            return;
        }
    }
}

bool AccountSignInController::isValidEmail(const QString& email) const
{
    // Trimmed first, so a field holding only spaces counts as blank.
    return email.trimmed().isEmpty() || IdentityAccountList::validatedEmail(email).has_value();
}

void AccountSignInController::createAccount(const QString& displayName, const QString& email)
{
    if (!pending_ || working_)
        return;
    if (!isValidName(displayName)) {
        //: Sign-in sheet error when the new account's name is empty or too long
        setErrorText(tr("Enter a name of up to 50 characters."));
        return;
    }
    if (!isValidEmail(email)) {
        //: Sign-in sheet error when the new account's e-mail address is not one
        setErrorText(tr("Enter an email address such as name@example.com, or leave it empty."));
        return;
    }
    // Set before the service is called, so a second press while the answer is open returns at the
    // check above.
    setWorking(true);
    setErrorText({});
    const quint64 generation = pending_->generation;
    // A blank field holds no address and yields none here; other text has just passed
    // isValidEmail, so an empty optional can only mean that the user gave no address.
    const std::optional<QString> address = IdentityAccountList::validatedEmail(email);
    QPointer<AccountSignInController> self(this);
    identity_.createAccount(displayName, address, [self, generation, address](Result<IdentityAccount> result) {
        // Drops the answer when the controller is gone, the request has been finished, or another
        // one has taken its place. The order matters: each test makes the next one valid to
        // evaluate.
        if (!self || !self->pending_ || self->pending_->generation != generation)
            return;
        if (auto* error = std::get_if<BackendError>(&result)) {
            self->setWorking(false);
            self->setErrorText(errorTextFor(*error));
            return;
        }
        // Lists the new account even if the token step below fails, so the user can then pick it
        // instead of creating another.
        self->reloadAccounts();
        // Calls signIn directly because working_ is still on and continueAs would refuse; the
        // sheet stays busy across both steps.
        self->signIn(std::get<IdentityAccount>(result), true, address);
    });
}

// Needs a pending request, which both callers have checked, since pending_ is read here without a
// test.
void AccountSignInController::signIn(const IdentityAccount& account, bool isNew, const std::optional<QString>& newEmail)
{
    setWorking(true);
    setErrorText({});
    const quint64 generation = pending_->generation;
    const QString nonce = pending_->request.nonce;
    const bool wantsName = pending_->request.requestedScopes.contains(AccountScope::fullName);
    const std::optional<QString> email =
        pending_->request.requestedScopes.contains(AccountScope::email) ? newEmail : std::nullopt;
    QPointer<AccountSignInController> self(this);
    // The account is captured by value: continueAs passes a reference into the model's list, which
    // a reload may replace before the token arrives.
    identity_.identityToken(account.accountId, nonce,
                            [self, generation, account, isNew, wantsName, email](Result<QString> result) {
                                if (!self || !self->pending_ || self->pending_->generation != generation)
                                    return;
                                if (auto* error = std::get_if<BackendError>(&result)) {
                                    self->setWorking(false);
                                    self->setErrorText(errorTextFor(*error));
                                    return;
                                }
                                AccountCredential credential;
                                credential.user = account.accountId;
                                credential.identityToken = std::get<QString>(result).toUtf8();
                                // As the platform does, the name is handed over only when the account is new.
                                if (isNew && wantsName)
                                    credential.fullName = PersonNameComponents{account.displayName, std::nullopt};
                                // For a remembered account the address stays unset. For a new one
                                // it may still be empty, when none was typed or the request did
                                // not ask for the email scope.
                                if (isNew)
                                    credential.email = email;
                                self->finish(credential);
                            });
}

void AccountSignInController::setWorking(bool working)
{
    if (working_ == working)
        return;
    working_ = working;
    Q_EMIT workingChanged();
}

void AccountSignInController::setErrorText(const QString& text)
{
    // Setting the same text again emits nothing, so clearing an already empty error causes no QML
    // update.
    if (errorText_ == text)
        return;
    errorText_ = text;
    Q_EMIT errorTextChanged();
}

QString AccountSignInController::errorTextFor(const BackendError& error)
{
    // Kinds without a text of their own share the general message, so a kind added to BackendError
    // shows that one until it gets a case here.
    switch (error.kind) {
    case BackendError::Kind::notConfigured:
        //: Sign-in sheet error when no backend address or key is set
        return tr("Sign-in is not set up. Set the server's address and key in the settings.");
    case BackendError::Kind::network:
        //: Sign-in sheet error when the identity service cannot be reached
        return tr("The sign-in service cannot be reached. Check your connection and try again.");
    case BackendError::Kind::unauthorized:
        //: Sign-in sheet error when a remembered account's key was refused or is missing
        return tr("This account can no longer sign in on this computer. Create a new account.");
    case BackendError::Kind::rateLimited:
        //: Sign-in sheet error after too many attempts
        return tr("Too many attempts. Wait a moment and try again.");
    default:
        //: Sign-in sheet error for any other failure
        return tr("Sign-in failed. Please try again.");
    }
}

} // namespace vexlo::backend
