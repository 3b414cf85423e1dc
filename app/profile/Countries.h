#pragma once
// The regions a profile's country is chosen from, and the flag of a region code.
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

struct Country
{
    QString code;
    QString name;
};

namespace Countries {
/// Every ISO region with its name in the locale's language, sorted by name in the locale's order without regard to
/// case (equal names keep ICU's order of the codes).
QList<Country> all(const QLocale& locale = QLocale());
/// Those whose name contains `search` by the locale's rules, without regard to case or accents; the whole list for
/// an empty search. Codes are not searched.
QList<Country> matching(const QString& search, const QLocale& locale = QLocale());
/// The region's name in the locale's language; the code itself when there is no name for it.
QString name(const QString& code, const QLocale& locale = QLocale());
/// Each character moved to its regional indicator symbol: an upper-case two-letter code becomes its flag.
QString flag(const QString& code);
} // namespace Countries

/// The same for QML (singleton `CountryList`).
class CountryList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    /// Rows of `code`, `name` and `flag`.
    Q_INVOKABLE static QVariantList rows(const QString& search);
    Q_INVOKABLE static QString flag(const QString& code) { return Countries::flag(code); }
    /// The flag, a space and the name of the upper-cased code; "" for none.
    Q_INVOKABLE static QString label(const QString& code);
};

} // namespace vexlo
