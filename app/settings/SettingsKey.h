#pragma once

// Typed keys over a defaults suite: a storage name, a value type with its stored form, and a
// default that every read falls back to when nothing readable is stored.

#include "app/foundation/JsonCoding.h"
#include "app/foundation/RawTextEnum.h"
#include "app/settings/SettingsSuite.h"
#include "platform/defaults/DefaultsValue.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace vexlo {

/// How a value of type T is stored in a defaults suite. `encode` gives the stored value (an invalid
/// QVariant removes the key; none refuses the write); `decode` gives none for a stored value that
/// cannot be read back as T.
template <typename T> struct SettingsCodec;

namespace SettingsCoding {
std::optional<bool> decodeBool(const QVariant& stored);
std::optional<qint64> decodeInteger(const QVariant& stored);
std::optional<double> decodeDouble(const QVariant& stored);
std::optional<QString> decodeString(const QVariant& stored);
std::optional<QDateTime> decodeDate(const QVariant& stored);
std::optional<QStringList> decodeStringList(const QVariant& stored);
/// The JSON text of a scalar (a number or a quoted text), as some keys store enumerations.
QString jsonScalarText(const QJsonValue& value);
std::optional<QJsonValue> jsonScalarFromText(const QVariant& stored);
} // namespace SettingsCoding

template <> struct SettingsCodec<bool>
{
    static std::optional<QVariant> encode(bool value) { return QVariant(value); }
    static std::optional<bool> decode(const QVariant& stored) { return SettingsCoding::decodeBool(stored); }
};

template <> struct SettingsCodec<qint64>
{
    static std::optional<QVariant> encode(qint64 value) { return QVariant(value); }
    static std::optional<qint64> decode(const QVariant& stored) { return SettingsCoding::decodeInteger(stored); }
};

template <> struct SettingsCodec<double>
{
    static std::optional<QVariant> encode(double value) { return QVariant(value); }
    static std::optional<double> decode(const QVariant& stored) { return SettingsCoding::decodeDouble(stored); }
};

template <> struct SettingsCodec<QString>
{
    static std::optional<QVariant> encode(const QString& value) { return QVariant(value); }
    static std::optional<QString> decode(const QVariant& stored) { return SettingsCoding::decodeString(stored); }
};

template <> struct SettingsCodec<QDateTime>
{
    static std::optional<QVariant> encode(const QDateTime& value)
    {
        if (!value.isValid())
            return std::nullopt;
        return QVariant(value.toUTC());
    }
    static std::optional<QDateTime> decode(const QVariant& stored) { return SettingsCoding::decodeDate(stored); }
};

template <> struct SettingsCodec<QStringList>
{
    static std::optional<QVariant> encode(const QStringList& value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const auto& text : value)
            list.append(text);
        return QVariant(list);
    }
    static std::optional<QStringList> decode(const QVariant& stored)
    {
        return SettingsCoding::decodeStringList(stored);
    }
};

/// A set of texts is stored as the list of its texts, sorted so the stored form is stable.
template <> struct SettingsCodec<QSet<QString>>
{
    static std::optional<QVariant> encode(const QSet<QString>& value)
    {
        QStringList sorted(value.begin(), value.end());
        std::sort(sorted.begin(), sorted.end());
        return SettingsCodec<QStringList>::encode(sorted);
    }
    static std::optional<QSet<QString>> decode(const QVariant& stored)
    {
        const auto list = SettingsCoding::decodeStringList(stored);
        if (!list)
            return std::nullopt;
        return QSet<QString>(list->begin(), list->end());
    }
};

/// An enumeration with text raw values is stored as its raw text.
template <RawTextEnum E> struct SettingsCodec<E>
{
    static std::optional<QVariant> encode(E value) { return QVariant(rawValue(value)); }
    static std::optional<E> decode(const QVariant& stored)
    {
        const auto text = SettingsCoding::decodeString(stored);
        if (!text)
            return std::nullopt;
        return fromRawValue<E>(*text);
    }
};

