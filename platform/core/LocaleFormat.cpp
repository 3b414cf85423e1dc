/*
 * Formats dates, numbers and region codes for a locale by handing Qt values to ICU and converting
 * the text back. Single dates go through formatWithPattern, after bestPattern has turned a
 * skeleton into the locale's pattern where one is given. Patterns are cached for the process
 * behind a mutex, while the cached formatters belong to one thread and need no lock. Invalid input
 * or a failed ICU status gives an empty string, or 0 for a week number, so callers see no ICU
 * errors.
 */
#include "platform/core/LocaleFormat.h"

#include <unicode/calendar.h>
#include <unicode/dtitvfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace vexlo::LocaleFormat {
namespace {

icu::UnicodeString toIcu(QStringView text)
{
    // The length is passed because a string view need not end in a null character. ICU copies the
    // text, so the view may go afterwards.
    return {reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size())};
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

icu::Locale toIcu(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    // A language tag ICU cannot parse falls back to the root locale, so the text comes out in
    // neutral form and not empty.
    return U_SUCCESS(status) ? icuLocale : icu::Locale::getRoot();
}

UDate toUDate(const QDateTime& moment)
{
    // Both sides count milliseconds from the same epoch, so the value needs no scaling.
    return static_cast<UDate>(moment.toMSecsSinceEpoch());
}

/// The ICU zone of the calendar's time zone at `moment`. A zone ICU does not know by name (an offset zone such as
/// "UTC+05:30") is written with its fixed offset at that moment.
std::unique_ptr<icu::TimeZone> toIcu(const QTimeZone& zone, const QDateTime& moment)
{
    const QTimeZone known = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    const QByteArray id = known.id();
    std::unique_ptr<icu::TimeZone> icuZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())));
    // ICU answers an unresolved name with its unknown zone, not with null. The offset goes from
    // seconds to milliseconds: +05:30 is 19800 seconds, passed as 19800000. Callers recognise a
    // fixed-offset zone by the SimpleTimeZone type.
    if (!icuZone || *icuZone == icu::TimeZone::getUnknown())
        icuZone = std::make_unique<icu::SimpleTimeZone>(known.offsetFromUtc(moment) * 1000,
                                                        icu::UnicodeString::fromUTF8(id.toStdString()));
    return icuZone;
}

QString formatWithPattern(const QDateTime& moment, const icu::UnicodeString& pattern, const CalendarSettings& calendar)
{
    if (!moment.isValid())
        return {};
    // Making a formatter reads the locale's date symbols: each thread keeps the few it made lately for a zone ICU
    // knows by name (an offset zone is formed at each moment, so its formatters are not kept).
    using Key = std::tuple<std::u16string, QString, QByteArray>;
    thread_local std::map<Key, std::unique_ptr<icu::SimpleDateFormat>> kept;
    const QTimeZone known = calendar.timeZone.isValid() ? calendar.timeZone : QTimeZone::systemTimeZone();
    // The key holds the resolved zone's id, so when an invalid calendar zone stands for the
    // system's, a change of the system zone leads to a different formatter.
    Key key{std::u16string(pattern.getBuffer(), size_t(pattern.length())), calendar.locale.bcp47Name(), known.id()};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat* format = nullptr;
    std::unique_ptr<icu::SimpleDateFormat> once;
    if (const auto found = kept.find(key); found != kept.end()) {
        format = found->second.get();
    } else {
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, toIcu(calendar.locale), status);
        if (U_FAILURE(status))
            return {};
        std::unique_ptr<icu::TimeZone> zone = toIcu(calendar.timeZone, moment);
        // A SimpleTimeZone made here carries the offset of this one moment, so a kept formatter
        // could be wrong for the next moment.
        const bool named = dynamic_cast<icu::SimpleTimeZone*>(zone.get()) == nullptr;
        made->adoptTimeZone(zone.release());
        // The raw pointer stays good when ownership moves below, since the formatter itself does
        // not move. The map owns a kept one; `once` holds any other until the function returns.
        format = made.get();
        if (named) {
            // At 16 entries the whole cache is dropped before the next is added, which bounds it
            // without tracking which entry was used last.
            if (kept.size() >= 16)
                kept.clear();
            kept.emplace(std::move(key), std::move(made));
        } else {
            once = std::move(made);
        }
    }
    icu::UnicodeString result;
    icu::FieldPosition position;
    format->format(toUDate(moment), result, position, status);
    return U_SUCCESS(status) ? fromIcu(result) : QString();
}

