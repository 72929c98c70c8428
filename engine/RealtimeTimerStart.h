#pragma once

// juce::Timer keeps one thread and one list of running timers for the whole plug-in. The first
// startTimer in a process creates the thread, and a start beyond the list's capacity grows it:
// both allocate. The type timer may be started from the audio thread (host automation), so the
// processor makes both ready when it is built and prepared: the thread exists and the list has
// room for far more timers than the plug-in ever runs at once. What a start from the audio
// thread then still does is take JUCE's timer lock for a few list moves and wake the timer's
// thread.
namespace RealtimeTimerStart
{
// From any thread: a Linux host builds and prepares plug-ins on its own thread while the
// plug-in's JUCE runs its message loop on another, so waiting for the message thread would
// leave the first start to the audio thread. Does nothing when there is no message manager,
// since no timer could run then.
void prepare();
}
