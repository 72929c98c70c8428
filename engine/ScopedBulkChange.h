#pragma once

#include "engine/PondrelTX5148AudioProcessor.h"

// A change of many values at once: a program change, a preset load, the A/B switch.
//
// For its lifetime no audio block runs (the blocks in between are silence), so none can hear
// half-applied values; the per-value model updates are off, since each would start a ramp
// towards a value that is about to change again. When it ends, the models are brought in
// line at once (current model chosen without a crossfade, filter state cleared, coefficients
// and the on/off mix at their targets) and processing resumes.
class ScopedBulkChange
{
public:
    explicit ScopedBulkChange (PondrelTX5148AudioProcessor& processorToChange)
        : processor (processorToChange)
    {
        processor.suspendProcessing (true);
        processor.liveUpdates = false;
    }

    ~ScopedBulkChange()
    {
        processor.syncDspIfPrepared();
        processor.suspendProcessing (false);
    }

private:
    PondrelTX5148AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (ScopedBulkChange)
};
