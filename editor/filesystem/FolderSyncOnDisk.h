#pragma once

#include <juce_core/juce_core.h>

// The platform's own folder sync, behind FolderSync (which tests can replace).
namespace FolderSyncOnDisk
{
bool syncFolder (const juce::File& folder);
}
