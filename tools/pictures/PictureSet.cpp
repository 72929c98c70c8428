/*
 * Holds the finished pictures in the order they were added, finds them by name, cuts single frames
 * from their vertically stacked strips, and writes each one out as a PNG file.
 */
#include "PictureSet.h"
#include "DrawingKit.h"

void PictureSet::add (const juce::String& name, juce::Image image, int frames, bool storedWithoutAlpha)
{
    jassert (image.getHeight() % frames == 0);
    pictures.push_back ({ name, std::move (image), frames, storedWithoutAlpha });
}

const Picture& PictureSet::get (const juce::String& name) const
{
    for (auto& p : pictures)
        if (p.name == name)
            return p;

    jassertfalse;
    // An unknown name asserts in debug builds and otherwise returns the first picture added.
    return pictures.front();
}

juce::Image PictureSet::frame (const juce::String& name, int index) const
{
    const auto& p = get (name);
    // For example, a 240-pixel strip of 8 frames gives 30-pixel frames, so index 2 starts at y 60.
    const auto height = p.image.getHeight() / p.frames;
    return kit::crop (p.image, { 0, index * height, p.image.getWidth(), height });
}

bool PictureSet::writeAll (const juce::File& folder) const
{
    if (! folder.createDirectory())
        return false;

    bool ok = true;
    for (auto& p : pictures)
    {
        // Panel pieces cover their control completely, so they are stored as plain RGB.
        const auto image = p.storedWithoutAlpha ? p.image.convertedToFormat (juce::Image::RGB) : p.image;

        juce::MemoryOutputStream png;
        juce::PNGImageFormat format;
        // Putting ok last keeps every remaining picture being written after one fails.
        ok = format.writeImageToStream (image, png) && ok;
        ok = folder.getChildFile (p.name + ".png").replaceWithData (png.getData(), png.getDataSize()) && ok;
    }
    return ok;
}
