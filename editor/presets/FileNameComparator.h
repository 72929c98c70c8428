#pragma once

#include <juce_core/juce_core.h>

// Orders files the way people number them: "Preset 2" before "Preset 10", "alpha" before
// "Beta". Used as the sorter of juce::Array<juce::File>::sort.
class FileNameComparator
{
public:
    int compareElements (const juce::File& first, const juce::File& second) const;
};
