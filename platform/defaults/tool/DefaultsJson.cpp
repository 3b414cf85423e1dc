/*
 * Reads JSON text into defaults values and writes defaults values as JSON text. Reading is a
 * recursive descent over one string: the read methods advance a shared position, the first failure
 * is remembered with its offset, and callers return at once when a nested read gives nothing.
 * Writing recurses over the value and appends to one output string. The two directions are not
 * symmetric: data is written as Base64 text and dates as ISO text, which read back as plain
 * strings, and a non-finite double is written as null, which the reader refuses.
 */
#include "DefaultsJson.h"

#include "platform/defaults/DefaultsValue.h"

#include <QDateTime>
#include <QLocale>

#include <QVariantList>
#include <QVariantMap>

#include <cctype>
#include <cmath>

namespace vexlo {

namespace {

// Counted like the depth in the CBOR decoder, with the outermost value at 0, so the nesting
// accepted here also stays within what decodeContainer() accepts.
constexpr int maxDepth = 64;

// Good for one document per object, because pos_ and error_ are never reset. The methods for
// objects, arrays, strings and numbers expect pos_ on the first character of their token and leave
// it just past the token on success; readValue() skips leading space itself.
class Reader
{
public:
    explicit Reader(const QString& text) : text_(text) {}

    // error must not be null, since a failure writes through it; on success it is left untouched.
    // Only white space may follow the value: "1 2" fails at offset 2.
    std::optional<QVariant> document(QString* error)
    {
        auto value = readValue(0);
        skipSpace();
        if (value && pos_ != text_.size())
            fail(QStringLiteral("unexpected text after the value"));
        if (!error_.isEmpty()) {
            *error = error_;
            return std::nullopt;
        }
        return value;
    }

private:
    // Keeps the first failure, the one closest to the cause, and returns nullopt so that a caller
    // can fail and return in one statement. The offset is where reading stopped, counted from 0 in
    // UTF-16 units: "[1 2]" reports the missing comma at offset 3.
    std::optional<QVariant> fail(const QString& why)
    {
        if (error_.isEmpty())
            error_ = why + QStringLiteral(" at offset %1").arg(pos_);
        return std::nullopt;
    }

    void skipSpace()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == u' ' || text_[pos_] == u'\t' || text_[pos_] == u'\n' || text_[pos_] == u'\r'))
            ++pos_;
    }

    // Nothing is consumed unless the whole word matches. The character after the word is not
    // checked here: "truex" reads as true, and document() then refuses the remaining "x".
    bool take(QStringView word)
    {
        if (QStringView(text_).mid(pos_).startsWith(word)) {
            pos_ += word.size();
            return true;
        }
        return false;
    }

    std::optional<QVariant> readValue(int depth)
    {
        if (depth > maxDepth)
            return fail(QStringLiteral("nested too deeply"));
        skipSpace();
        if (pos_ >= text_.size())
            return fail(QStringLiteral("a value is missing"));
        const QChar c = text_[pos_];
        if (c == u'{')
            return readObject(depth);
        if (c == u'[')
            return readArray(depth);
        if (c == u'"') {
            auto s = readString();
            if (!s)
                return std::nullopt;
            return QVariant(*s);
        }
        if (take(u"true"))
            return QVariant(true);
        if (take(u"false"))
            return QVariant(false);
        if (take(u"null"))
            return fail(QStringLiteral("null cannot be stored in a suite"));
        if (c == u'-' || c.isDigit())
            return readNumber();
        return fail(QStringLiteral("unexpected character"));
    }

    std::optional<QVariant> readObject(int depth)
    {
        ++pos_; // {
        QVariantMap map;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == u'}') {
            ++pos_;
            return QVariant(map);
        }
        // After a comma the loop demands another key, so a trailing comma, as in {"a":1,}, fails
        // with a missing key.
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != u'"')
                return fail(QStringLiteral("a key is missing"));
            auto key = readString();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != u':')
                return fail(QStringLiteral("':' is missing"));
            ++pos_;
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key replaces the earlier entry: {"a":1,"a":2} gives one entry, a with 2.
            map.insert(*key, *value);
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == u',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == u'}') {
                ++pos_;
                return QVariant(map);
            }
            return fail(QStringLiteral("',' or '}' is missing"));
        }
    }

    std::optional<QVariant> readArray(int depth)
    {
        ++pos_; // [
        QVariantList list;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == u']') {
            ++pos_;
            return QVariant(list);
        }
        for (;;) {
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == u',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == u']') {
                ++pos_;
                return QVariant(list);
            }
            return fail(QStringLiteral("',' or ']' is missing"));
        }
    }

    std::optional<QString> readString()
    {
        ++pos_; // opening quote
        QString out;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c == u'"')
                return out;
            if (c.unicode() < 0x20) {
                fail(QStringLiteral("a control character in a string"));
                return std::nullopt;
            }
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as a string that
            // is not closed.
            if (pos_ >= text_.size())
                break;
            const QChar e = text_[pos_++];
            switch (e.unicode()) {
            case '"':
            case '\\':
            case '/':
                out.append(e);
                break;
            case 'b':
                out.append(u'\b');
                break;
            case 'f':
                out.append(u'\f');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'u': {
                // The length is checked before the four characters are read, and the characters
                // before the conversion, so a sign, a space or an 0x prefix never reaches
                // toUInt(). The test against 0x80 must precede isxdigit(), which is undefined for
                // values outside unsigned char.
                bool ok = pos_ + 4 <= text_.size();
                for (qsizetype i = pos_; ok && i < pos_ + 4; ++i)
                    ok = text_[i].unicode() < 0x80 && std::isxdigit(text_[i].unicode());
                const uint code = ok ? QStringView(text_).mid(pos_, 4).toUInt(&ok, 16) : 0;
                if (!ok) {
                    fail(QStringLiteral("a bad \\u escape"));
                    return std::nullopt;
                }
                pos_ += 4;
                out.append(QChar(static_cast<char16_t>(code)));
                break;
            }
            default:
                fail(QStringLiteral("a bad escape"));
                return std::nullopt;
            }
        }
        fail(QStringLiteral("a string is not closed"));
        return std::nullopt;
    }

    // The spelling decides the type: a number without fraction or exponent becomes a qint64 if it
    // fits, and the rest become doubles. So 5 is an integer, while 5.0 and 1e3 are doubles.
    std::optional<QVariant> readNumber()
    {
        const qsizetype start = pos_;
        bool fractional = false;
        auto digits = [&] {
            const qsizetype from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9')
                ++pos_;
            return pos_ > from;
        };
        if (text_[pos_] == u'-')
            ++pos_;
        // A leading zero stands alone: for 012 only the 0 is taken, and the caller then refuses
        // the 1 that follows.
        if (pos_ < text_.size() && text_[pos_] == u'0')
            ++pos_;
        else if (!digits())
            return fail(QStringLiteral("a bad number"));
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            fractional = true;
            if (!digits())
                return fail(QStringLiteral("a bad number"));
        }
        if (pos_ < text_.size() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
            ++pos_;
            fractional = true;
            if (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-'))
                ++pos_;
            if (!digits())
                return fail(QStringLiteral("a bad number"));
        }
        const QStringView token = QStringView(text_).mid(start, pos_ - start);
        bool ok = false;
        if (!fractional) {
            const qint64 n = token.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        // Whole numbers too large for a qint64 also arrive here: 9223372036854775808 becomes a
        // double. A number such as 1e999 overflows and is refused, so an infinity never comes out.
        const double d = token.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return fail(QStringLiteral("a number out of range"));
        return QVariant(d);
    }

    // A reference, not a copy: the text must outlive the Reader, as it does within the single
    // expression in readJsonValue().
    const QString& text_;
    qsizetype pos_ = 0;
    QString error_;
};

