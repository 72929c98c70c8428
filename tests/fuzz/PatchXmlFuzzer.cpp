// Feeds arbitrary bytes to every reader of patch XML that takes input from outside the plug-in:
// the two state blocks a host hands over and the text of a preset file. Whatever the bytes, the
// processor must stay inside its twelve programs of two settings with finite values in 0..1.

#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/patch/PatchXmlDocument.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
struct Harness
{
    juce::ScopedJuceInitialiser_GUI juce;
    PondrelTX5148AudioProcessor processor;
};

Harness* harness = nullptr;

void checkInvariants (PondrelTX5148AudioProcessor& p)
{
    const auto program = p.getCurrentProgram();
    if (program < 0 || program >= PondrelTX5148AudioProcessor::numPrograms || p.isSuspended())
        std::abort();

    for (auto& slot : p.programs)
    {
        if (slot.activeChannel != 0 && slot.activeChannel != 1)
            std::abort();

        for (auto& setting : slot.values)
            for (auto& value : setting)
                if (! (value.load() >= 0.0f && value.load() <= 1.0f))
                    std::abort();
    }

    for (auto* parameter : p.getParameters())
        if (! (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f))
            std::abort();
}

juce::MemoryBlock asStateBlock (const uint8_t* data, size_t size)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) size);
    out.write (data, size);
    out.writeByte (0);
    return block;
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    harness = new Harness();
    harness->processor.prepareToPlay (48000.0, 64);
    std::atexit ([] { delete harness; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) 1 << 20)
        return -1;

    auto& p = harness->processor;

    // The bytes as a whole state block, then as the XML inside one.
    p.setStateInformation (data, (int) size);
    p.setCurrentProgramStateInformation (data, (int) size);

    const auto block = asStateBlock (data, size);
    p.setStateInformation (block.getData(), (int) block.getSize());
    checkInvariants (p);
    p.setCurrentProgramStateInformation (block.getData(), (int) block.getSize());
    checkInvariants (p);

    // The bytes as a preset file.
    const auto xml = PatchXmlDocument::parseFileData (data, size);
    p.isPresetDifferent (xml.get());
    p.loadStateFromXml (xml.get(), true);
    checkInvariants (p);

    return 0;
}
