#pragma once
// The widget centre: the app asks it to redraw the home-screen widgets after a change they show.
#include "platform/core/Log.h"

namespace vexlo::widgets {

/// Takes the app's requests to reload every widget timeline and counts them; the widget host reads the count to
/// draw the widgets again from their snapshots. The composition root builds the one centre and hands it to what
/// reloads. Main thread only.
class WidgetCenter
{
public:
    WidgetCenter() = default;
    WidgetCenter(const WidgetCenter&) = delete;
    WidgetCenter& operator=(const WidgetCenter&) = delete;

    /// Asks for every timeline of every widget kind to be built again.
    void reloadAllTimelines()
    {
        ++reloadRequestCount_;
        Log::line(u"Widgets", u"reload of all timelines requested");
    }
    /// How many reloads were asked for since start.
    int reloadRequestCount() const { return reloadRequestCount_; }

private:
    int reloadRequestCount_ = 0;
};

} // namespace vexlo::widgets
