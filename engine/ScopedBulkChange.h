#pragma once

#include "engine/PondrelTX5148AudioProcessor.h"

// A change of many values at once: a program change, a preset or state load, the A/B switch.
//
// While any bulk change is under way, on any thread, no audio block runs (the blocks in between
// are silence), so none can hear half-applied values; the per-value model updates are off, since
// each would start a ramp towards a value that is about to change again. When the last one ends,
// the models are brought in line at once (current model chosen without a crossfade, filter state
// cleared, coefficients and the on/off mix at their targets) and processing resumes. Bulk changes
// nest on one thread and overlap across threads; none waits for another.
class ScopedBulkChange
{
public:
    explicit ScopedBulkChange (PondrelTX5148AudioProcessor& processorToChange)
        : processor (processorToChange)
    {
        processor.beginBulkChange();
    }

    ~ScopedBulkChange() { processor.endBulkChange(); }

private:
    PondrelTX5148AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (ScopedBulkChange)
};