void writeString(const QString& text, QString& out)
{
    out.append(u'"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out.append(QLatin1String("\\\""));
            break;
        case '\\':
            out.append(QLatin1String("\\\\"));
            break;
        case '\n':
            out.append(QLatin1String("\\n"));
            break;
        case '\r':
            out.append(QLatin1String("\\r"));
            break;
        case '\t':
            out.append(QLatin1String("\\t"));
            break;
        case '\b':
            out.append(QLatin1String("\\b"));
            break;
        case '\f':
            out.append(QLatin1String("\\f"));
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            else
                out.append(c);
        }
    }
    out.append(u'"');
}

void writeValue(const QVariant& value, QString& out)
{
    // A value outside the canonical types, an invalid one included, is treated as a string and
    // written through toString().
    switch (DefaultsValue::typeOf(value).value_or(DefaultsType::String)) {
    case DefaultsType::Bool:
        out.append(value.toBool() ? QLatin1String("true") : QLatin1String("false"));
        break;
    case DefaultsType::Integer:
        out.append(QString::number(value.toLongLong()));
        break;
    case DefaultsType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            out.append(QLatin1String("null"));
            break;
        }
        QString number = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // Keeps a double recognisable as one: 1.0 formats as "1" and gets ".0", without which it
        // would read back as an integer. 1e+21 already has an exponent and stays as it is.
        if (!number.contains(u'.') && !number.contains(u'e'))
            number.append(QLatin1String(".0"));
        out.append(number);
        break;
    }
    case DefaultsType::String:
        writeString(value.toString(), out);
        break;
    case DefaultsType::Data:
        writeString(QString::fromLatin1(value.toByteArray().toBase64()), out);
        break;
    case DefaultsType::Date:
        writeString(value.toDateTime().toUTC().toString(Qt::ISODateWithMs), out);
        break;
    case DefaultsType::List: {
        out.append(u'[');
        bool first = true;
        for (const QVariant& element : value.toList()) {
            if (!first)
                out.append(u',');
            first = false;
            writeValue(element, out);
        }
        out.append(u']');
        break;
    }
    case DefaultsType::Dictionary: {
        out.append(u'{');
        const QVariantMap map = value.toMap(); // QMap: keys already sorted
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it != map.begin())
                out.append(u',');
            writeString(it.key(), out);
            out.append(u':');
            writeValue(it.value(), out);
        }
        out.append(u'}');
        break;
    }
    }
}

} // namespace

QString writeJsonValue(const QVariant& value)
{
    QString out;
    writeValue(value, out);
    return out;
}

std::optional<QVariant> readJsonValue(const QString& text, QString* error)
{
    return Reader(text).document(error);
}

} // namespace vexlo
