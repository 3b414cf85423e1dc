#include "app/shell/links/Links.h"

#include "app/shell/links/UuidText.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace vexlo::links {

namespace {

const QString deepLinkTag = QStringLiteral("DeepLink");
const QString universalLinkTag = QStringLiteral("UniversalLink");
// The rejection lines use an em dash and the dispatch line a right arrow.
const QString dash = QStringLiteral(" \u2014 ");
const QString arrow = QStringLiteral(" \u2192 ");

/// One name=value pair of a query; the value is none when the pair has no "=".
struct QueryItem
{
    QString name;
    std::optional<QString> value;
};

QString decoded(QByteArrayView encoded)
{
    return QUrl::fromPercentEncoding(encoded.toByteArray());
}

QList<QueryItem> queryItems(const QUrl& url)
{
    QList<QueryItem> items;
    if (!url.hasQuery())
        return items;
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            items.append({decoded(pair), std::nullopt});
        else
            items.append({decoded(pair.first(equals)), decoded(pair.sliced(equals + 1))});
    }
    return items;
}

/// The value of the first item named `name` ignoring case; none when there is no such item or it has no value.
std::optional<QString> firstValue(const QList<QueryItem>& items, QLatin1StringView name)
{
    for (const auto& item : items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return item.value;
    }
    return std::nullopt;
}

/// The path's components as the platform's URL type lists them: "/" first for an absolute path, then each
/// non-empty segment, percent-decoded.
QStringList pathComponents(const QUrl& url)
{
    QStringList components;
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.startsWith('/'))
        components.append(QStringLiteral("/"));
    for (const QByteArray& segment : path.split('/')) {
        if (!segment.isEmpty())
            components.append(decoded(segment));
    }
    return components;
}

/// A text in double quotes with quotes, backslashes and every control or line-breaking character escaped, so
/// that outside text can never start a new log line or pass for another one.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'\0':
            out += QLatin1String("\\0");
            break;
        case U'\t':
            out += QLatin1String("\\t");
            break;
        case U'\n':
            out += QLatin1String("\\n");
            break;
        case U'\r':
            out += QLatin1String("\\r");
            break;
        case U'"':
            out += QLatin1String("\\\"");
            break;
        case U'\'':
            out += QLatin1String("\\'");
            break;
        case U'\\':
            out += QLatin1String("\\\\");
            break;
        default:
            if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0x85)
                out += QStringLiteral("\\u{%1}").arg(static_cast<uint>(c), 0, 16);
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString listForm(const QStringList& components)
{
    QStringList parts;
    parts.reserve(components.size());
    for (const auto& component : components)
        parts.append(quoted(component));
    return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

/// Text that came from outside, for a log line: as it is when it is printable, else in its escaped form.
QString printable(const QString& text)
{
    const QString escaped = quoted(text);
    return escaped.size() == text.size() + 2 ? text : escaped;
}

/// Masks an invite code taken from outside: what `maskInviteCode` gives, escaped for a log line.
QString maskedForLog(const QString& code)
{
    return printable(maskInviteCode(code));
}

/// Whether `c` belongs to a word of a link part. Blanks, punctuation and the URL's delimiters end a word; "-"
/// and "_" do not, so that UUIDs and names such as "join_group" stay whole.
bool isWordCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

/// A decoded text with every word that reads as an invite code (ignoring case) masked: a code may stand in any
/// part of a link, also within a link given as a query value.
QString maskedWords(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (!isWordCharacter(text[i])) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        const QString word = text.sliced(i, end - i);
        out += isInviteCode(word.toUpper()) ? maskInviteCode(word) : word;
        i = end;
    }
    return out;
}

// What stays unencoded when a masked part is encoded again: the delimiters the part may hold as they are.
constexpr char segmentCharacters[] = "!$&'()*+,;=:@";
constexpr char queryCharacters[] = "!$'()*+,;:@/?";
constexpr char fragmentCharacters[] = "!$&'()*+,;=:@/?";

/// An encoded part with the codes among its words masked; unchanged when it holds none.
QString maskedWordsEncoded(const QString& encoded, const char* keep)
{
    const QString text = decoded(encoded.toLatin1());
    const QString masked = maskedWords(text);
    return masked == text ? encoded : QString::fromLatin1(QUrl::toPercentEncoding(masked, keep));
}

QString encodedMask(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(maskInviteCode(text), "*()"));
}

