#include "engine/RealtimeTimerStart.h"

#include <juce_events/juce_events.h>

#include <array>

namespace RealtimeTimerStart
{
namespace
{
// Running timers the list has room for: a session's instances and their open editors, with
// their dialogs, menus and text boxes, stay well below this.
constexpr int reservedTimers = 256;

struct IdleTimer : juce::Timer
{
    void timerCallback() override {}
};
} // namespace

void prepare()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // JUCE's timer functions take its timer lock, so they may run here on any thread. The
    // first start creates the timer object, whose own thread the message loop starts soon
    // after. The list keeps its capacity when timers stop, so starting this many at once leaves
    // room for them later. An hour's period: none of them ever fires.
    std::array<IdleTimer, reservedTimers> timers;
    for (auto& timer : timers)
        timer.startTimer (60 * 60 * 1000);
    for (auto& timer : timers)
        timer.stopTimer();
}
} // namespace RealtimeTimerStart
