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
    /// The name of the standard suite (the app's bundle identifier).
    static QString standardName() { return QStringLiteral("com.korvanel.Vexlo"); }
    /// True for a name that stays one file name: not empty, at most 200 bytes of UTF-8, no path
    /// separator, no "..", no control character.
    static bool isValidName(const QString& suiteName);

    /// The process-wide handle on the suite of this name, opened on first use and never released;
    /// nullptr for an invalid name or when the suite cannot be opened (its directory cannot be created
    /// or written). A suite named after the app group lives in that group's container; any other name
    /// lives in the app's own preferences. The first call reads the file on the calling thread; a file
    /// that is not a database is moved aside to "<file>.corrupt-<time>" and a fresh suite begins.
    /// Other processes' changes are watched when the application object exists at that first call.
    static DefaultsSuite* named(const QString& suiteName);
    /// The standard suite of this process.
    static DefaultsSuite& standard();
    /// The app-group suite, or the standard suite when the app group cannot be opened.
    static DefaultsSuite& appGroupOrStandard();

    /// The file that stores the suite of this name (for tools and tests); empty for an invalid name.
    static QString filePath(const QString& suiteName);

    ~DefaultsSuite() override;

    QString name() const;
    /// Where the damaged file this suite found when it opened was kept; empty when it found none.
    QString damagedFileKept() const;

    /// The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    /// The stored value only (the registration domain is not consulted).
    QVariant persistentValue(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }

    // The platform's typed reads. A stored value that does not convert reads as absent, so the registered
    // default is tried next; with neither, 0 / false / nullopt. Numbers convert among bool, integer and
    // double (a double reads as an integer truncated); a text converts to a bool ("YES", "true", "1") or a
    // number when it is one.
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;
    std::optional<QVariantList> listValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;

    /// Stores `value` under `key`; an invalid QVariant removes the key. Returns false for an empty key or a
    /// value of a type the suite cannot store (nothing is written then). The value reads back at once; when the
    /// file then refuses the write (a full disk), the key reads as the file holds it again (`valueChanged`) and
    /// `writeRefused` follows.
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    /// Adds to the registration domain (kept in memory only, as the platform keeps it).
    void registerDefaults(const QVariantMap& defaults);

    /// Every stored key and value (not the registration domain).
    QVariantMap persistentValues() const;

    /// Waits until every write made so far through this handle is committed to the file. For tools and tests.
    /// False when a write since the last call could not be committed (the log names the error).
    bool synchronize();

    /// Reads what other processes committed since the last look now, instead of at the next poll, and
    /// signals the keys that changed. For readers that must see the latest value at each request.
    void refresh();

    /// False for the in-memory stand-in that `standard()` returns when no file can be opened.
    bool isPersistent() const;

Q_SIGNALS:
    /// What `value(key)` gives changed, by a write in this process or in another one, or by a new default.
    /// Emitted on the GUI thread; not emitted when a write stores the value already there.
    void valueChanged(const QString& key);
    /// The file refused a write of `key` made in this process; `key` reads as stored again. On the GUI thread.
    void writeRefused(const QString& key);
    /// A write was stored after one or more were refused. On the GUI thread.
    void writesStoredAgain();

private:
    explicit DefaultsSuite(QString name, QString path);
    void notify(const QStringList& keys);
    /// On the queue, after each write of this process.
    void committed(const QString& key, bool stored);
    void startPolling();
    struct Private;
    Private* d;
};

} // namespace vexlo