/// The route that the first path segment names; "join" reads as a code too, but it is ours.
bool isJoinRoute(qsizetype index, const QString& segment)
{
    return index == 0 && segment == QLatin1String("join");
}

/// The decoded components (the first being "/") with the codes among them masked: the one after a leading
/// "join" whatever it holds, any other word that reads as a code.
QStringList maskedComponents(QStringList components)
{
    qsizetype index = 0;
    bool afterJoin = false;
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (i == 0 && components[i] == QLatin1String("/"))
            continue;
        const bool join = isJoinRoute(index, components[i]);
        if (afterJoin)
            components[i] = maskInviteCode(components[i]);
        else if (!join)
            components[i] = maskedWords(components[i]);
        afterJoin = join;
        ++index;
    }
    return components;
}

/// The encoded path with the codes among its segments masked, as in `maskedComponents`.
QString maskedPath(const QUrl& url)
{
    QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // Empty segments count for nothing, as in the path components.
    qsizetype index = 0;
    bool afterJoin = false;
    for (auto& segment : segments) {
        if (segment.isEmpty())
            continue;
        const QString decodedSegment = decoded(segment.toLatin1());
        const bool join = isJoinRoute(index, decodedSegment);
        if (afterJoin)
            segment = encodedMask(decodedSegment);
        else if (!join)
            segment = maskedWordsEncoded(segment, segmentCharacters);
        afterJoin = join;
        ++index;
    }
    return segments.join(QLatin1Char('/'));
}

