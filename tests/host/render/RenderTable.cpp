#include "RenderTable.h"

#include <cmath>
#include <vector>

namespace RenderTable
{
namespace
{
struct Setting
{
    const char* parameter;
    float value;
};

// A parameter moved by the host just before the given block, as automation is delivered.
struct Change
{
    int block;
    Setting setting;
};

struct Settings
{
    const char* name;
    std::vector<Setting> before;
    std::vector<Change> during;
};

// All three voicings with bands and level moved, a voicing switch while playing (crossfade), and
// the on/off ramp both ways.
const std::vector<Settings>& settingsTable()
{
    static const std::vector<Settings> table {
        { "guitar",
          { { "equalizerType", 0.0f }, { "freqLevel1", 1.0f }, { "freqLevel4", 0.2f }, { "freqLevel7", 0.85f }, { "level", 0.7f } },
          { { 12, { "freqLevel3", 0.9f } } } },
        { "bass",
          { { "equalizerType", 0.5f }, { "freqLevel2", 0.95f }, { "freqLevel5", 0.1f }, { "level", 0.3f } },
          { { 12, { "freqLevel6", 0.75f } } } },
        { "wide",
          { { "equalizerType", 1.0f }, { "freqLevel1", 0.0f }, { "freqLevel3", 1.0f }, { "freqLevel6", 0.6f }, { "level", 0.9f } },
          { { 12, { "level", 0.4f } } } },
        { "switch",
          { { "equalizerType", 0.0f }, { "freqLevel2", 0.8f }, { "freqLevel6", 0.3f } },
          { { 10, { "equalizerType", 1.0f } }, { 30, { "equalizerType", 0.5f } } } },
        { "onoff",
          { { "freqLevel4", 1.0f }, { "freqLevel5", 0.15f }, { "level", 0.8f } },
          { { 8, { "onBypass", 0.0f } }, { 24, { "onBypass", 1.0f } } } },
    };
    return table;
}

struct Case
{
    const Settings& settings;
    double sampleRate;
    int blockSize;

    juce::String fileName (const char* extension) const
    {
        return juce::String (settings.name) + "-" + juce::String ((int) sampleRate) + "-" + juce::String (blockSize) + extension;
    }
};

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const auto& settings : settingsTable())
        for (const double sampleRate : { 44100.0, 48000.0 })
            for (const int blockSize : { 512, 317 })
                cases.push_back ({ settings, sampleRate, blockSize });
    return cases;
}

constexpr int numChannels = 2;
constexpr int numBlocks = 48;

// Pauses between blocks at fixed points, so that the output is the same on every run and every
// platform. These are pauses, not waits for a condition: what they wait for happens inside the
// plug-in and shows only in the blocks that follow, which must already be the ones compared.
// After a parameter change, JUCE's host passes the value to the plug-in's controller with its
// 60 Hz timer, which runs while this loop does: 500 ms is thirty of its periods.
constexpr int pauseForTheHostsSync = 500;
// A voicing change also waits for the plug-in's 50 ms timer, on the plug-in's own thread (under
// Wine, a slower one), and is made with the first block after it fired: twenty times its delay.
constexpr int pauseForTheVoicingTimer = 1000;

void letTimersFire (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool changesTheVoicing (const Setting& setting)
{
    return juce::String (setting.parameter) == "equalizerType";
}

// The same seeded noise for every build: juce::Random is integer arithmetic.
void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.5f * random.nextFloat() - 0.25f);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const char* name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

class Renderer
{
public:
    Renderer (const juce::File& bundle, const Case& c) : renderCase (c)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle.getFullPathName());
        if (found.size() != 1)
        {
            error = "the bundle " + bundle.getFullPathName() + " was not found as one plug-in";
            return;
        }

        plugin = format.createInstanceFromDescription (*found[0], c.sampleRate, c.blockSize, error);
        if (plugin == nullptr)
            return;

        plugin->enableAllBuses();
        plugin->prepareToPlay (c.sampleRate, c.blockSize);
    }

    ~Renderer()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool isReady() const { return plugin != nullptr; }

    void set (const Setting& setting)
    {
        if (auto* parameter = findParameter (*plugin, setting.parameter))
            parameter->setValueNotifyingHost (setting.value);
        else
            error = juce::String ("no parameter ") + setting.parameter;
    }

    // Hands what was set to the plug-in (a silent block carries it) and lets its timers run.
    void deliverAndSettle (bool voicingChanged)
    {
        juce::AudioBuffer<float> silence (numChannels, renderCase.blockSize);
        silence.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (silence, midi);
        letTimersFire (voicingChanged ? pauseForTheVoicingTimer : pauseForTheHostsSync);
    }

    void restore (const juce::MemoryBlock& state)
    {
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    // Plays the seeded noise, applying the automation at its blocks. Returns the input and fills
    // `output`.
    juce::AudioBuffer<float> play (const std::vector<Change>& automation, juce::AudioBuffer<float>& output)
    {
        const int length = numBlocks * renderCase.blockSize;
        juce::AudioBuffer<float> input (numChannels, length);
        juce::Random random (5148);
        fillWithNoise (input, random);
        output.makeCopyOf (input);

        juce::MidiBuffer midi;
        for (int block = 0; block < numBlocks; ++block)
        {
            bool changed = false, voicingChanged = false;
            for (const auto& change : automation)
            {
                if (change.block == block)
                {
                    set (change.setting);
                    changed = true;
                    voicingChanged = voicingChanged || changesTheVoicing (change.setting);
                }
            }

            juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), numChannels, block * renderCase.blockSize, renderCase.blockSize);
            plugin->processBlock (view, midi);

            if (changed)
                letTimersFire (voicingChanged ? pauseForTheVoicingTimer : pauseForTheHostsSync);
        }

        return input;
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        return block;
    }

    juce::String error;

