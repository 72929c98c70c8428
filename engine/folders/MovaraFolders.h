#pragma once

#include <juce_core/juce_core.h>

// Every folder the plug-in reads or writes is found here, so that tests can point the two
// base folders at temporary ones and never touch the real home folder or /opt.
namespace MovaraFolders
{
// The user's documents folder (XDG documents, ~/Documents by default).
juce::File userDocuments();
// The machine-wide application data folder (/opt on Linux).
juce::File commonApplicationData();

// <documents>/Movara/Presets/PondrelTX5148
juce::File userPresetRoot();
// <documents>/Movara/Settings/PondrelTX5148.setting
juce::File settingsFile();
// <common data>/Movara/Default Presets/PondrelTX5148
juce::File factoryPresetRoot();
// <common data>/Movara/User Manuals/PondrelTX5148 Manual.pdf
juce::File userManualFile();

// Replaces the two base folders (an empty File restores the system's own). For tests.
void setBaseFoldersForTesting (const juce::File& documents, const juce::File& commonData);
}