/// Building a pattern generator reads the locale's whole date data, so each locale's best pattern for a skeleton
/// is found once.
icu::UnicodeString bestPattern(const QLocale& locale, QStringView skeleton, UErrorCode& status)
{
    static std::mutex mutex;
    static std::map<std::pair<QString, QString>, icu::UnicodeString> patterns;
    const std::pair key{locale.bcp47Name(), skeleton.toString()};
    // Held while the generator runs too, so two threads that want the same pattern do not both
    // build it. Failures are not stored, so a later call tries again.
    std::lock_guard lock(mutex);
    if (const auto found = patterns.find(key); found != patterns.end())
        return found->second;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(toIcu(locale), status));
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return {};
    patterns.emplace(key, pattern);
    return pattern;
}

const char16_t* intervalSkeleton(DateStyle style)
{
    switch (style) {
    case DateStyle::shortStyle:
        return u"yMd";
    case DateStyle::mediumStyle:
        return u"yMMMd";
    case DateStyle::longStyle:
        return u"yMMMMd";
    case DateStyle::fullStyle:
        return u"yMMMMEEEEd";
    }
    // Reached only for a value outside the listed styles, which is then treated as the medium one.
    return u"yMMMd";
}

QString formatNumber(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = formatter.formatDouble(value, status);
    if (U_FAILURE(status))
        return {};
    // ICU calls do nothing when the status already holds a failure, but the formatted value is
    // usable only after success, hence the check before this.
    const icu::UnicodeString text = formatted.toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

/// Making a number formatter reads the locale's number data, and a board or a list formats hundreds of numbers:
/// each thread keeps the few it made lately, by locale and fraction digits (below 0: an integer's).
const icu::number::LocalizedNumberFormatter& keptNumberFormatter(const QLocale& locale, int fractionDigits)
{
    using Key = std::pair<QString, int>;
    thread_local std::map<Key, icu::number::LocalizedNumberFormatter> kept;
    Key key{locale.bcp47Name(), fractionDigits};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    // Clearing ends the references this function returned earlier on the thread, so a caller must
    // finish with one formatter before asking for another.
    if (kept.size() >= 16)
        kept.clear();
    const icu::number::LocalizedNumberFormatter plain = icu::number::NumberFormatter::withLocale(toIcu(locale));
    // Half-even rounding sends a tie to the even neighbour: with 0 digits 2.5 gives 2 and 3.5
    // gives 4. A fixed fraction also pads, so 2 with two digits shows two zeros.
    return kept
        .emplace(std::move(key), fractionDigits < 0
                                     ? plain
                                     : plain.precision(icu::number::Precision::fixedFraction(fractionDigits))
                                           .roundingMode(UNUM_ROUND_HALFEVEN))
        .first->second;
}

} // namespace

QString dateSkeleton(const QDateTime& moment, QStringView skeleton, const CalendarSettings& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = bestPattern(calendar.locale, skeleton, status);
    if (U_FAILURE(status))
        return {};
    return formatWithPattern(moment, pattern, calendar);
}

// Formats many moments with a single formatter local to the call. The result has one text per
// moment in the same order: an invalid moment, or a failed setup, leaves an empty text in its
// place, so indexes still match the input.
QStringList dateSkeletons(const QList<QDateTime>& moments, QStringView skeleton, const CalendarSettings& calendar)
{
    QStringList texts;
    // Returning here also protects the constFirst call below, which needs at least one element.
    if (moments.isEmpty())
        return texts;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = bestPattern(calendar.locale, skeleton, status);
    std::optional<icu::SimpleDateFormat> format;
    if (U_SUCCESS(status))
        format.emplace(pattern, toIcu(calendar.locale), status);
    // A zone ICU knows by name serves every moment; one known only by its offset is formed at each moment.
    const std::unique_ptr<icu::TimeZone> zone = toIcu(calendar.timeZone, moments.constFirst());
    const bool named = dynamic_cast<icu::SimpleTimeZone*>(zone.get()) == nullptr;
    // setTimeZone copies the zone, so the local pointer keeps its own; adoptTimeZone in the loop
    // takes ownership instead and needs the release.
    if (format && named)
        format->setTimeZone(*zone);
    for (const QDateTime& moment : moments) {
        if (!format || U_FAILURE(status) || !moment.isValid()) {
            texts.append(QString());
            continue;
        }
        if (!named)
            format->adoptTimeZone(toIcu(calendar.timeZone, moment).release());
        icu::UnicodeString result;
        icu::FieldPosition position;
        // A status of its own for each moment keeps one failure from blanking the texts that
        // follow.
        UErrorCode formatStatus = U_ZERO_ERROR;
        format->format(toUDate(moment), result, position, formatStatus);
        texts.append(U_SUCCESS(formatStatus) ? fromIcu(result) : QString());
    }
    return texts;
}

