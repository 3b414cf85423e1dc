/*
 * Keeps the identity accounts known on this machine and asks the identity service to create them
 * and to issue tokens for them. Names and times of last use live in a JSON file, while an
 * account's secret lives in the keyring under a key made from its id. createAccount stores the
 * secret first and lists the account afterwards; identityToken reads the secret back, trades it
 * for a token and updates the time of use. accountsThatCanSignIn combines both stores. Callbacks
 * hold a QPointer, so a late answer is dropped once the service is gone.
 */
#include "platform/backend/IdentityAccounts.h"

#include "platform/backend/BackendTransport.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <algorithm>

namespace vexlo::backend {

namespace {
// Counted in user-perceived characters, not in UTF-16 units.
constexpr int displayNameLimit = 50;

// toNextBoundary gives the end of the next grapheme, or -1 when none is left, so the loop counts
// graphemes. An e followed by a combining accent and an a are three QChars but count as 2.
int userPerceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
} // namespace

// An empty path selects the file in the platform data directory; another path replaces it
// entirely.
IdentityAccountList::IdentityAccountList(QString path)
    : path_(path.isEmpty() ? DataDirectory::platform() + QStringLiteral("/backend/identity-accounts.json")
                           : std::move(path))
{
}

// Returns the trimmed name, which is what callers should keep. Length is measured after trimming,
// so surrounding blanks do not count.
std::optional<QString> IdentityAccountList::validatedDisplayName(const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || userPerceivedLength(name) > displayNameLimit)
        return std::nullopt;
    for (const QChar c : name) {
        // Refuses characters that would break a one-line display or not show at all, such as a
        // line feed, a zero-width space or a direction override.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return std::nullopt;
    }
    return name;
}

std::optional<QString> IdentityAccountList::validatedEmail(const QString& text)
{
    const QString address = text.trimmed();
    const qsizetype at = address.indexOf(u'@');
    if (address.size() > 320 || at < 1 || at != address.lastIndexOf(u'@'))
        return std::nullopt;
    const QStringView domain = QStringView(address).mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    if (dot < 1 || domain.endsWith(u'.'))
        return std::nullopt;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    }
    return address;
}

// A missing file and one that is not a JSON array both give an empty list, so a first start needs
// no special case. The result is ordered by last use, newest first.
QList<IdentityAccount> IdentityAccountList::load() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QList<IdentityAccount> accounts;
    for (const auto& element : document.array()) {
        const QJsonObject object = element.toObject();
        IdentityAccount account;
        const QUuid id = QUuid::fromString(object.value(QStringLiteral("account_id")).toString());
        const auto name = validatedDisplayName(object.value(QStringLiteral("display_name")).toString());
        // One bad entry is skipped without losing the others. The name passes the same check as a
        // new one, since the file may have been edited by hand.
        if (id.isNull() || !name)
            continue;
        // Written back from the parsed id, so an id stored with braces or in upper case still
        // matches the spelling used for comparisons and keyring keys.
        account.accountId = id.toString(QUuid::WithoutBraces);
        account.displayName = *name;
        // A missing time reads as 0, which is 1970, and sorts the account to the end.
        account.lastUsedAt = QDateTime::fromSecsSinceEpoch(
            qint64(object.value(QStringLiteral("last_used_at")).toDouble()), QTimeZone::utc());
        accounts.append(account);
    }
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const auto& a, const auto& b) { return a.lastUsedAt > b.lastUsedAt; });
    return accounts;
}

// Adds the account or replaces the entry with the same id. Times are stored in whole seconds, so
// two accounts can tie; putting this one in front lets the stable sort in load keep it first.
// Entries that load skipped are not written back.
bool IdentityAccountList::remember(const IdentityAccount& account)
{
    QList<IdentityAccount> accounts = load();
    accounts.removeIf([&](const IdentityAccount& known) { return known.accountId == account.accountId; });
    accounts.prepend(account);
    return save(accounts);
}

