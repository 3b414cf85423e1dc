#pragma once
// What the weather glyph and the weather credit show: the emoji of a condition and the service's licence page.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// The emoji of a condition given by the weather service's raw text ("mostlyClear"); a text that names no
/// condition (one the service added later, or none) gives the question-mark emoji.
QString weatherEmoji(const QString& rawCondition);

/// QML's view (singleton `WeatherGlyphs`).
class WeatherGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The weather service's legal attribution page; always https.
    Q_PROPERTY(QUrl legalAddress READ legalAddress CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE QString emoji(const QString& rawCondition) const { return weatherEmoji(rawCondition); }
    static QUrl legalAddress();
};

} // namespace vexlo::presentation
