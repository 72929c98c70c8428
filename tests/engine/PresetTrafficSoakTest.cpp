// Presets saved and loaded over and over while the audio thread plays and automates, and a
// third thread keeps reading the preset files: every read finds a whole preset, every load
// succeeds, and the audio stays finite.
#include <gtest/gtest.h>

#include "editor/TemporaryFolders.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/folders/MovaraFolders.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Soak length from an environment variable, 8 seconds by default and limited to between 1 second
// and a day; text that reads as no number gives 0 and so 1 second.
double soakSeconds()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("PONDREL_PRESET_SOAK_SECONDS", "8");
    return juce::jlimit (1.0, 86400.0, text.getDoubleValue());
}

bool isWholePreset (const juce::File& file)
{
    // A file counts as whole only if it parses, has the root movaraPatch and holds a Properties
    // child; a truncated file fails one of these.
    const auto xml = juce::XmlDocument::parse (file.loadFileAsString());
    return xml != nullptr && xml->getTagName() == "movaraPatch" && xml->getChildByName ("Properties") != nullptr;
}
} // namespace

TEST (PresetTrafficSoak, SavesAndLoadsWhileAudioRunsNeverLeaveAHalfWrittenPreset)
{
    TemporaryFolders folders;
    const auto root = MovaraFolders::userPresetRoot();
    root.createDirectory();

    PondrelTX5148AudioProcessor processor;
    // Two inputs and two outputs, matching the 2-channel buffer the audio thread fills.
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    MovaraPresetMenu menu ("presetMenu_");
    menu.setRootFolder (root.getFullPathName());

    std::atomic<bool> running { true };
    std::atomic<int> nonFiniteBlocks { 0 }, halfWrittenReads { 0 }, reads { 0 };

    // The host's audio thread: blocks under the callback lock, as the format layer calls
    // them, with automation of the bands and the switch in between.
    std::thread audio ([&] {
        juce::Random random (1);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto& parameters = processor.getParameters();
        while (running)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);

            // About one block in four sets one of parameters 2 to 9, since nextInt (8) gives 0 to
            // 7.
            if (random.nextInt (4) == 0)
                parameters[2 + random.nextInt (8)]->setValueNotifyingHost (random.nextFloat());

            {
                const juce::ScopedLock sl (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                    {
                        ++nonFiniteBlocks;
                        // Setting channel to 2 ends the outer loop after the break, so a bad block
                        // is counted once.
                        channel = 2;
                        break;
                    }
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    // Somebody else looking at the folder: a half-written preset would show up here.
    std::thread reader ([&] {
        while (running)
        {
            // The recursive search also finds files in the Soak subfolder the saves write to.
            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.mtxp"))
            {
                ++reads;
                if (! isWholePreset (entry.getFile()))
                    ++halfWrittenReads;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    juce::Random random (2);
    int saves = 0, failedLoads = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (soakSeconds());
    while (std::chrono::steady_clock::now() < end)
    {
        // Only six names in one subfolder, so saves keep overwriting files the reader may be
        // reading at that moment.
        const auto name = "Soak" + juce::String (juce::File::getSeparatorChar()) + "P" + juce::String (random.nextInt (6)) + ".mtxp";
        // Picks any parameter from equalizerType up to the last index, so each save holds
        // different values.
        processor.getParameters()[ParameterIndex::equalizerType + random.nextInt (ParameterIndex::count - ParameterIndex::equalizerType)]->setValueNotifyingHost (random.nextFloat());
        menu.savePreset (&processor, name);
        ++saves;

        // The test counts any result other than 1 as a failed load.
        if (menu.loadPreset (&processor, name) != 1)
            ++failedLoads;
        // Lets the message thread handle what the save, load and value change posted, for about 2
        // ms.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    // Both threads test running on each pass, so they stop before the joins return.
    running = false;
    audio.join();
    reader.join();

    std::printf ("[preset soak] %d saves and loads, %d reads by another thread\n", saves, reads.load());
    EXPECT_GT (saves, 10);
    EXPECT_EQ (failedLoads, 0);
    EXPECT_EQ (halfWrittenReads.load(), 0);
    EXPECT_EQ (nonFiniteBlocks.load(), 0);
}
