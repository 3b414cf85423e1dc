#pragma once
// The regions a profile's country is chosen from, and the flag of a region code.
#include <QList>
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
/// Every region the platform knows by a two-letter code, with its name, sorted by name without regard to case
/// (equal names keep the platform's order).
QList<Country> all();
/// Those whose name contains `search` without regard to case; the whole list for an empty search. Codes are not
/// searched.
QList<Country> matching(const QString& search);
/// The region's name; the code itself when the platform has no name for it.
QString name(const QString& code);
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
