#include "app/profile/Countries.h"

#include <QCollator>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>

namespace vexlo::Countries {

QList<Country> all()
{
    QList<Country> countries;
    for (int value = 1; value <= int(QLocale::LastTerritory); ++value) {
        const auto territory = QLocale::Territory(value);
        const QString code = QLocale::territoryToCode(territory);
        // Numeric area codes ("419") and the pseudo-regions are no countries.
        if (code.size() != 2 || !code.at(0).isLetter())
            continue;
        const QString name = QLocale::territoryToString(territory);
        if (name.isEmpty() ||
            std::any_of(countries.cbegin(), countries.cend(), [&code](const Country& c) { return c.code == code; }))
            continue;
        countries.append({code, name});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(countries.begin(), countries.end(),
                     [&collator](const Country& a, const Country& b) { return collator.compare(a.name, b.name) < 0; });
    return countries;
}

QList<Country> matching(const QString& search)
{
    QList<Country> countries = all();
    if (search.isEmpty())
        return countries;
    countries.removeIf([&search](const Country& c) { return !c.name.contains(search, Qt::CaseInsensitive); });
    return countries;
}

QString name(const QString& code)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    return territory == QLocale::AnyTerritory ? code : QLocale::territoryToString(territory);
}

QString flag(const QString& code)
{
    QString text;
    for (const char32_t scalar : code.toUcs4()) {
        const char32_t moved = scalar + 0x1F1A5;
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
    const QString upper = code.toUpper();
    return Countries::flag(upper) + u' ' + Countries::name(upper);
}

} // namespace vexlo
