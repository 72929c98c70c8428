// Draws the editor in-process to pictures, so that two builds (Linux and Windows) can be
// compared, and compares two such pictures:
//   editor_pictures render <folder>            default.png and moved.png
//   editor_pictures compare <a.png> <b.png> <difference.png>
// A comparison passes when the pictures differ only where text is drawn by another
// rasteriser: MinGW's JUCE draws text with GDI, Linux's with FreeType.
#include "editor/PondrelTX5148AudioProcessorEditor.h"
#include "editor/TemporaryFolders.h"
#include "engine/ParameterIndices.h"
#include "engine/PondrelTX5148AudioProcessor.h"
#include "support/ArgumentFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool writePicture (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

juce::Image drawEditor (const std::vector<std::pair<int, float>>& settings)
{
    PondrelTX5148AudioProcessor processor;
    for (const auto& [index, value] : settings)
        processor.getParameters()[index]->setValueNotifyingHost (value);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    // The editor takes parameter changes in on its timer.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    processor.editorBeingDeleted (editor.get());
    return image;
}

int render (const juce::File& folder)
{
    // The plug-in's folders point at temporary ones while it lives.
    const TemporaryFolders folders;
    folder.createDirectory();

    const bool written = writePicture (drawEditor ({}), folder.getChildFile ("default.png"))
                         && writePicture (drawEditor ({ { ParameterIndex::onBypass, 0.0f },
                                                        { ParameterIndex::equalizerType, 1.0f },
                                                        { ParameterIndex::freqLevel1, 1.0f },
                                                        { ParameterIndex::freqLevel3, 0.25f },
                                                        { ParameterIndex::freqLevel5, 0.0f },
                                                        { ParameterIndex::freqLevel7, 0.8f },
                                                        { ParameterIndex::level, 0.65f } }),
                                          folder.getChildFile ("moved.png"));
    if (! written)
        std::cerr << "editor_pictures: could not write the pictures into " << folder.getFullPathName() << "\n";
    return written ? 0 : 1;
}

int channelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

// Antialiasing moves a glyph's edge pixels a little and may shift a glyph by a pixel, so what is
// allowed is a small share of differing pixels, each close to a pixel of the same colour in
// the other picture within one pixel. A control drawn in another place, size or colour differs
// in many pixels with no match nearby.
int compare (const juce::File& fileA, const juce::File& fileB, const juce::File& differenceFile)
{
    const auto a = juce::ImageFileFormat::loadFrom (fileA);
    const auto b = juce::ImageFileFormat::loadFrom (fileB);
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
    {
        std::cerr << "editor_pictures: the pictures are missing or differ in size\n";
        return 1;
    }

    constexpr int tolerance = 24;
    juce::Image difference (juce::Image::RGB, a.getWidth(), a.getHeight(), true);
    int differing = 0, unmatched = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pixelA = a.getPixelAt (x, y);
            if (channelDifference (pixelA, b.getPixelAt (x, y)) <= tolerance)
                continue;

            ++differing;
            bool matched = false;
            for (int dy = -1; dy <= 1 && ! matched; ++dy)
                for (int dx = -1; dx <= 1 && ! matched; ++dx)
                    matched = b.getBounds().contains (x + dx, y + dy) && channelDifference (pixelA, b.getPixelAt (x + dx, y + dy)) <= tolerance;

            unmatched += matched ? 0 : 1;
            difference.setPixelAt (x, y, matched ? juce::Colours::yellow : juce::Colours::red);
        }
    }

    writePicture (difference, differenceFile);
    const auto total = a.getWidth() * a.getHeight();
    std::cout << fileB.getFileName() << ": " << differing << " of " << total << " pixels differ, "
              << unmatched << " with no match nearby (" << differenceFile.getFullPathName() << ")\n";
    return differing * 100 <= total && unmatched * 1000 <= total ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String command (argc > 1 ? argv[1] : "");

    if (command == "render" && argc == 3)
        return render (argumentFile (argv[2]));
    if (command == "compare" && argc == 5)
        return compare (argumentFile (argv[2]), argumentFile (argv[3]), argumentFile (argv[4]));

    std::cerr << "usage: editor_pictures render <folder>\n"
                 "       editor_pictures compare <a.png> <b.png> <difference.png>\n";
    return 2;
}
