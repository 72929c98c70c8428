#pragma once

#include "engine/folders/MovaraFolders.h"

#include <juce_core/juce_core.h>

// A documents and a common-data folder of the test's own: the plug-in's folder lookups point
// into them while it lives, and they are removed afterwards, so that no test touches the real
// home folder or /opt.
class TemporaryFolders
{
public:
    TemporaryFolders()
    {
        documents.createDirectory();
        commonData.createDirectory();
        MovaraFolders::setBaseFoldersForTesting (documents, commonData);
    }

    ~TemporaryFolders()
    {
        MovaraFolders::setBaseFoldersForTesting (juce::File(), juce::File());
        base.deleteRecursively();
    }

    // A random name: test programs run side by side, and a name merely checked to be free can
    // be taken by another process before this one creates it.
    const juce::File base { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("pondrel-test-" + juce::Uuid().toString()) };
    const juce::File documents { base.getChildFile ("Documents") };
    const juce::File commonData { base.getChildFile ("opt") };

private:
    JUCE_DECLARE_NON_COPYABLE (TemporaryFolders)
};
