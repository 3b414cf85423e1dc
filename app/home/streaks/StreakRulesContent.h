#pragma once
// The fixed questions and answers of the streak rules sheet. The day counts of the last answer are the badge
// tiers' thresholds, written out in the text.
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// One question of the sheet with its answer.
struct StreakRuleEntry
{
    Q_GADGET
    QML_VALUE_TYPE(streakRuleEntry)
    Q_PROPERTY(QString question MEMBER question)
    Q_PROPERTY(QString answer MEMBER answer)

public:
    QString question;
    QString answer;
};

class StreakRulesContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    /// The five entries in order.
    Q_PROPERTY(QList<vexlo::StreakRuleEntry> entries READ entries CONSTANT)

public:
    using QObject::QObject;

    static QString title();
    static QString doneText();
    static QList<StreakRuleEntry> entries();
};

} // namespace vexlo
