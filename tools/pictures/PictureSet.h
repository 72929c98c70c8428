#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

// The finished pictures, by the names the plug-in knows them by, and how each is stored.
struct Picture
{
    juce::String name;
    juce::Image image; // drawn as ARGB; frames stacked from the top
    int frames;
    bool storedWithoutAlpha;
};

class PictureSet
{
public:
    void add (const juce::String& name, juce::Image image, int frames, bool storedWithoutAlpha);
    const Picture& get (const juce::String& name) const;
    const std::vector<Picture>& all() const { return pictures; }

    // Frame `index` of a picture, as its own image.
    juce::Image frame (const juce::String& name, int index) const;

    // Writes every picture as <name>.png into the folder; false if any file could not be written.
    bool writeAll (const juce::File& folder) const;

private:
    std::vector<Picture> pictures;
};