/// A record is stored as its JSON text.
template <Json::Record T> struct SettingsCodec<T>
{
    static std::optional<QVariant> encode(const T& value)
    {
        const auto text = Json::encode(value);
        if (!text)
            return std::nullopt;
        return QVariant(*text);
    }
    static std::optional<T> decode(const QVariant& stored)
    {
        const auto text = SettingsCoding::decodeString(stored);
        if (!text)
            return std::nullopt;
        return Json::decode<T>(*text);
    }
};

/// A list of records is stored as a list of JSON texts; one unreadable element makes the whole
/// list unreadable, as a list that does not decode as a whole.
template <Json::Record T> struct SettingsCodec<QList<T>>
{
    static std::optional<QVariant> encode(const QList<T>& value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const auto& element : value) {
            const auto stored = SettingsCodec<T>::encode(element);
            if (!stored)
                return std::nullopt;
            list.append(*stored);
        }
        return QVariant(list);
    }
    static std::optional<QList<T>> decode(const QVariant& stored)
    {
        if (stored.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<T> result;
        const QVariantList list = stored.toList();
        result.reserve(list.size());
        for (const auto& element : list) {
            auto decoded = SettingsCodec<T>::decode(element);
            if (!decoded)
                return std::nullopt;
            result.append(std::move(*decoded));
        }
        return result;
    }
};

/// A dictionary of records is stored as a dictionary of JSON texts.
template <Json::Record T> struct SettingsCodec<QMap<QString, T>>
{
    static std::optional<QVariant> encode(const QMap<QString, T>& value)
    {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const auto stored = SettingsCodec<T>::encode(it.value());
            if (!stored)
                return std::nullopt;
            map.insert(it.key(), *stored);
        }
        return QVariant(map);
    }
    static std::optional<QMap<QString, T>> decode(const QVariant& stored)
    {
        if (stored.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        QMap<QString, T> result;
        const QVariantMap map = stored.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto decoded = SettingsCodec<T>::decode(it.value());
            if (!decoded)
                return std::nullopt;
            result.insert(it.key(), std::move(*decoded));
        }
        return result;
    }
};

/// Records whose type belongs to another library: stored as a list of JSON object texts, handed
/// over as objects for the owner to read.
template <> struct SettingsCodec<QList<QJsonObject>>
{
    static std::optional<QVariant> encode(const QList<QJsonObject>& value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const auto& object : value) {
            if (!Json::isFinite(object))
                return std::nullopt;
            list.append(Json::text(object));
        }
        return QVariant(list);
    }
    static std::optional<QList<QJsonObject>> decode(const QVariant& stored)
    {
        if (stored.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<QJsonObject> result;
        const QVariantList list = stored.toList();
        result.reserve(list.size());
        for (const auto& element : list) {
            const auto text = SettingsCoding::decodeString(element);
            const auto object = text ? Json::objectFromText(*text) : std::nullopt;
            if (!object)
                return std::nullopt;
            result.append(*object);
        }
        return result;
    }
};

/// An optional value: none removes the key; an unreadable stored value reads as none.
template <typename T> struct SettingsCodec<std::optional<T>>
{
    static std::optional<QVariant> encode(const std::optional<T>& value)
    {
        if (!value)
            return QVariant();
        return SettingsCodec<T>::encode(*value);
    }
    static std::optional<std::optional<T>> decode(const QVariant& stored)
    {
        auto decoded = SettingsCodec<T>::decode(stored);
        if (!decoded)
            return std::nullopt;
        return std::optional<T>(std::move(*decoded));
    }
};