QString datePattern(const QDateTime& moment, QStringView pattern, const CalendarSettings& calendar)
{
    // The pattern is used as written, without bestPattern, so the order of its fields is the same
    // in every locale; month and weekday names still follow the locale.
    return formatWithPattern(moment, toIcu(pattern), calendar);
}

QString dateInterval(const QDateTime& from, const QDateTime& to, DateStyle style, const CalendarSettings& calendar)
{
    if (!from.isValid() || !to.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateIntervalFormat> format(icu::DateIntervalFormat::createInstance(
        icu::UnicodeString(intervalSkeleton(style)), toIcu(calendar.locale), status));
    if (U_FAILURE(status))
        return {};
    // One zone serves both ends of the interval; a zone ICU knows only by offset takes the offset
    // in force at the start.
    const std::unique_ptr<icu::TimeZone> zone = toIcu(calendar.timeZone, from);
    format->setTimeZone(*zone);
    const icu::DateInterval interval(toUDate(from), toUDate(to));
    icu::UnicodeString result;
    icu::FieldPosition position;
    format->format(&interval, result, position, status);
    return U_SUCCESS(status) ? fromIcu(result) : QString();
}

QString integer(qint64 value, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The -1 picks the formatter without fixed digits. formatInt keeps all digits of a 64-bit
    // value, where a double would lose some above 2^53.
    const icu::number::FormattedNumber formatted = keptNumberFormatter(locale, -1).formatInt(value, status);
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString text = formatted.toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

QString decimal(double value, int fractionDigits, const QLocale& locale)
{
    // Negative counts are turned away because the formatter cache uses them as the key of the
    // integer formatter.
    if (fractionDigits < 0)
        return {};
    return formatNumber(keptNumberFormatter(locale, fractionDigits), value);
}

QString compactNumber(double value, const QLocale& locale)
{
    // The short compact form writes 1200 as "1.2K" in English. This formatter is built at each
    // call and does not enter the cache.
    return formatNumber(
        icu::number::NumberFormatter::withLocale(toIcu(locale)).notation(icu::number::Notation::compactShort()), value);
}

int weekOfYear(const QDateTime& moment, const CalendarSettings& calendar)
{
    if (!moment.isValid())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes ownership of the released zone. The locale supplies the week rules, so the same
    // date can have different week numbers in different locales.
    const std::unique_ptr<icu::Calendar> icuCalendar(
        icu::Calendar::createInstance(toIcu(calendar.timeZone, moment).release(), toIcu(calendar.locale), status));
    if (U_FAILURE(status))
        return 0;
    icuCalendar->setTime(toUDate(moment), status);
    const int week = icuCalendar->get(UCAL_WEEK_OF_YEAR, status);
    // One check covers both calls above, since get does nothing once setTime has failed.
    return U_SUCCESS(status) ? week : 0;
}

QString regionName(QStringView regionCode, const QLocale& locale)
{
    // isLetter accepts letters of any script, so the bound below 0x80 narrows them to ASCII, which
    // the Latin-1 conversion then keeps intact.
    const bool letters = regionCode.size() == 2 && regionCode[0].isLetter() && regionCode[1].isLetter() &&
                         regionCode[0].unicode() < 0x80 && regionCode[1].unicode() < 0x80;
    if (!letters)
        return {};
    // Upper case makes the comparison with ICU's echoed code work for "de" as well as for "DE".
    const QString code = regionCode.toString().toUpper();
    const icu::Locale region("", code.toLatin1().constData());
    icu::UnicodeString name;
    region.getDisplayCountry(toIcu(locale), name);
    // ICU answers with the code itself when it has no name for it.
    const QString text = fromIcu(name);
    return text == code ? QString() : text;
}

QString regionFlag(QStringView regionCode)
{
    if (regionCode.size() != 2)
        return {};
    QString flag;
    for (const QChar letter : regionCode) {
        // Lower-case letters are refused here, unlike in regionName, and the code is not checked
        // against real regions.
        if (letter < u'A' || letter > u'Z')
            return {};
        // Each letter's regional indicator symbol, U+1F1E6 for "A" on.
        const char32_t indicator = U'\U0001F1E6' + (letter.unicode() - u'A');
        // For "DE", D is 3 past A and gives U+1F1E9, and E is 4 past and gives U+1F1EA; fonts draw
        // the pair as one flag. Each symbol lies beyond 16 bits and takes two QChars, so the text
        // has size 4.
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

} // namespace vexlo::LocaleFormat