bool IdentityAccountList::save(const QList<IdentityAccount>& accounts) const
{
    if (!DataDirectory::ensurePrivateDirectory(QFileInfo(path_).absolutePath()))
        return false;
    QJsonArray array;
    for (const auto& account : accounts) {
        array.append(QJsonObject{{QStringLiteral("account_id"), account.accountId},
                                 {QStringLiteral("display_name"), account.displayName},
                                 {QStringLiteral("last_used_at"), account.lastUsedAt.toSecsSinceEpoch()}});
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the old list in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restricted to the owner before the content is written, and set again on the final path after
    // the commit. If that last step fails the result is false although the new list is already in
    // place.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    return QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The transport is used by reference and not owned, so it must outlive the service.
IdentityService::IdentityService(BackendTransport& transport, std::shared_ptr<Keyring> secrets,
                                 IdentityAccountList accounts, QObject* parent)
    : QObject(parent), transport_(transport), secrets_(std::move(secrets)), accounts_(std::move(accounts))
{
}

// Reads the keyring once per listed account and answers after the last read. Results are kept by
// index, so the newest-first order holds whatever order the reads finish in.
void IdentityService::accountsThatCanSignIn(std::function<void(QList<IdentityAccount>)> done)
{
    struct Pending
    {
        QList<IdentityAccount> accounts;
        QList<bool> canSignIn;
        qsizetype left = 0;
        std::function<void(QList<IdentityAccount>)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->accounts = accounts_.load();
    pending->canSignIn = QList<bool>(pending->accounts.size(), false);
    // Set to the full count before the first read starts. Counting up inside the loop would let a
    // read that answers at once bring it to 0 too early.
    pending->left = pending->accounts.size();
    pending->done = std::move(done);
    if (pending->accounts.isEmpty()) {
        BackendTransport::answerLater(this, [pending] { pending->done({}); });
        return;
    }
    QPointer<IdentityService> self(this);
    for (qsizetype i = 0; i < pending->accounts.size(); ++i) {
        secrets_->read(IdentityAccountList::secretKey(pending->accounts[i].accountId),
                       [self, pending, i](const Keyring::ReadResult& stored) {
                           // A read error counts as usable: a locked keyring does not prove that
                           // the secret is missing. With three accounts answering found, nothing
                           // and error, the first and third are returned.
                           pending->canSignIn[i] = stored.secret.has_value() || stored.error.has_value();
                           if (--pending->left > 0 || !self)
                               return;
                           QList<IdentityAccount> usable;
                           for (qsizetype j = 0; j < pending->accounts.size(); ++j) {
                               if (pending->canSignIn[j])
                                   usable.append(pending->accounts[j]);
                           }
                           pending->done(usable);
                       });
    }
}

// The e-mail is optional, but one that is given must be valid, so an empty text is refused where
// an absent value is not. It is checked before the name, so with both wrong the e-mail error is
// reported.
void IdentityService::createAccount(const QString& displayName, const std::optional<QString>& email,
                                    std::function<void(Result<IdentityAccount>)> done)
{
    const auto name = IdentityAccountList::validatedDisplayName(displayName);
    const auto address = email ? IdentityAccountList::validatedEmail(*email) : std::nullopt;
    if (email && !address) {
        BackendTransport::answerLater(this, [done = std::move(done)] {
            done(BackendError{BackendError::Kind::invalidRequest, 0, {}, QStringLiteral("not an e-mail address")});
        });
        return;
    }
    if (!name) {
        BackendTransport::answerLater(this, [done = std::move(done)] {
            done(BackendError{BackendError::Kind::invalidRequest, 0, {}, QStringLiteral("not a display name")});
        });
        return;
    }
    TransportRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/identity/v1/accounts");
    QJsonObject body{{QStringLiteral("display_name"), *name}};
    if (address)
        body.insert(QStringLiteral("email"), *address);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QPointer<IdentityService> self(this);
    transport_.send(request, [self, name = *name, done = std::move(done)](Result<TransportReply> result) {
        if (!self)
            return;
        if (auto* error = std::get_if<BackendError>(&result)) {
            done(*error);
            return;
        }
        const QJsonObject object = QJsonDocument::fromJson(std::get<TransportReply>(result).body).object();
        const QUuid id = QUuid::fromString(object.value(QStringLiteral("account_id")).toString());
        const QString secret = object.value(QStringLiteral("account_secret")).toString();
        // Both fields are required: the id names the keyring entry, and the secret is what
        // identityToken sends later.
        if (id.isNull() || secret.isEmpty()) {
            done(
                BackendError{BackendError::Kind::decoding, 0, {}, QStringLiteral("the new account could not be read")});
            return;
        }
        IdentityAccount account{id.toString(QUuid::WithoutBraces), name, Clock::now().toUTC()};
        // The secret is stored before the account is listed, so a failed keyring write adds no
        // entry to the list.
        self->secrets_->write(
            IdentityAccountList::secretKey(account.accountId), secret,
            [self, account, done](std::optional<QString> error) {
                if (!self)
                    return;
                // An account whose secret cannot be kept could never sign in again.
                if (error) {
                    Log::line(u"Identity", QStringLiteral("could not keep the account's secret: %1").arg(*error));
                    done(BackendError{
                        BackendError::Kind::cancelled, 0, {}, QStringLiteral("the keyring could not be written")});
                    return;
                }
                // A failed list write is logged, and the account is still reported as created,
                // because its secret is kept and it can be used now.
                if (!self->accounts_.remember(account))
                    Log::line(u"Identity", QStringLiteral("could not write %1").arg(self->accounts_.path()));
                done(account);
            });
    });
}

// Trades the account's stored secret for an identity token. nonceHash goes into the request as it
// is given; no hashing happens here.
void IdentityService::identityToken(const QString& accountId, const QString& nonceHash,
                                    std::function<void(Result<QString>)> done)
{
    QPointer<IdentityService> self(this);
    secrets_->read(IdentityAccountList::secretKey(accountId), [self, accountId, nonceHash,
                                                               done = std::move(done)](Keyring::ReadResult stored) {
        if (!self)
            return;
        // The two cases get different kinds: cancelled when the keyring could not be read, where a
        // later try may work, and unauthorized when it holds no secret for this account.
        if (stored.error || !stored.secret) {
            done(BackendError{stored.error ? BackendError::Kind::cancelled : BackendError::Kind::unauthorized,
                              0,
                              {},
                              stored.error ? QStringLiteral("the keyring could not be read")
                                           : QStringLiteral("the account's secret is not on this machine")});
            return;
        }
        TransportRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/identity/v1/token");
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("account_id"), accountId},
                                                 {QStringLiteral("account_secret"), *stored.secret},
                                                 {QStringLiteral("nonce"), nonceHash}})
                           .toJson(QJsonDocument::Compact);
        // Listed so that an error text quoting the request does not show the secret.
        request.secrets = {*stored.secret};
        self->transport_.send(request, [self, accountId, done](Result<TransportReply> result) {
            if (!self)
                return;
            if (auto* error = std::get_if<BackendError>(&result)) {
                done(*error);
                return;
            }
            const QString token = QJsonDocument::fromJson(std::get<TransportReply>(result).body)
                                      .object()
                                      .value(QStringLiteral("id_token"))
                                      .toString();
            if (token.isEmpty()) {
                done(BackendError{BackendError::Kind::decoding, 0, {}, QStringLiteral("no identity token")});
                return;
            }
            // Marks the account as just used, which puts it first in the next load. The loop runs
            // over its own copy of the list, so rewriting the file inside it is harmless. An id
            // that is not listed changes nothing, and the token is delivered either way.
            for (auto account : self->accounts_.load()) {
                if (account.accountId == accountId) {
                    account.lastUsedAt = Clock::now().toUTC();
                    self->accounts_.remember(account);
                }
            }
            done(token);
        });
    });
}

} // namespace vexlo::backend
