#pragma once

// juce::Timer keeps one thread and one list of running timers for the whole plug-in. The first
// startTimer in a process creates the thread, and a start beyond the list's capacity grows it:
// both allocate. The type timer may be started from the audio thread (host automation), so the
// processor makes both ready on the message thread before any block: the thread exists and the
// list has room for far more timers than the plug-in ever runs at once. What a start from the
// audio thread then still does is take JUCE's timer lock for a few list moves.
namespace RealtimeTimerStart
{
// Does nothing off the message thread, or when there is no message manager.
void prepareOnMessageThread();
}