/// An enumeration stored as the JSON text of its raw value ("\"classic\""). The bare raw text is
/// read as well, since older writers stored it that way.
template <RawTextEnum E> struct JsonRawValueCodec
{
    static std::optional<QVariant> encode(E value)
    {
        return QVariant(SettingsCoding::jsonScalarText(QJsonValue(rawValue(value))));
    }
    static std::optional<E> decode(const QVariant& stored)
    {
        if (const auto scalar = SettingsCoding::jsonScalarFromText(stored); scalar && scalar->isString())
            return fromRawValue<E>(scalar->toString());
        const auto text = SettingsCoding::decodeString(stored);
        if (!text)
            return std::nullopt;
        return fromRawValue<E>(*text);
    }
};

/// Which suite a key lives in.
enum class SettingsSuiteKind {
    settings, ///< the app-group suite (or the standard one when the app group cannot be opened)
    standard, ///< the standard suite of this process
};

DefaultsSuite& suiteOfKind(SettingsSuiteKind kind);

/// What every key shares, whatever its type.
class SettingsKeyBase
{
public:
    virtual ~SettingsKeyBase() = default;
    const QString& name() const { return name_; }
    SettingsSuiteKind suiteKind() const { return suiteKind_; }
    DefaultsSuite& suite() const { return suiteOfKind(suiteKind_); }
    /// The default in stored form; invalid for a key whose default is none.
    virtual QVariant storedDefault() const = 0;
    /// Puts the default in the suite's registration domain (nothing for a default of none).
    void registerDefault(DefaultsSuite& suite) const;
    void registerDefault() const { registerDefault(suite()); }
    /// Removes the stored value, so the key reads its default again.
    void reset() const { suite().remove(name_); }
    /// Whether the suite holds a stored value under the key (registered defaults do not count).
    bool isStored() const { return suite().persistentValue(name_).isValid(); }

protected:
    SettingsKeyBase(QString name, SettingsSuiteKind kind) : name_(std::move(name)), suiteKind_(kind) {}

private:
    QString name_;
    SettingsSuiteKind suiteKind_;
};

/// A typed key. Reading gives the stored value, or the default when nothing is stored, when the
/// stored value cannot be read back as T, or when the key's validator turns it down; a write that
/// the validator turns down stores nothing.
template <typename T, typename Codec = SettingsCodec<T>> class SettingsKey : public SettingsKeyBase
{
public:
    using Value = T;
    using Validator = bool (*)(const T&);

    SettingsKey(QString name, T defaultValue, Validator validator = nullptr,
                SettingsSuiteKind kind = SettingsSuiteKind::settings)
        : SettingsKeyBase(std::move(name), kind), default_(std::move(defaultValue)), validator_(validator)
    {
    }

    const T& defaultValue() const { return default_; }

    T read() const { return read(suite()); }
    T read(const DefaultsSuite& suite) const { return decodeOrDefault(suite.value(name())); }

    /// The value a stored form reads as under this key.
    T decodeOrDefault(const QVariant& stored) const
    {
        if (!stored.isValid())
            return default_;
        auto decoded = Codec::decode(stored);
        if (!decoded || (validator_ && !validator_(*decoded)))
            return default_;
        return std::move(*decoded);
    }

    /// What a read gives once `value` is written: its stored form read back under this key.
    T readBack(const T& value) const
    {
        const auto stored = Codec::encode(value);
        if (!stored || !stored->isValid())
            return default_;
        return decodeOrDefault(DefaultsValue::normalized(*stored).value_or(QVariant()));
    }

    /// False when the value is turned down or cannot be stored; nothing is written then.
    bool write(const T& value) const { return write(suite(), value); }
    bool write(DefaultsSuite& suite, const T& value) const
    {
        if (validator_ && !validator_(value))
            return false;
        const auto stored = Codec::encode(value);
        if (!stored)
            return false;
        if (!stored->isValid()) {
            suite.remove(name());
            return true;
        }
        return suite.setValue(name(), *stored);
    }

    QVariant storedDefault() const override
    {
        const auto stored = Codec::encode(default_);
        return stored ? *stored : QVariant();
    }

private:
    T default_;
    Validator validator_;
};

} // namespace vexlo
