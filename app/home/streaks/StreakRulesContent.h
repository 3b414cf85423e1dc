#pragma once
// The fixed questions and answers of the streak rules sheet. The day counts of the last answer are the badge
// tiers' thresholds, written out in the text.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class StreakRulesContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    /// The five entries in order, each {question, answer}.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

public:
    using QObject::QObject;

    struct Entry
    {
        QString question;
        QString answer;
    };
    static QList<Entry> entryList();

    static QString title();
    static QString doneText();
    static QVariantList entries();
};

} // namespace vexlo
