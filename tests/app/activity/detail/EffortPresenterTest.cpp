// What the effort section shows for a rating record and a drag, and which score a release or an accessibility
// step writes.
#include "app/activity/detail/EffortPresenter.h"
#include "app/activity/detail/ActivityDetailPresenter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexlo::activity {
namespace {

// Tables of inputs check the functions behind the effort section, and the last test takes one
// presenter through a series of records and drags. The shown score comes from the drag if there is
// one, then the rating, then the estimate, and is 5 when all are missing. A save needs a record
// and a score that differs from its rating. `none` is a missing score, which is not the same as a
// missing record.
const std::optional<int> none;

// Builds a record even when both scores are missing. effortOf(none, none) therefore invites a
// rating, while std::nullopt in its place means no record and gives an empty subtitle.
WorkoutEffort effortOf(std::optional<int> score, std::optional<int> estimate, bool ours = false,
                       std::optional<QString> source = std::nullopt)
{
    return WorkoutEffort{score, estimate, ours, std::move(source)};
}

TEST(EffortPresenter, ShownScoreAndSubtitle)
{
    struct Case
    {
        const char* what;
        std::optional<int> dragging;
        std::optional<WorkoutEffort> effort;
        int shown;
        const char* subtitle;
    };
    // Without a record the subtitle is empty even during a drag, though the dragged 8 is shown. An
    // estimate alone gets the invitation to rate, but a drag over it names the band: 2 over an
    // estimate of 9 reads "Easy". A stored 0 counts as a rating, so it is shown as 0 and not
    // replaced by 5.
    const Case cases[] = {
        {"no record", none, std::nullopt, 5, ""},
        {"no record while dragging", 8, std::nullopt, 8, ""},
        {"neither rating nor estimate", none, effortOf(none, none), 5, "Drag to rate this workout"},
        {"only an estimate", none, effortOf(none, 3), 3, "Estimated — drag to rate"},
        {"a rating over the estimate", none, effortOf(7, 3, true), 7, "Hard"},
        {"another app's rating", none, effortOf(10, none, false, QStringLiteral("Trainer")), 10, "All Out"},
        {"dragging over an estimate names the band", 2, effortOf(none, 9), 2, "Easy"},
        {"dragging over nothing names the band", 5, effortOf(none, none), 5, "Moderate"},
        {"dragging over a rating", 9, effortOf(4, none, true), 9, "All Out"},
        {"a stored score outside the bands", none, effortOf(0, none), 0, ""},
        {"band edges", 3, effortOf(1, none), 3, "Easy"},
        {"band edges", 4, effortOf(1, none), 4, "Moderate"},
        {"band edges", 6, effortOf(1, none), 6, "Moderate"},
        {"band edges", 7, effortOf(1, none), 7, "Hard"},
        {"band edges", 8, effortOf(1, none), 8, "Hard"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayedEffortScore(c.dragging, c.effort), c.shown) << c.what;
        // Several rows are called "band edges", so the dragged score is printed too, with -1 for
        // no drag.
        EXPECT_EQ(effortSubtitle(c.dragging, c.effort), c.subtitle) << c.what << " " << c.dragging.value_or(-1);
    }
}

TEST(EffortPresenter, BandColours)
{
    // Both sides of each band edge are listed. Scores outside 1 to 10 take "secondary" and not the
    // colour of the nearest band.
    const std::pair<int, const char*> cases[] = {
        {0, "secondary"}, {1, "teal"}, {3, "teal"}, {4, "green"},      {6, "green"},      {7, "orange"},
        {8, "orange"},    {9, "red"},  {10, "red"}, {11, "secondary"}, {-3, "secondary"},
    };
    for (const auto& [score, color] : cases)
        EXPECT_EQ(effortBandColorName(score), color) << score;
}

TEST(EffortPresenter, DragPositionToScore)
{
    struct Case
    {
        double x;
        double width;
        int score;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ten scores span nine equal steps, so a position gives round(x / width * 9) + 1, held within
    // 1 to 10. At width 270 a step is 30 wide: 14.9 still rounds to 1, and 15 is half a step and
    // gives 2. Widths below 1 count as 1, so 0.4 of 0 gives 3.6, rounded to 4, and score 5.
    // Infinities end at 10 or 1, and NaN gives 1.
    const Case cases[] = {
        {0, 270, 1},   {-40, 270, 1},  {270, 270, 10}, {400, 270, 10}, {15, 270, 2}, {14.9, 270, 1},
        {135, 270, 6}, {134, 270, 5},  {255, 270, 10}, {254, 270, 9},  {0.4, 0, 5},  {0.6, 0.5, 6},
        {5, -10, 10},  {inf, 270, 10}, {-inf, 270, 1}, {nan, 270, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effortScoreAt(c.x, c.width), c.score) << c.x << " of " << c.width;
}

TEST(EffortPresenter, ReleaseSavesOnlyANewScoreOfARecord)
{
    struct Case
    {
        const char* what;
        std::optional<int> dragging;
        std::optional<WorkoutEffort> effort;
        std::optional<int> saved;
    };
    // The drag is compared with the rating alone. Releasing on 7 over a rating of 7 saves nothing,
    // but 4 over an estimate of 4 does save, since it turns the estimate into a rating. Another
    // app's rating does not stop a save.
    const Case cases[] = {
        {"nothing dragged", none, effortOf(none, 4), none},
        {"no record", 6, std::nullopt, none},
        {"the stored rating again", 7, effortOf(7, 2, true), none},
        {"a new rating", 8, effortOf(7, 2, true), 8},
        {"the estimate's value rates", 4, effortOf(none, 4), 4},
        {"over another app's rating", 3, effortOf(6, none, false, QStringLiteral("Trainer")), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effortScoreToSave(c.dragging, c.effort), c.saved) << c.what;
}

TEST(EffortPresenter, AccessibilityStepsStopAtTheEnds)
{
    struct Case
    {
        int shown;
        int step;
        std::optional<int> saved;
    };
    // A step past an end gives no score instead of the end score again, so 10 plus 1 asks for no
    // write. A step of 0 gives none as well.
    const Case cases[] = {{5, 1, 6}, {9, 1, 10}, {10, 1, none}, {5, -1, 4}, {2, -1, 1}, {1, -1, none}, {5, 0, none}};
    for (const Case& c : cases)
        EXPECT_EQ(effortStepScore(c.shown, c.step), c.saved) << c.shown << " " << c.step;
    EXPECT_EQ(effortAccessibilityValue(7), "7 of 10");
}

TEST(EffortPresenter, FollowsTheRecordAndTheDrag)
{
    EffortPresenter presenter;
    // The spy is never cleared, so the counts below are running totals: 1 after the first record,
    // still 1 after its repeat, and 3 once a drag was set and ended.
    QSignalSpy values(&presenter, &EffortPresenter::valuesChanged);
    EXPECT_FALSE(presenter.hasEffort());
    EXPECT_FALSE(presenter.stepScore(1).isValid()); // nothing to write into without a record

    presenter.setEffort(effortValue(effortOf(none, 6)));
    EXPECT_TRUE(presenter.hasEffort());
    EXPECT_EQ(presenter.displayedScore(), 6);
    EXPECT_EQ(presenter.subtitle(), "Estimated — drag to rate");
    EXPECT_EQ(presenter.bandColorName(), "green");
    EXPECT_FALSE(presenter.canClear());
    EXPECT_EQ(presenter.accessibilityValue(), "6 of 10");
    // The step starts from the shown score, here the estimate of 6.
    EXPECT_EQ(presenter.stepScore(1), QVariant(7));
    EXPECT_EQ(values.count(), 1);

    // The same record again changes nothing.
    presenter.setEffort(effortValue(effortOf(none, 6)));
    EXPECT_EQ(values.count(), 1);

    presenter.setDraggingScore(9);
    EXPECT_EQ(presenter.draggingScore(), QVariant(9));
    EXPECT_EQ(presenter.displayedScore(), 9);
    EXPECT_EQ(presenter.subtitle(), "All Out");
    EXPECT_EQ(presenter.bandColorName(), "red");
    EXPECT_EQ(presenter.scoreToSave(), QVariant(9));
    // An invalid QVariant ends the drag, and with it there is no longer a score to save.
    presenter.setDraggingScore(QVariant());
    EXPECT_FALSE(presenter.draggingScore().isValid());
    EXPECT_FALSE(presenter.scoreToSave().isValid());
    EXPECT_EQ(values.count(), 3);

    // Only a rating of ours can be cleared.
    presenter.setEffort(effortValue(effortOf(4, 6, true)));
    EXPECT_TRUE(presenter.canClear());
    presenter.setEffort(effortValue(effortOf(4, 6, false, QStringLiteral("Trainer"))));
    EXPECT_FALSE(presenter.canClear());
    // Being marked as ours is not enough: with only an estimate there is no rating to clear.
    presenter.setEffort(effortValue(effortOf(none, 6, true)));
    EXPECT_FALSE(presenter.canClear());

    presenter.setEffort(QVariant());
    EXPECT_FALSE(presenter.hasEffort());
    EXPECT_EQ(presenter.subtitle(), "");
}

} // namespace
} // namespace vexlo::activity
