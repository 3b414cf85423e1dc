#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace vexlo {

/// A typed user-defaults suite, as the phone platform keeps one: values typed as the platform types them
/// (bool, 64-bit integer, double, text, data, date, list, dictionary), a registration domain for defaults,
/// and change observation in-process and across processes.
///
/// Values are QVariants of: bool, qint64, double, QString, QByteArray, QDateTime (UTC), QVariantList,
/// QVariantMap (whose elements are again such values). Other variant types are refused by `setValue`.
///
/// Reads come from memory and never block; writes reach the suite's SQLite file on a queue of its own.
/// A change committed by another process (the shield, the widgets, vexlo-defaults) is seen within a second
/// and reported through `valueChanged`.
class DefaultsSuite : public QObject
{
    Q_OBJECT
public:
    /// The name of the app-group suite.
    static QString appGroupName() { return QStringLiteral("group.com.korvanel.Vexlo"); }

    /// The process-wide handle on the suite of this name, opened on first use and never released;
    /// nullptr when the suite cannot be opened (its directory cannot be created or written).
    /// A suite named after the app group lives in that group's container; any other name lives in
    /// the app's own preferences.
    static DefaultsSuite* named(const QString& suiteName);
    /// The standard suite of this process.
    static DefaultsSuite& standard();
    /// The app-group suite, or the standard suite when the app group cannot be opened.
    static DefaultsSuite& appGroupOrStandard();

    /// The file that stores the suite of this name (for tools and tests).
    static QString filePath(const QString& suiteName);

    QString name() const;

    /// The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    /// The stored value only (the registration domain is not consulted).
    QVariant persistentValue(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }

    // The platform's typed reads: a missing or unconvertible value gives 0 / false / nullopt.
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;
    std::optional<QVariantList> listValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;

    /// Stores `value` under `key`; an invalid QVariant removes the key. Returns false for a value of a
    /// type the suite cannot store (nothing is written then).
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    /// Adds to the registration domain (kept in memory only, as the platform keeps it).
    void registerDefaults(const QVariantMap& defaults);

    /// Every stored key and value (not the registration domain).
    QVariantMap persistentValues() const;

    /// Waits until every write made so far through this handle is committed to the file. For tools and tests.
    void synchronize();

Q_SIGNALS:
    /// The value read under `key` changed, by a write in this process or in another one.
    void valueChanged(const QString& key);

private:
    explicit DefaultsSuite(QString name, QObject* parent = nullptr);
    struct Private;
    Private* d;
};

} // namespace vexlo
