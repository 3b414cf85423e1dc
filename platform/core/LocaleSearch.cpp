/*
 * Lists ISO region codes and searches text with ICU, ignoring case and accents. A LocalizedSearch
 * makes its collator once, in the constructor, and matches() runs a new ICU string search with it
 * for each text. A null collation_ means either an empty search, which matches() answers first, or
 * no usable collator, which leaves Qt's case-insensitive test.
 */
#include "platform/core/LocaleSearch.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>

namespace vexlo::LocaleFormat {

QStringList isoRegionCodes()
{
    QStringList codes;
    // ICU ends the array with a null pointer and keeps ownership of it.
    for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code)
        codes.append(QString::fromLatin1(*code));
    return codes;
}

struct LocalizedSearch::Collation
{
    std::unique_ptr<icu::RuleBasedCollator> collator;
};

namespace {

// Null when ICU gives no rule-based collator, the kind StringSearch needs; a language tag that
// fails to parse only falls back to the root locale.
std::unique_ptr<icu::RuleBasedCollator> primaryCollator(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    if (U_FAILURE(status))
        icuLocale = icu::Locale::getRoot();
    // ICU functions do nothing when handed a failed status, so a bad tag must not carry over into
    // createInstance.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !dynamic_cast<icu::RuleBasedCollator*>(collator.get()))
        return nullptr;
    collator->setStrength(icu::Collator::PRIMARY);
    return std::unique_ptr<icu::RuleBasedCollator>(static_cast<icu::RuleBasedCollator*>(collator.release()));
}

} // namespace

LocalizedSearch::LocalizedSearch(const QString& search, const QLocale& locale) : search_(search)
{
    if (search_.isEmpty())
        return;
    if (auto collator = primaryCollator(locale))
        collation_ = std::make_unique<Collation>(Collation{std::move(collator)});
}

LocalizedSearch::~LocalizedSearch() = default;

bool LocalizedSearch::matches(QStringView text) const
{
    if (search_.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    // Without a collator for the locale the plain case-insensitive test is the best left.
    if (!collation_)
        return text.contains(search_, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern(reinterpret_cast<const UChar*>(search_.utf16()), int32_t(search_.size()));
    // The length is passed because a QStringView need not end in a null character.
    const icu::UnicodeString target(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    // The searcher borrows the collator and does not delete it; collation_ stays the owner.
    icu::StringSearch searcher(pattern, target, collation_->collator.get(), nullptr, status);
    if (U_FAILURE(status))
        return text.contains(search_, Qt::CaseInsensitive);
    const int32_t at = searcher.first(status);
    return U_SUCCESS(status) && at != USEARCH_DONE;
}

} // namespace vexlo::LocaleFormat
