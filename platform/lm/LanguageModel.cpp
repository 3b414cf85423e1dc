/*
 * Turns stored settings into descriptions of a model server, and models, reasons and errors into
 * text. systemDefault() and privateCloud() both go through fromSuite(), which builds the settings
 * keys from the kind and copies the values without judging them. The judgement comes later, when
 * availability() is asked whether the address and model name are usable. Nothing is cached here,
 * so each returned LanguageModel is a snapshot that later settings changes do not touch.
 */
#include "platform/lm/LanguageModel.h"

#include "platform/defaults/DefaultsSuite.h"

namespace vexlo::lm {

QString Availability::text() const
{
    if (!unavailableReason)
        return QStringLiteral("available");
    switch (*unavailableReason) {
    case UnavailableReason::deviceNotEligible:
        return QStringLiteral("unavailable(deviceNotEligible)");
    case UnavailableReason::modelNotReady:
        return QStringLiteral("unavailable(modelNotReady)");
    }
    // Reached only by a value outside the enumerators, since both named reasons return above.
    return QStringLiteral("unavailable");
}

Availability LanguageModel::availability() const
{
    // The address is judged before the model name, so with both unset the reason is
    // deviceNotEligible. An address typed without a scheme, such as "server:8080", fails too: QUrl
    // takes "server" as the scheme and finds no host.
    const QString scheme = address.scheme().toLower();
    if (address.isEmpty() || !address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {UnavailableReason::deviceNotEligible};
    if (modelName.trimmed().isEmpty())
        return {UnavailableReason::modelNotReady};
    return {};
}

QStringList LanguageModel::supportedLanguages()
{
    // The languages that the open chat models served this way answer well in.
    return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es"),
            QStringLiteral("it"), QStringLiteral("pt"), QStringLiteral("nl"), QStringLiteral("ja"),
            QStringLiteral("ko"), QStringLiteral("zh"), QStringLiteral("da"), QStringLiteral("sv"),
            QStringLiteral("nb"), QStringLiteral("tr"), QStringLiteral("vi")};
}

bool LanguageModel::supportsLocale(const QLocale& locale) const
{
    // QLocale names look like "de_AT"; the part before the underscore, "de", is what the list
    // holds. The territory plays no role, and "nn_NO" is refused because only "nb" is listed.
    const QString name = locale.name();
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    return supportedLanguages().contains(language);
}

QString LanguageModel::kindName(Kind kind)
{
    return kind == Kind::onDevice ? QStringLiteral("onDevice") : QStringLiteral("privateCloud");
}

QString LanguageModel::addressKey(Kind kind)
{
    return kind == Kind::onDevice ? QStringLiteral("languageModelOnDeviceAddress")
                                  : QStringLiteral("languageModelPrivateCloudAddress");
}

QString LanguageModel::modelNameKey(Kind kind)
{
    return kind == Kind::onDevice ? QStringLiteral("languageModelOnDeviceModel")
                                  : QStringLiteral("languageModelPrivateCloudModel");
}

QString LanguageModel::reasoningKey(Kind kind)
{
    return kind == Kind::onDevice ? QStringLiteral("languageModelOnDeviceReasoning")
                                  : QStringLiteral("languageModelPrivateCloudReasoning");
}

namespace {

LanguageModel fromSuite(const DefaultsSuite& suite, LanguageModel::Kind kind)
{
    LanguageModel model;
    model.kind = kind;
    // An unset key becomes an empty address, which availability() later reports. Trimming keeps
    // pasted blanks out of the URL and the model name.
    model.address = QUrl(suite.stringValue(LanguageModel::addressKey(kind)).value_or(QString()).trimmed());
    model.modelName = suite.stringValue(LanguageModel::modelNameKey(kind)).value_or(QString()).trimmed();
    model.canReason = suite.boolValue(LanguageModel::reasoningKey(kind));
    return model;
}

} // namespace

LanguageModel LanguageModel::systemDefault(const DefaultsSuite& suite)
{
    return fromSuite(suite, Kind::onDevice);
}

LanguageModel LanguageModel::privateCloud(const DefaultsSuite& suite)
{
    return fromSuite(suite, Kind::privateCloud);
}

QString LanguageModelError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::assetsUnavailable:
        return QStringLiteral("assetsUnavailable");
    case Kind::exceededContextWindowSize:
        return QStringLiteral("exceededContextWindowSize");
    case Kind::guardrailViolation:
        return QStringLiteral("guardrailViolation");
    case Kind::decodingFailure:
        return QStringLiteral("decodingFailure");
    case Kind::toolCallingFailed:
        return QStringLiteral("toolCallingFailed");
    case Kind::rateLimited:
        return QStringLiteral("rateLimited");
    case Kind::timedOut:
        return QStringLiteral("timedOut");
    case Kind::networkFailure:
        return QStringLiteral("networkFailure");
    case Kind::serverError:
        return QStringLiteral("serverError");
    case Kind::cancelled:
        return QStringLiteral("cancelled");
    }
    // Each named kind returns above, so only a value outside the enumerators gets here.
    return QStringLiteral("unknown");
}

QString LanguageModelError::text() const
{
    // Without a detail the kind stands alone, with no trailing colon.
    return detail.isEmpty() ? kindName(kind) : kindName(kind) + QStringLiteral(": ") + detail;
}

} // namespace vexlo::lm
