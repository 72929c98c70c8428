// Bulk changes (ScopedBulkChange) from any number of threads at once, nested or overlapping.
//
// The count, and who is bringing the models in line, are guarded by the callback lock, which
// the host holds around every block: so a block sees the suspension and the count change
// together, and the audio thread never waits on it for longer than this bookkeeping takes.
// syncDsp itself runs outside the lock, with processing still suspended: a program change
// delivered with a block never waits for another thread's models to be brought in line.
#include "engine/PondrelTX5148AudioProcessor.h"

void PondrelTX5148AudioProcessor::beginBulkChange()
{
    const juce::ScopedLock lock (getCallbackLock());

    if (bulkChangesUnderWay++ == 0)
        suspendProcessing (true);

    // Also when a sync on another thread is about to turn them on again: it turns them off
    // once more when it sees this bulk change (endBulkChange).
    liveUpdates = false;
}

void PondrelTX5148AudioProcessor::endBulkChange()
{
    {
        const juce::ScopedLock lock (getCallbackLock());

        if (--bulkChangesUnderWay > 0)
            return;

        if (bulkSyncRunning)
        {
            // Another thread is bringing the models in line, possibly from values older than
            // this bulk change's: it does so once more before it resumes.
            bulkSyncOutdated = true;
            return;
        }

        bulkSyncRunning = true;
    }

    for (;;)
    {
        syncDspIfPrepared();

        const juce::ScopedLock lock (getCallbackLock());

        if (bulkChangesUnderWay > 0)
        {
            // A bulk change began while the models were brought in line: the last one to end
            // does it again, from its values, and resumes.
            liveUpdates = false;
            bulkSyncRunning = false;
            bulkSyncOutdated = false;
            return;
        }

        if (! bulkSyncOutdated)
        {
            bulkSyncRunning = false;
            suspendProcessing (false);
            return;
        }

        bulkSyncOutdated = false;
    }
}
