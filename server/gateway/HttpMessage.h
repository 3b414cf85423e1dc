#pragma once
// One HTTP request as the gateway reads it and the response it answers.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <any>

namespace vexlo::server {

struct HttpRequest
{
    QByteArray method;                            ///< "GET", "POST", ...
    QStringList path;                             ///< the path's segments, each percent-decoded on its own
    QList<QPair<QString, QString>> query;         ///< decoded name/value pairs in their order ('+' stays '+')
    QList<QPair<QByteArray, QByteArray>> headers; ///< names in lower case
    QByteArray body;
    QString peerAddress; ///< the client's address as text ("127.0.0.1", "::1")
    std::any admitted;   ///< what the check of the head found out (the caller), for the handler to reuse

    /// The first header of that (lower-case) name, or empty.
    [[nodiscard]] QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key == name)
                return value;
        }
        return {};
    }
};

struct HttpResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray contentType; ///< empty for no body

    static HttpResponse json(int status, const QByteArray& body)
    {
        HttpResponse response;
        response.status = status;
        response.body = body;
        response.contentType = QByteArrayLiteral("application/json; charset=utf-8");
        return response;
    }
    static HttpResponse empty(int status)
    {
        HttpResponse response;
        response.status = status;
        return response;
    }
};

/// The reason phrase of a status line.
QByteArray reasonPhrase(int status);

} // namespace vexlo::server