/// The names of the query items our links carry: shown as they are, though "type" and "code" read as codes.
bool isItemName(const QString& name)
{
    for (const char* ours : {"screen", "type", "board", "code", "workoutId"}) {
        if (name.compare(QLatin1String(ours), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

/// Whether a query item's name says that its value is a secret (a token, a key, a password, a session): such a
/// value never reaches the log, whatever it holds. Separators and case do not count: "API-Key", "api_key".
bool isSecretName(const QString& name)
{
    QString plain;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            plain += c.toLower();
    }
    for (const char* word : {"token", "apikey", "password", "passwd", "secret", "session", "auth", "credential",
                             "signature", "privatekey", "accesskey", "cookie", "bearer", "jwt"}) {
        if (plain.contains(QLatin1String(word)))
            return true;
    }
    for (const char* whole : {"key", "pass", "pwd", "pin", "sig", "otp", "sid", "nonce"}) {
        if (plain == QLatin1String(whole))
            return true;
    }
    return false;
}

const QString redacted = QStringLiteral("(redacted)");

/// The encoded query with the value of every "code" item masked whatever it holds, every secret's value
/// redacted, and the codes among the words of every other name and value masked.
QString maskedQuery(const QUrl& url)
{
    const QString query = url.query(QUrl::FullyEncoded);
    QStringList pairs = query.split(QLatin1Char('&'));
    for (auto& pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? pair : pair.left(equals);
        const QString decodedName = decoded(name.toLatin1());
        const QString shownName = isItemName(decodedName) ? name : maskedWordsEncoded(name, queryCharacters);
        if (equals < 0) {
            pair = shownName;
            continue;
        }
        const QString value = pair.mid(equals + 1);
        const bool code = decodedName.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0;
        const bool secret = !code && !isItemName(decodedName) && isSecretName(decodedName);
        pair = shownName + QLatin1Char('=') +
               (code     ? encodedMask(decoded(value.toLatin1()))
                : secret ? redacted
                         : maskedWordsEncoded(value, queryCharacters));
    }
    return pairs.join(QLatin1Char('&'));
}

/// The host, masked when the whole of it reads as a code ("vexlo://AB7K"); "open" is our links' host.
QString shownHost(const QUrl& url)
{
    QString host = url.host(QUrl::FullyEncoded);
    if (host == QLatin1String("open") || !isInviteCode(host.toUpper()))
        return host;
    return maskInviteCode(host);
}

/// Whether the URL is one of our links (the vexlo scheme, or a web address on the product domain); any other
/// address is somebody else's, whose query and fragment may carry anything.
bool isOurLink(const QUrl& url, const QString& productWebDomain)
{
    if (url.scheme() == QLatin1String("vexlo"))
        return true;
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return web && !productWebDomain.isEmpty() && url.host(QUrl::FullyEncoded) == productWebDomain;
}

/// The URL's absolute text with invite codes masked, in encoded form (which has no blanks or control characters).
/// The user name and password are left out: a link has no business carrying them, and a log must not show them.
/// Another's address loses its query and fragment too.
QString absoluteText(const QUrl& url, const QString& productWebDomain)
{
    const bool ours = isOurLink(url, productWebDomain);
    QString text;
    if (!url.scheme().isEmpty())
        text += url.scheme() + QLatin1Char(':');
    if (url.authority().size() > 0 || !url.host().isNull()) {
        const QString host = shownHost(url);
        text += QLatin1String("//") + (host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host);
        if (url.port() >= 0)
            text += QLatin1Char(':') + QString::number(url.port());
    }
    text += maskedPath(url);
    if (!ours)
        return text;
    if (url.hasQuery())
        text += QLatin1Char('?') + maskedQuery(url);
    if (url.hasFragment())
        text += QLatin1Char('#') + maskedWordsEncoded(url.fragment(QUrl::FullyEncoded), fragmentCharacters);
    return text;
}

QString orNil(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("nil") : text;
}

QString hostText(const QUrl& url)
{
    return orNil(shownHost(url));
}

JoinGroup joinRequest(const QString& upperCode)
{
    return {upperCode};
}

} // namespace

QString refusalText(LinkRefusal reason)
{
    switch (reason) {
    case LinkRefusal::notOurs:
    case LinkRefusal::unknownScreen:
        //: Toast: a link the app cannot open (another app's, or a screen the app does not have)
        return QCoreApplication::translate("Links", "Vexlo can't open this link.");
    case LinkRefusal::invalidInvite:
        //: Toast: invalid invite code
        return QCoreApplication::translate("Links", "This invite is no longer valid.");
    case LinkRefusal::invalidWorkoutId:
        //: Toast: a workout link whose workout identifier is missing or malformed
        return QCoreApplication::translate("Links", "This workout link isn't complete.");
    case LinkRefusal::unknownWorkout:
        //: Toast: a workout link whose workout is not (or no longer) stored
        return QCoreApplication::translate("Links", "This workout is no longer in Vexlo.");
    case LinkRefusal::unknownWorkoutKind:
        //: Toast: a start-workout link that names no kind of workout the app knows
        return QCoreApplication::translate("Links", "Vexlo can't start this kind of workout.");
    case LinkRefusal::workoutStartUnavailable:
        //: Toast: a start-workout link on a system version that cannot start workouts from links
        return QCoreApplication::translate("Links", "Workouts can't be started from a link on this system version.");
    case LinkRefusal::notSetUp:
        //: Toast: a start-workout link that arrives before onboarding is finished
        return QCoreApplication::translate("Links", "Finish setting up Vexlo to start a workout.");
    }
    return QCoreApplication::translate("Links", "Vexlo can't open this link.");
}

bool isInviteCode(QStringView code)
{
    if (code.size() != 4)
        return false;
    for (const QChar c : code) {
        const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        const bool digit = c >= QLatin1Char('2') && c <= QLatin1Char('9');
        if (!letter && !digit)
            return false;
    }
    return true;
}

QString maskInviteCode(QStringView code)
{
    // Long texts are not codes; their length is all a log needs beyond the first two characters.
    constexpr qsizetype maximumStars = 8;
    const qsizetype shown = code.size() > 2 ? 2 : 0;
    const qsizetype hidden = code.size() - shown;
    QString masked = code.first(shown).toString();
    masked += QString(std::min(hidden, maximumStars), QLatin1Char('*'));
    if (hidden > maximumStars)
        masked += QStringLiteral("\u2026(%1 characters)").arg(code.size());
    return masked;
}

qint64 tabShowingWorkouts(int systemVersion, bool hasWorkoutConfiguration)
{
    if (systemVersion < workoutTabWhileSetUpVersion || hasWorkoutConfiguration)
        return workoutTab;
    return activitiesTabFromVersion26;
}

LinkDecision decideDeepLink(const QUrl& url, const QString& productWebDomain)
{
    LinkDecision decision;
    decision.log.append({deepLinkTag, QLatin1String("fired: ") + absoluteText(url, productWebDomain) +
                                          QLatin1String(" scheme=") + orNil(url.scheme()) + QLatin1String(" host=") +
                                          hostText(url)});
    if (!url.isValid())
        return decision;

    const QString scheme = url.scheme();
    const QString host = url.host(QUrl::FullyEncoded);
    if (scheme == QLatin1String("https") && !productWebDomain.isEmpty() && host == productWebDomain) {
        decision.log.append({deepLinkTag, QLatin1String("routing https://") + productWebDomain +
                                              QLatin1String(" link") + arrow + QLatin1String("handleUniversalLink")});
        LinkDecision universal = decideUniversalLink(url, productWebDomain);
        decision.request = universal.request;
        decision.log.append(universal.log);
        return decision;
    }
    if (scheme != QLatin1String("vexlo") || host != QLatin1String("open"))
        return decision;

    const QList<QueryItem> items = queryItems(url);
    const auto screen = firstValue(items, QLatin1String("screen"));
    decision.request = TurnAway{LinkRefusal::unknownScreen};
    if (!screen)
        return decision;
    const QString name = screen->toUpper();

    if (name == QLatin1String("WORKOUT")) {
        decision.request = SelectTab{workoutTab};
    } else if (name == QLatin1String("START_WORKOUT")) {
        const auto type = firstValue(items, QLatin1String("type"));
        decision.request = StartWorkout{type ? startWorkoutOptionFromRawValue(*type) : std::nullopt};
    } else if (name == QLatin1String("TRODBOARD")) {
        const auto board = firstValue(items, QLatin1String("board"));
        decision.request = OpenBoard{board ? TrodboardBoard::fromKey(*board) : TrodboardBoard::world()};
    } else if (name == QLatin1String("JOIN_GROUP")) {
        decision.request = TurnAway{LinkRefusal::invalidInvite};
        if (const auto code = firstValue(items, QLatin1String("code"))) {
            const QString upper = code->toUpper();
            if (isInviteCode(upper))
                decision.request = joinRequest(upper);
        }
    } else if (name == QLatin1String("WORKOUT_DETAIL")) {
        decision.request = TurnAway{LinkRefusal::invalidWorkoutId};
        if (const auto text = firstValue(items, QLatin1String("workoutId"))) {
            if (const auto id = uuidFromText(*text))
                decision.request = ShowWorkoutDetail{*id};
        }
    }
    return decision;
}

LinkDecision decideUniversalLink(const QUrl& url, const QString& productWebDomain)
{
    LinkDecision decision;
    decision.log.append({universalLinkTag, QLatin1String("fired: ") + absoluteText(url, productWebDomain) +
                                               QLatin1String(" host=") + hostText(url) + QLatin1String(" path=") +
                                               maskedPath(url)});

    const QString host = url.host(QUrl::FullyEncoded);
    if (productWebDomain.isEmpty() || host != productWebDomain) {
        decision.log.append({universalLinkTag, QLatin1String("REJECTED") + dash + QLatin1String("host ") +
                                                   hostText(url) + QLatin1String(" is not the product domain ") +
                                                   orNil(productWebDomain)});
        return decision;
    }

    const QStringList components = pathComponents(url);
    if (components.size() != 3 || components[0] != QLatin1String("/") || components[1] != QLatin1String("join")) {
        decision.log.append({universalLinkTag, QLatin1String("REJECTED") + dash + QLatin1String("path parts=") +
                                                   listForm(maskedComponents(components))});
        return decision;
    }

    const QString code = components[2].toUpper();
    if (!isInviteCode(code)) {
        decision.log.append({universalLinkTag, QLatin1String("REJECTED") + dash +
                                                   QLatin1String("code regex mismatch: ") + maskedForLog(code)});
        decision.request = TurnAway{LinkRefusal::invalidInvite};
        return decision;
    }
    decision.log.append({universalLinkTag, QLatin1String("DISPATCH code=") + maskInviteCode(code) + arrow +
                                               QLatin1String("selectedTab=0 + pendingGroupInviteCode")});
    decision.request = joinRequest(code);
    return decision;
}

LinkText linkFromText(const QByteArray& text)
{
    if (text.size() > maximumLinkLength)
        return {std::nullopt,
                QStringLiteral("a link of %1 bytes is longer than %2").arg(text.size()).arg(maximumLinkLength)};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString string = decoder(text);
    if (decoder.hasError())
        return {std::nullopt, QStringLiteral("a link that is not UTF-8 text")};
    for (const QChar c : string) {
        if (c.category() == QChar::Other_Control || c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029) ||
            c == QChar(QChar::ReplacementCharacter))
            return {std::nullopt, QStringLiteral("a link with blanks or control characters")};
    }
    const QUrl url(string, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative())
        return {std::nullopt, QStringLiteral("a link that is not an absolute URL")};
    return {url, QString()};
}

} // namespace vexlo::links
