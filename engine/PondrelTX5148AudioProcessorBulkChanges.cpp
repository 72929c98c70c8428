// Bulk changes (ScopedBulkChange) from any number of threads at once, nested or overlapping.
//
// The count, the selected program and who is bringing the models in line are guarded by the
// callback lock, which the host holds around every block: so a block sees the suspension and
// the count change together, and the audio thread never waits on it for longer than this
// bookkeeping takes. The selection's values are applied and syncDsp runs outside the lock,
// with processing still suspended, by the last bulk change to end: a program change delivered
// with a block never waits for another thread.
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/patch/PatchXmlProgramAccess.h"

#include <thread>

using namespace ProgramAccess;

void PondrelTX5148AudioProcessor::beginBulkChange()
{
    const juce::ScopedLock lock (getCallbackLock());

    if (bulkChangesUnderWay++ == 0)
        suspendProcessing (true);

    // Also when a sync on another thread is about to turn them on again: it turns them off
    // once more when it sees this bulk change (endBulkChange).
    liveUpdates = false;
}

void PondrelTX5148AudioProcessor::selectProgram (int program, int setting)
{
    if (! isProgram (program))
        return;

    const juce::ScopedLock lock (getCallbackLock());

    // Selection and application belong together: the selection changes only here, and the
    // last bulk change to end applies the selection as it stands then. So whatever order
    // selections on several threads come in, the parameters end with the last one's values.
    currentProgram = program;
    if (isSetting (setting))
        programs[program].activeChannel = setting;

    ++selectionChanges;
    selectionToApply = true;
}

void PondrelTX5148AudioProcessor::endBulkChange()
{
    bool applyFirst;

    {
        const juce::ScopedLock lock (getCallbackLock());

        if (--bulkChangesUnderWay > 0)
            return;

        if (bulkSyncRunning)
        {
            // Another thread is bringing the models in line, possibly from values older than
            // this bulk change's: it hands them on rather than starting over (below).
            bulkSyncOutdated = true;
            return;
        }

        bulkSyncRunning = true;
        applyFirst = selectionToApply.exchange (false);
    }

    if (applyFirst)
        applySelection();

    syncDspIfPrepared();

    const juce::ScopedLock lock (getCallbackLock());

    if (bulkSyncOutdated && bulkChangesUnderWay == 0)
    {
        // A bulk change began and ended meanwhile. Running the sync again could go on for as
        // long as other threads keep doing that, with processing suspended all the while.
        // Instead a selection it made is applied once more here, and the next block, whose
        // thread owns the models, brings them in line before it plays (and applies a
        // selection made during this last step).
        bulkSyncOutdated = false;

        if (selectionToApply.exchange (false))
        {
            const juce::ScopedUnlock unlock (getCallbackLock());
            applySelection();
        }

        syncAtNextBlock = prepared.load();
    }

    if (bulkChangesUnderWay > 0)
    {
        // A bulk change began while the models were brought in line: the last one to end
        // does it again, from its values and its selection, and resumes.
        liveUpdates = false;
        bulkSyncOutdated = false;
        bulkSyncRunning = false;
        return;
    }

    bulkSyncOutdated = false;
    bulkSyncRunning = false;
    suspendProcessing (false);
}

void PondrelTX5148AudioProcessor::waitForModels()
{
    for (;;)
    {
        {
            const juce::ScopedLock lock (getCallbackLock());
            if (! bulkSyncRunning)
                return;
        }

        // One round of syncDsp on another thread, which then finds this bulk change under way
        // and leaves the models to it.
        std::this_thread::yield();
    }
}
