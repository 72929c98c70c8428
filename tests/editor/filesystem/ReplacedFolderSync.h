#pragma once

#include "editor/filesystem/FolderSync.h"

#include <functional>

// Stands in for the folder sync while it lives: records every folder the code syncs, lets a
// test look at the disk at that moment, and fails every sync from a chosen call on.
class ReplacedFolderSync
{
public:
    // failFrom: the index of the first call that fails; -1 lets every call succeed.
    explicit ReplacedFolderSync (int failFrom = -1)
    {
        FolderSync::replaceForTesting ([this, failFrom] (const juce::File& folder) {
            synced.add (folder);

            if (onSync != nullptr)
                onSync (folder);

            return failFrom < 0 || synced.size() <= failFrom;
        });
    }

    ~ReplacedFolderSync() { FolderSync::replaceForTesting (nullptr); }

    juce::Array<juce::File> synced;
    std::function<void (const juce::File&)> onSync;

private:
    JUCE_DECLARE_NON_COPYABLE (ReplacedFolderSync)
};
