/*
 * Finds the plug-in's folders from two base folders, documents and machine-wide data, each taken
 * from the test override when one is set and otherwise from the system. The four fixed paths are
 * built on whichever base applies at the moment of the call, so overrides set later change them.
 */
#include "engine/folders/MovaraFolders.h"

namespace MovaraFolders
{
namespace
{
struct Overrides
{
    juce::SpinLock lock;
    juce::File documents, commonData;
};

Overrides& overrides()
{
    // Made on first use; its lock guards both overrides.
    static Overrides o;
    return o;
}
}

juce::File userDocuments()
{
    {
        // The lock is held only while the override is read; the system lookup runs after this
        // scope ends.
        const juce::SpinLock::ScopedLockType sl (overrides().lock);
        if (overrides().documents != juce::File())
            return overrides().documents;
    }
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File commonApplicationData()
{
    {
        const juce::SpinLock::ScopedLockType sl (overrides().lock);
        if (overrides().commonData != juce::File())
            return overrides().commonData;
    }
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::File userPresetRoot() { return userDocuments().getChildFile ("Movara").getChildFile ("Presets").getChildFile ("PondrelTX5148"); }
juce::File settingsFile() { return userDocuments().getChildFile ("Movara").getChildFile ("Settings").getChildFile ("PondrelTX5148.setting"); }
juce::File factoryPresetRoot() { return commonApplicationData().getChildFile ("Movara").getChildFile ("Default Presets").getChildFile ("PondrelTX5148"); }
juce::File userManualFile() { return commonApplicationData().getChildFile ("Movara").getChildFile ("User Manuals").getChildFile ("PondrelTX5148 Manual.pdf"); }

void setBaseFoldersForTesting (const juce::File& documents, const juce::File& commonData)
{
    const juce::SpinLock::ScopedLockType sl (overrides().lock);
    overrides().documents = documents;
    overrides().commonData = commonData;
}
}
