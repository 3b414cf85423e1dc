#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo::lm {

/// The shape a guided answer must take: a named JSON schema (the subset the chat-completions servers
/// constrain decoding with). Built from the helpers below; the descriptions are the guides the model reads.
class GenerationSchema
{
public:
    struct Property
    {
        QString name;
        QJsonObject schema;
        bool isOptional = false;
    };

    GenerationSchema() = default;
    GenerationSchema(QString name, QJsonObject jsonSchema);

    /// An object with these properties in this order; each non-optional one is required.
    static GenerationSchema object(const QString& name, const QList<Property>& properties,
                                   const QString& description = {});

    static QJsonObject string(const QString& description = {});
    /// A string that must be one of `choices`; `typeName` names the choice in a mismatch ("for Metric").
    static QJsonObject anyOf(const QStringList& choices, const QString& description = {}, const QString& typeName = {});
    static QJsonObject integer(const QString& description = {}, std::optional<qint64> minimum = {},
                               std::optional<qint64> maximum = {});
    static QJsonObject number(const QString& description = {}, std::optional<double> minimum = {},
                              std::optional<double> maximum = {});
    static QJsonObject boolean(const QString& description = {});
    static QJsonObject array(const QJsonObject& items, const QString& description = {},
                             std::optional<int> minimumCount = {}, std::optional<int> maximumCount = {});
    /// A nested object of `properties`.
    static QJsonObject objectValue(const QList<Property>& properties, const QString& description = {});

    QString name() const { return name_; }
    QJsonObject jsonSchema() const { return schema_; }
    bool isEmpty() const { return schema_.isEmpty(); }
    /// The schema as sent to a model server: compact JSON text with only the keywords strict chat-completions
    /// structured output accepts, and each object's properties in the order they were given. Numeric and count
    /// bounds, which those servers refuse, are worded into the description instead; `validate` still holds them.
    QByteArray wireJson() const;

    /// Nothing when `value` fits; otherwise where and why it does not ("tips[2]: expected string").
    std::optional<QString> validate(const QJsonValue& value) const;

private:
    QString name_;
    QJsonObject schema_;
};

/// Reads JSON that may be cut anywhere, as a streamed answer is while it grows: open strings, arrays and
/// objects are closed, and a key or literal cut in the middle is left out. Nothing when no object or array
/// has begun yet.
std::optional<QJsonValue> parsePartialJson(QStringView text);

} // namespace vexlo::lm
