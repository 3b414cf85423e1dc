// The ruler picker's ticks, labels, its list of slots and the centred-tick bookkeeping between the ruler and its
// binding.
#include "app/presentation/controls/RulerPicker.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo::presentation;

// Ticks run from the lower bound in whole steps and stop at the last one that does not pass the
// upper bound, so 0..12 by 5 ends at 10. Reversed bounds and a zero step must give an empty list,
// not an endless one.
TEST(RulerScale, TicksFollowTheGridAndStopBelowAnOffGridUpperBound)
{
    struct Case
    {
        qint64 lower, upper, step;
        QList<qint64> ticks;
    };
    const QList<Case> cases{
        {0, 10, 5, {0, 5, 10}},
        {0, 12, 5, {0, 5, 10}}, // 12 is not on the grid and cannot be chosen
        {7, 7, 3, {7}},         // a single value: one slot
        {3, 1, 1, {}},          // reversed
        {0, 10, 0, {}},         // a step the callers never pass
        {-10, 10, 10, {-10, 0, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rulerTicks(c.lower, c.upper, c.step), c.ticks) << c.lower << ".." << c.upper << " by " << c.step;
    // A full qint64 range by 1 could not be held in memory, so the list is cut at maxRulerTicks.
    EXPECT_EQ(rulerTicks(0, std::numeric_limits<qint64>::max(), 1).size(), maxRulerTicks);
    // With a step of 4 the ticks are max - 5 and max - 1. The next would be max + 3, which
    // overflows qint64, so the end has to be found without computing it.
    EXPECT_EQ(rulerTicks(std::numeric_limits<qint64>::max() - 5, std::numeric_limits<qint64>::max(), 4).size(), 2);
}

TEST(RulerScale, MajorTicksAreMultiplesOfTheValueNotThePosition)
{
    // Lower bound 250,000 is no multiple of a million: the first labelled tick is 1,000,000.
    const QList<qint64> ticks = rulerTicks(250000, 2000000, 250000);
    // The eight ticks are 250,000 to 2,000,000; the multiples of a million sit at positions 3 and
    // 7, which counting every fourth slot from the first would miss.
    QList<qint64> majors;
    for (qint64 v : ticks) {
        if (isMajorTick(v, 1000000))
            majors.append(v);
    }
    EXPECT_EQ(majors, (QList<qint64>{1000000, 2000000}));
    // Negative multiples count as major too.
    EXPECT_TRUE(isMajorTick(-2000000, 1000000));
    // An interval of zero marks nothing; it must be caught before a remainder is taken, since
    // dividing by zero is undefined.
    EXPECT_FALSE(isMajorTick(5, 0));
}

TEST(RulerScale, LabelsInMillionsWithOneDecimal)
{
    EXPECT_EQ(rulerTickLabel(2500000), "2.5M");
    EXPECT_EQ(rulerTickLabel(10000000), "10.0M");
    EXPECT_EQ(rulerTickLabel(0), "0.0M");
    EXPECT_EQ(rulerTickLabel(1250000), "1.2M"); // printf rounds the binary value: 1.25 to even
    EXPECT_EQ(rulerTickLabel(12345678), "12.3M");
    // (750,000 - 250,000) / 250,000 = 2.
    EXPECT_EQ(rulerTickIndex(750000, 250000, 2000000, 250000), 2);
    // A value between slots 2 and 3 has no index; it is not rounded to the nearest.
    EXPECT_EQ(rulerTickIndex(760000, 250000, 2000000, 250000), std::nullopt);
    // On the grid, but it would be index 8, one past the last tick.
    EXPECT_EQ(rulerTickIndex(2250000, 250000, 2000000, 250000), std::nullopt);
}

namespace {
// A controller over 1,000,000 to 20,000,000 by 500,000: 39 slots, numbered 0 to 38, where index =
// (value - 1,000,000) / 500,000. The spies are initialised with the controller's address, so they
// must stay declared after it.
struct Ruler
{
    RulerPickerController controller;
    QSignalSpy written{&controller, &RulerPickerController::valueWritten};
    QSignalSpy feedback{&controller, &RulerPickerController::selectionFeedback};
    QSignalSpy centred{&controller, &RulerPickerController::centeredTickChanged};

    Ruler(qint64 value)
    {
        controller.setLower(1000000);
        controller.setUpper(20000000);
        controller.setStep(500000);
        controller.setMajorEvery(1000000);
        controller.setValue(value);
        // Only this spy is emptied, so its count starts after the setup. The other two still hold
        // whatever the setters raised, so a count of 0 in a test covers the setup as well.
        centred.clear();
    }
};
} // namespace

TEST(RulerPickerController, AppearingSeedsTheCentredTickSilently)
{
    Ruler ruler(5000000);
    // Setting a value before the ruler appears centres nothing yet.
    EXPECT_FALSE(ruler.controller.centeredTick().has_value());
    EXPECT_EQ(ruler.controller.centeredIndex(), -1);
    ruler.controller.appear();
    EXPECT_EQ(ruler.controller.centeredTick(), 5000000);
    // (5,000,000 - 1,000,000) / 500,000 = 8.
    EXPECT_EQ(ruler.controller.centeredIndex(), 8);
    EXPECT_EQ(ruler.feedback.count(), 0);
    EXPECT_EQ(ruler.written.count(), 0);
    ruler.controller.appear(); // a second appearance keeps what it has
    // One change for both calls to appear().
    EXPECT_EQ(ruler.centred.count(), 1);
}

TEST(RulerPickerController, ScrollingWritesTheValueWithOneTickEach)
{
    Ruler ruler(5000000);
    ruler.controller.appear();
    // scrolledTo takes a slot index, not a value: slot 9 is 5,500,000 and slot 10 is 6,000,000.
    ruler.controller.scrolledTo(9);
    ruler.controller.scrolledTo(10);
    ruler.controller.scrolledTo(10); // resting on the same slot changes nothing
    EXPECT_EQ(ruler.controller.value(), 6000000);
    // Asserted, because the next line reads the first recorded signal.
    ASSERT_EQ(ruler.written.count(), 2);
    EXPECT_EQ(ruler.written.at(0).at(0).toDouble(), 5500000);
    EXPECT_EQ(ruler.feedback.count(), 2);
    ruler.controller.scrolledTo(999); // no such slot
    EXPECT_EQ(ruler.controller.value(), 6000000);
}

TEST(RulerPickerController, OutsideChangesMoveTheRulerOnlyWhenTheyDiffer)
{
    Ruler ruler(5000000);
    ruler.controller.appear();
    ruler.controller.setValue(5000000); // already centred: nothing, no feedback
    EXPECT_EQ(ruler.feedback.count(), 0);
    ruler.controller.setValue(7000000);
    // (7,000,000 - 1,000,000) / 500,000 = 12.
    EXPECT_EQ(ruler.controller.centeredIndex(), 12);
    EXPECT_EQ(ruler.feedback.count(), 1);
    EXPECT_EQ(ruler.written.count(), 0); // the caller's own change is not written back
}

TEST(RulerPickerController, OffGridValueIsKeptAndNeverRewritten)
{
    // 5,250,000 lies 8.5 steps above the lower bound, between slots 8 and 9.
    Ruler ruler(5250000);
    ruler.controller.appear();
    EXPECT_EQ(ruler.controller.centeredTick(), 5250000);
    EXPECT_EQ(ruler.controller.centeredIndex(), -1); // no slot carries it
    EXPECT_EQ(ruler.controller.value(), 5250000);
    ruler.controller.setValue(99000000); // outside the range: kept too
    EXPECT_EQ(ruler.controller.centeredTick(), 99000000);
    // Writing back the nearest slot would change the caller's value without the user touching the
    // ruler.
    EXPECT_EQ(ruler.written.count(), 0);
}

TEST(RulerTickModel, RowsCarryTheValueWhetherMajorAndTheLabel)
{
    RulerPickerController controller;
    RulerTickModel* model = controller.tickModel();
    // Attached before the setters so that it checks the rows through each change; Fatal aborts the
    // run on a broken model rule.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller.setLower(250000);
    controller.setUpper(2000000);
    controller.setStep(250000);
    controller.setMajorEvery(1000000);
    ASSERT_EQ(model->rowCount(), 8);
    struct Row
    {
        int row;
        double value;
        bool major;
        QString label;
    };
    // Row 3 is 250,000 + 3 * 250,000 = 1,000,000, a major tick. Minor rows carry an empty label.
    for (const Row& r : {Row{0, 250000, false, ""}, Row{3, 1000000, true, "1.0M"}, Row{6, 1750000, false, ""},
                         Row{7, 2000000, true, "2.0M"}}) {
        const QModelIndex index = model->index(r.row);
        EXPECT_EQ(index.data(RulerTickModel::ValueRole).toDouble(), r.value) << r.row;
        EXPECT_EQ(index.data(RulerTickModel::MajorRole).toBool(), r.major) << r.row;
        EXPECT_EQ(index.data(RulerTickModel::LabelRole).toString(), r.label) << r.row;
    }
    // Row 8 is one past the end, so the index is invalid and yields an invalid QVariant.
    EXPECT_FALSE(model->index(8).data(RulerTickModel::ValueRole).isValid());
    const QHash<int, QByteArray> roles = model->roleNames();
    // QML delegates reach the data by these names, so renaming one breaks them without a compile
    // error.
    EXPECT_EQ(roles.value(RulerTickModel::ValueRole), "value");
    EXPECT_EQ(roles.value(RulerTickModel::MajorRole), "major");
    EXPECT_EQ(roles.value(RulerTickModel::LabelRole), "label");
}

TEST(RulerTickModel, NewValuesResetAndANewMajorEveryOnlyUpdates)
{
    RulerPickerController controller;
    RulerTickModel* model = controller.tickModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller.setLower(250000);
    controller.setUpper(2000000);
    controller.setStep(250000);
    controller.setMajorEvery(1000000);
    // The spies start after the setup, so they count only the changes below.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy updates(model, &QAbstractItemModel::dataChanged);

    controller.setMajorEvery(500000);
    EXPECT_EQ(resets.count(), 0);
    // The values stay and only which of them are major changes, so all rows 0 to 7 are updated in
    // one signal that names just the two affected roles. A reset would make a view rebuild its
    // delegates.
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(updates.at(0).at(1).toModelIndex().row(), 7);
    EXPECT_EQ(updates.at(0).at(2).value<QList<int>>(),
              (QList<int>{RulerTickModel::MajorRole, RulerTickModel::LabelRole}));
    // Row 1 is 500,000, which was minor at a million and is major now.
    EXPECT_EQ(model->index(1).data(RulerTickModel::LabelRole).toString(), "0.5M");

    // An upper bound off the grid that gives the same ticks changes nothing.
    controller.setUpper(2100000);
    // The next tick would be 2,250,000, still above 2,100,000.
    EXPECT_EQ(resets.count(), 0);
    controller.setStep(500000);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 4); // 250,000 750,000 1,250,000 1,750,000
    EXPECT_EQ(model->index(3).data(RulerTickModel::ValueRole).toDouble(), 1750000);
    controller.setStep(0); // no ticks at all
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(resets.count(), 2);
    // Still the one from the new major interval: resets are not accompanied by a dataChanged.
    EXPECT_EQ(updates.count(), 1);
}
