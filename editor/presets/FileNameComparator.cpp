/*
 * Orders two files by file name alone, ignoring case and comparing digit runs as numbers.
 */
#include "editor/presets/FileNameComparator.h"

int FileNameComparator::compareElements (const juce::File& first, const juce::File& second) const
{
    // The folders are not compared, so two files with the same name in different folders compare
    // equal.
    return first.getFileName().compareNatural (second.getFileName(), false);
}
