/*
 * Builds the country list, searches it and turns codes into flags. `all` names and sorts the
 * regions, `matching` filters that sorted list, and the `CountryList` methods shape the results
 * for QML. The list is built anew on each call, so it follows the locale passed in.
 */
#include "app/profile/Countries.h"

#include "platform/core/LocaleFormat.h"
#include "platform/core/LocaleSearch.h"

#include <QCollator>
#include <QVariantMap>

#include <algorithm>

namespace vexlo::Countries {

QList<Country> all(const QLocale& locale)
{
    QList<Country> countries;
    for (const QString& code : LocaleFormat::isoRegionCodes()) {
        const QString name = LocaleFormat::regionName(code, locale);
        if (!name.isEmpty())
            countries.append({code, name});
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(countries.begin(), countries.end(),
                     [&collator](const Country& a, const Country& b) { return collator.compare(a.name, b.name) < 0; });
    return countries;
}

QList<Country> matching(const QString& search, const QLocale& locale)
{
    QList<Country> countries = all(locale);
    if (search.isEmpty())
        return countries;
    const LocaleFormat::LocalizedSearch localized(search, locale);
    // Removing in place keeps the sorted order, so no second sort is needed.
    countries.removeIf([&localized](const Country& c) { return !localized.matches(c.name); });
    return countries;
}

QString name(const QString& code, const QLocale& locale)
{
    const QString name = LocaleFormat::regionName(code, locale);
    return name.isEmpty() ? code : name;
}

// The offset is the distance from `A` (0x41) to the first regional indicator (0x1F1E6). "DE"
// becomes 0x1F1E9 and 0x1F1EA, the German flag. Lower case misses the range: `d` gives 0x1F209, so
// callers upper-case first.
QString flag(const QString& code)
{
    QString text;
    for (const char32_t scalar : code.toUcs4()) {
        const char32_t moved = scalar + 0x1F1A5;
        // A character moved past the last Unicode code point is dropped.
        if (moved <= 0x10FFFF)
            text += QString::fromUcs4(&moved, 1);
    }
    return text;
}

} // namespace vexlo::Countries

namespace vexlo {

QVariantList CountryList::rows(const QString& search)
{
    QVariantList rows;
    for (const Country& country : Countries::matching(search))
        rows.append(QVariantMap{{QStringLiteral("code"), country.code},
                                {QStringLiteral("name"), country.name},
                                {QStringLiteral("flag"), Countries::flag(country.code.toUpper())}});
    return rows;
}

QString CountryList::label(const QString& code)
{
    if (code.isEmpty())
        return {};
    // The flag needs upper case, and a region without a name then shows as its upper-case code.
    const QString upper = code.toUpper();
    return Countries::flag(upper) + u' ' + Countries::name(upper);
}

} // namespace vexlo
