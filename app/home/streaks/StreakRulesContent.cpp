#include "app/home/streaks/StreakRulesContent.h"

namespace vexlo {

QList<StreakRuleEntry> StreakRulesContent::entries()
{
    return {
        //: Streaks FAQ heading
        {tr("What counts as a streak day?"),
         //: Streaks FAQ answer
         tr("A day counts toward your streak when you reach your daily step goal. Today is only added to your "
            "streak after you hit your goal.")},
        //: Streaks FAQ heading
        {tr("What are rest days?"),
         //: Streaks FAQ answer
         tr("Mark any day as a rest day from the home screen. Rest days pause your streak without breaking it.")},
        //: Streaks FAQ heading
        {tr("What breaks a streak?"),
         //: Streaks FAQ answer
         tr("Missing your step goal for a full day breaks your streak. Rest days and days when you have goals "
            "disabled pause streaks without breaking them.")},
        //: Streaks FAQ heading
        {tr("What about goal changes?"),
         //: Streaks FAQ answer
         tr("If you change your goal, past days are evaluated against the goal that was active on that day. This "
            "preserves your streak history accurately.")},
        //: Streaks FAQ heading
        {tr("Milestones"),
         //: Streaks FAQ answer
         tr("Earn trophy badges at 7, 14, 30, 60, 100, 200, and 365 days. Each tier represents a new level of "
            "consistency.")},
    };
}

QString StreakRulesContent::title()
{
    //: Streaks FAQ navigation title
    return tr("How Streaks Work");
}

QString StreakRulesContent::doneText()
{
    //: Dismiss button
    return tr("Done");
}

} // namespace vexlo
