// libFuzzer target for the link checks: any bytes, as link text from outside and as a leniently read URL.
// Aborts when a decision breaks what the app relies on.
#include "app/shell/links/Links.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vexlo::links;

namespace {

const QString domain = QStringLiteral("vexlo.example");

/// Runs of ASCII letters, digits, "-" and "_": the words the log masks when they read as a code.
QStringList words(const QString& text)
{
    QStringList out;
    QString word;
    for (const QChar c : text + u' ') {
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_') {
            word += c;
        } else if (!word.isEmpty()) {
            out << word;
            word.clear();
        }
    }
    return out;
}

bool isItemName(const QString& name)
{
    for (const char* ours : {"screen", "type", "board", "code", "workoutId"}) {
        if (name.compare(QLatin1String(ours), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

[[noreturn]] void fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "link fuzzer: %s: %s\n", what, qPrintable(text));
    std::abort();
}

void check(const QUrl& url, const LinkDecision& decision)
{
    for (const auto& line : decision.log) {
        for (const QChar c : line.message) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull() || c == QChar(0x2028) ||
                c == QChar(0x2029))
                fail("a log line breaks", line.message);
        }
    }
    if (const auto* join = std::get_if<JoinGroup>(&decision.request)) {
        if (!isInviteCode(join->code))
            fail("a join request with a code outside the pattern", join->code);
        // The code never reaches a log in full: not in the dispatch line, not in the links the fired lines show.
        for (const auto& line : decision.log) {
            if (line.message.startsWith(QLatin1String("DISPATCH")) &&
                !line.message.startsWith(QLatin1String("DISPATCH code=") + maskInviteCode(join->code) + u' '))
                fail("a dispatch line without the masked code", line.message);
            if (!line.message.startsWith(QLatin1String("fired: ")))
                continue;
            const QString shown = line.message.mid(7).section(u' ', 0, 0);
            const QUrl logged(shown, QUrl::StrictMode);
            if (!logged.userInfo().isEmpty())
                fail("a user name or password in a logged link", line.message);
            // The parts that may hold a code; the "join" route, the host and our item names read as codes too.
            QStringList parts = logged.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
            if (!parts.isEmpty() && parts.first() == QLatin1String("join"))
                parts.removeFirst();
            if (logged.hasQuery()) {
                for (const QString& pair : logged.query(QUrl::FullyEncoded).split(u'&')) {
                    const QString name = QUrl::fromPercentEncoding(pair.section(u'=', 0, 0).toLatin1());
                    if (!isItemName(name))
                        parts << name;
                    parts << QUrl::fromPercentEncoding(pair.section(u'=', 1).toLatin1());
                }
            }
            parts << logged.fragment(QUrl::FullyDecoded);
            for (const QString& part : parts) {
                for (const QString& word : words(part)) {
                    if (word.toUpper() == join->code)
                        fail("a full invite code in a logged link", line.message);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LinkText link = linkFromText(text);
    if (link.url.has_value() == !link.rejection.isEmpty())
        fail("a link both taken and rejected", QString::fromUtf8(text));
    if (link.url) {
        check(*link.url, decideDeepLink(*link.url, domain));
        check(*link.url, decideUniversalLink(*link.url, domain));
    }
    // Whatever the entry check would turn away still must not break the deciding code.
    const QUrl lenient(QString::fromUtf8(text), QUrl::TolerantMode);
    check(lenient, decideDeepLink(lenient, domain));
    check(lenient, decideUniversalLink(lenient, domain));
    return 0;
}