private:
    const Case& renderCase;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// One instance alive for the whole table, as in a host's session: the plug-in's module, and the
// timer thread of its copy of JUCE, stay loaded from case to case instead of starting again
// for each one.
struct KeptLoaded
{
    KeptLoaded (const juce::File& bundle, const Case& c) : renderer (bundle, c) {}
    Renderer renderer;
};

juce::String writeSamples (const juce::AudioBuffer<float>& buffer, const juce::File& file)
{
    juce::MemoryBlock bytes;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        bytes.append (buffer.getReadPointer (channel), sizeof (float) * (size_t) buffer.getNumSamples());

    return file.replaceWithData (bytes.getData(), bytes.getSize()) ? juce::String() : "could not write " + file.getFullPathName();
}

// A render that is silent, not finite or equal to its input says the plug-in did not run.
juce::String checkPlausible (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    bool differs = false;
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto sample = output.getSample (channel, i);
            if (! std::isfinite (sample))
                return "a sample is not finite";
            differs = differs || sample != input.getSample (channel, i);
        }
    }

    if (output.getMagnitude (0, output.getNumSamples()) < 0.01f)
        return "the output is silent";
    return differs ? juce::String() : juce::String ("the output equals the input");
}
} // namespace

juce::String renderAll (const juce::File& bundle, const juce::File& folder)
{
    if (! folder.createDirectory())
        return "could not create " + folder.getFullPathName();

    const auto cases = allCases();
    const KeptLoaded keeper (bundle, cases.front());

    for (const auto& c : cases)
    {
        Renderer renderer (bundle, c);
        if (! renderer.isReady())
            return c.fileName ("") + ": " + renderer.error;

        bool voicingChanged = false;
        for (const auto& setting : c.settings.before)
        {
            renderer.set (setting);
            voicingChanged = voicingChanged || changesTheVoicing (setting);
        }
        renderer.deliverAndSettle (voicingChanged);

        juce::AudioBuffer<float> output;
        const auto input = renderer.play (c.settings.during, output);
        auto problem = renderer.error.isNotEmpty() ? renderer.error : checkPlausible (input, output);
        if (problem.isEmpty())
            problem = writeSamples (output, folder.getChildFile (c.fileName (".out")));

        const auto state = renderer.state();
        if (problem.isEmpty() && ! folder.getChildFile (c.fileName (".state")).replaceWithData (state.getData(), state.getSize()))
            problem = "could not write the state";

        if (problem.isNotEmpty())
            return c.fileName ("") + ": " + problem;
    }

    return {};
}

juce::String restoreAll (const juce::File& bundle, const juce::File& stateFolder, const juce::File& outFolder)
{
    if (! outFolder.createDirectory())
        return "could not create " + outFolder.getFullPathName();

    const auto cases = allCases();
    const KeptLoaded keeper (bundle, cases.front());

    for (const auto& c : cases)
    {
        juce::MemoryBlock state;
        if (! stateFolder.getChildFile (c.fileName (".state")).loadFileAsData (state))
            return c.fileName ("") + ": no state in " + stateFolder.getFullPathName();

        Renderer renderer (bundle, c);
        if (! renderer.isReady())
            return c.fileName ("") + ": " + renderer.error;

        // A restored state switches the voicing at once (a bulk change); the host reads the
        // values back with its sync.
        renderer.restore (state);
        renderer.deliverAndSettle (false);

        juce::AudioBuffer<float> output;
        const auto input = renderer.play ({}, output);
        auto problem = checkPlausible (input, output);
        if (problem.isEmpty())
            problem = writeSamples (output, outFolder.getChildFile (c.fileName (".out")));

        if (problem.isNotEmpty())
            return c.fileName ("") + " restored: " + problem;
    }

    return {};
}
} // namespace RenderTable
