#pragma once
// Which insight the home tab shows for the insight mode, and whether tapping it opens the mode picker.
#include "app/home/cards/ModePickerModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::home {

/// The two places that show an insight. The dashboard column draws the message on a line of its own, so its
/// section never shows it and offers no picker while the message (or nothing) is chosen; the step card's line
/// shows the message and opens its picker for every mode but off.
enum class InsightPlacement { dashboardSection, cardLine };

enum class InsightKind { none, message, comparison, yearlyGoal };

struct InsightInputs
{
    /// The raw text of the insight mode setting; an unknown text counts as its default, the message.
    QString mode;
    bool hasComparison = false;
    bool hasYearlyProgress = false;
    QString message;
};

InsightKind insightKind(InsightPlacement placement, const InsightInputs& inputs);
bool insightOpensPicker(InsightPlacement placement, const QString& mode);
/// What a screen reader says for the insight, a button that opens the picker: "Insight: " and the message itself,
/// or what the comparison or the yearly goal shows; "" for none.
QString insightAccessibleName(InsightKind kind, const QString& message);
/// The message's font size on a card `width` points wide: 5 % of it, at least 16 and at most 24.
qreal insightMessageFontSize(qreal width);

/// QML's view of the rules for one insight (section or line).
class InsightContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Placement placement READ placement WRITE setPlacement NOTIFY changed)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool hasComparison READ hasComparison WRITE setHasComparison NOTIFY changed)
    Q_PROPERTY(bool hasYearlyProgress READ hasYearlyProgress WRITE setHasYearlyProgress NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(bool opensPicker READ opensPicker NOTIFY changed)
    Q_PROPERTY(qreal messageFontSize READ messageFontSize NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    /// The picker's rows for this place.
    Q_PROPERTY(vexlo::home::ModePickerModel::Options pickerOptions READ pickerOptions NOTIFY changed)

public:
    enum Placement { DashboardSection, CardLine };
    Q_ENUM(Placement)
    enum Kind { None, Message, Comparison, YearlyGoal };
    Q_ENUM(Kind)

    using QObject::QObject;

    Placement placement() const { return placement_; }
    void setPlacement(Placement value);
    QString mode() const { return inputs_.mode; }
    void setMode(const QString& value);
    bool hasComparison() const { return inputs_.hasComparison; }
    void setHasComparison(bool value);
    bool hasYearlyProgress() const { return inputs_.hasYearlyProgress; }
    void setHasYearlyProgress(bool value);
    QString message() const { return inputs_.message; }
    void setMessage(const QString& value);
    qreal width() const { return width_; }
    void setWidth(qreal value);

    Kind kind() const;
    bool opensPicker() const { return insightOpensPicker(cppPlacement(), inputs_.mode); }
    qreal messageFontSize() const { return insightMessageFontSize(width_); }
    QString accessibleName() const;
    ModePickerModel::Options pickerOptions() const;

Q_SIGNALS:
    void changed();

private:
    InsightPlacement cppPlacement() const;

    Placement placement_ = DashboardSection;
    InsightInputs inputs_;
    qreal width_ = 0;
};

} // namespace vexlo::home
