#include "app/shell/Links.h"

#include "app/shell/UuidText.h"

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

/// Whether a path segment (decoded) may be an invite code to hide: the one after a leading "join", and any later
/// one that reads as a code. The first segment names the route and stays as it is.
bool masksSegment(qsizetype index, const QString& segment, bool afterJoin)
{
    return index > 0 && (afterJoin || isInviteCode(segment.toUpper()));
}

QString encodedMask(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(maskInviteCode(text), "*()"));
}

/// The decoded components (the first being "/") with the codes among them masked.
QStringList maskedComponents(QStringList components)
{
    qsizetype index = 0;
    bool afterJoin = false;
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (i == 0 && components[i] == QLatin1String("/"))
            continue;
        if (masksSegment(index, components[i], afterJoin))
            components[i] = maskInviteCode(components[i]);
        afterJoin = index == 0 && components[i] == QLatin1String("join");
        ++index;
    }
    return components;
}

/// The encoded path with the codes among its segments masked.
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
        if (masksSegment(index, decodedSegment, afterJoin))
            segment = encodedMask(decodedSegment);
        afterJoin = index == 0 && decodedSegment == QLatin1String("join");
        ++index;
    }
    return segments.join(QLatin1Char('/'));
}

/// The encoded query with the value of every "code" item masked.
QString maskedQuery(const QUrl& url)
{
    const QString query = url.query(QUrl::FullyEncoded);
    QStringList pairs = query.split(QLatin1Char('&'));
    for (auto& pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (decoded(pair.left(equals).toLatin1()).compare(QLatin1String("code"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = decoded(pair.mid(equals + 1).toLatin1());
        pair = pair.left(equals + 1) + encodedMask(value);
    }
    return pairs.join(QLatin1Char('&'));
}

/// The URL's absolute text with invite codes masked, in encoded form (which has no blanks or control characters).
QString absoluteText(const QUrl& url)
{
    QString text;
    if (!url.scheme().isEmpty())
        text += url.scheme() + QLatin1Char(':');
    if (url.authority().size() > 0 || !url.host().isNull())
        text += QLatin1String("//") + url.authority(QUrl::FullyEncoded);
    text += maskedPath(url);
    if (url.hasQuery())
        text += QLatin1Char('?') + maskedQuery(url);
    if (url.hasFragment())
        text += QLatin1Char('#') + url.fragment(QUrl::FullyEncoded);
    return text;
}

QString orNil(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("nil") : text;
}

QString hostText(const QUrl& url)
{
    return orNil(url.host(QUrl::FullyEncoded));
}

JoinGroup joinRequest(const QString& upperCode)
{
    return {upperCode};
}

} // namespace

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

LinkDecision decideDeepLink(const QUrl& url, const QString& productWebDomain)
{
    LinkDecision decision;
    decision.log.append({deepLinkTag, QLatin1String("fired: ") + absoluteText(url) + QLatin1String(" scheme=") +
                                          orNil(url.scheme()) + QLatin1String(" host=") + hostText(url)});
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
        if (const auto code = firstValue(items, QLatin1String("code"))) {
            const QString upper = code->toUpper();
            if (isInviteCode(upper))
                decision.request = joinRequest(upper);
        }
    } else if (name == QLatin1String("WORKOUT_DETAIL")) {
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
    decision.log.append({universalLinkTag, QLatin1String("fired: ") + absoluteText(url) + QLatin1String(" host=") +
                                               hostText(url) + QLatin1String(" path=") + maskedPath(url)});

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
