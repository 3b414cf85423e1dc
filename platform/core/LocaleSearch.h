#pragma once
// Lists a person searches by name, by the rules of their language (ICU): the ISO regions, and a match that ignores
// case and accents as the locale's collation does ("aland" finds "Åland", a Turkish "i" finds "İ").
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace vexlo::LocaleFormat {

/// The two-letter ISO 3166 region codes, upper-case, in ICU's order.
QStringList isoRegionCodes();

/// Whether texts contain one search text, compared at the locale's primary strength: letters alike whatever their
/// case or accents. Built once for a search and asked of each text.
class LocalizedSearch
{
public:
    explicit LocalizedSearch(const QString& search, const QLocale& locale = QLocale());
    ~LocalizedSearch();
    LocalizedSearch(const LocalizedSearch&) = delete;
    LocalizedSearch& operator=(const LocalizedSearch&) = delete;

    /// True for every text when the search is empty.
    bool matches(QStringView text) const;

private:
    struct Collation;
    QString search_;
    std::unique_ptr<Collation> collation_;
};

} // namespace vexlo::LocaleFormat
