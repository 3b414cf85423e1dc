#pragma once
// The workout clock's text: minutes and seconds, each at least two digits, with whole hours counted into the
// minutes (1 h 2 min 5 s reads "62:05"), so the clock never changes its shape mid-workout.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class ElapsedTimeFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// "mm:ss" of `seconds`; a fraction of a second is dropped (the clock shows a second once it has passed),
    /// a negative time reads as zero; none for a time that is not a finite number.
    static std::optional<QString> string(double seconds);
    /// The text of a value that converts to a number; none for any other value (or none).
    static std::optional<QString> string(const QVariant& value);

    /// QML's view: the text, or "" when there is none.
    Q_INVOKABLE QString format(const QVariant& value) const { return string(value).value_or(QString()); }
};

} // namespace vexlo
