#pragma once

#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendConfiguration.h"
#include "platform/core/Keyring.h"

#include <chrono>
#include <memory>
#include <vector>

namespace vexlo::backend {

class BackendTransport;

/// The backend client over HTTP (Qt Network). The session lives in memory and in the keyring it is handed only; it
/// is refreshed before a call when it expires within `refreshMargin`, one refresh at a time, with the calls that
/// arrive meanwhile waiting for it.
class HttpBackendClient : public BackendClient
{
    Q_OBJECT
public:
    HttpBackendClient(BackendConfiguration configuration, std::shared_ptr<Keyring> secrets, QObject* parent = nullptr);
    ~HttpBackendClient() override;

    /// The keyring service the backend's secrets are kept under: the session, and the identity accounts' secrets.
    static QString keyringService() { return QStringLiteral("com.korvanel.Vexlo.backend"); }
    /// The key under which the session is kept in the keyring.
    static QString sessionSecretKey() { return QStringLiteral("session"); }
    static constexpr std::chrono::seconds refreshMargin{60};

    const BackendConfiguration& configuration() const;
    /// How long a request may take before it fails as a network error (measured on the installed clock).
    void setTimeout(std::chrono::milliseconds timeout);
    /// The transport, for the other services of the same backend (the identity service).
    BackendTransport& transport() const { return *transport_; }

    std::optional<Session> currentSession() const override;
    void restoreSession(std::function<void(Result<std::optional<Session>>)> done) override;
    void signInWithIdToken(const QString& provider, const QString& idToken, const QString& nonce,
                           std::function<void(Result<Session>)> done) override;
    void signOut(Completion done) override;

    void rpc(const QString& function, const QJsonObject& params, std::function<void(Result<QJsonValue>)> done) override;
    void select(const QString& table, const QString& columns, const QList<EqualityFilter>& filters,
                std::function<void(Result<QJsonArray>)> done) override;
    void insert(const QString& table, const QJsonValue& rows, Completion done) override;
    void upsert(const QString& table, const QJsonValue& rows, const QString& onConflict, Completion done) override;
    void update(const QString& table, const QJsonObject& patch, const QList<EqualityFilter>& filters,
                Completion done) override;
    void remove(const QString& table, const QList<EqualityFilter>& filters, Completion done) override;

    void upload(const QString& bucket, const QString& path, const QByteArray& data, const QString& contentType,
                bool replace, Completion done) override;
    void removeObjects(const QString& bucket, const QStringList& paths, Completion done) override;
    QUrl publicUrl(const QString& bucket, const QString& path) const override;

    /// The session record of a token answer, or none when it lacks a field the client needs.
    static std::optional<Session> decodeSession(const QByteArray& body);
    /// A plain identifier of the public schema: [a-z_][a-z0-9_]*.
    static bool isIdentifier(const QString& name);
    /// Each segment of a storage path percent-encoded; none for an empty, absolute or escaping path.
    static std::optional<QString> encodedObjectPath(const QString& path);

private:
    /// Runs `send` with the bearer to use (the session's fresh token, else the public key), or answers the error.
    void authorized(std::function<void(Result<QString>)> proceed);
    void refresh(std::function<void(std::optional<BackendError>)> done);
    void adopt(const Session& session);
    void endSession();
    void sendCall(const QByteArray& method, const QString& path, const QString& query, const QByteArray& body,
                  QList<QPair<QByteArray, QByteArray>> headers, std::function<void(Result<QByteArray>)> done,
                  const QByteArray& contentType = "application/json");
    void sendCompletion(const QByteArray& method, const QString& path, const QString& query, const QByteArray& body,
                        QList<QPair<QByteArray, QByteArray>> headers, Completion done);
    void refuse(const QString& why, Completion done);

    std::unique_ptr<BackendTransport> transport_;
    std::shared_ptr<Keyring> secrets_;
    std::optional<Session> session_;
    bool refreshing_ = false;
    std::vector<std::function<void(std::optional<BackendError>)>> refreshWaiters_;
};

} // namespace vexlo::backend
