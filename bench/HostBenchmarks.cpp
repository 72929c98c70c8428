// Our built VST3 bundle and peer equalisers, each hosted the way a DAW hosts it, processing
// the same stereo noise. Also prints the resident memory that 100 of our instances add.
// --list-parameters prints every plug-in's parameters as set for the run, and exits.
#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bench/BenchAudio.h"
#include "bench/FloorBenchmark.h"

namespace
{
struct HostedPlugin
{
    juce::String row; // row name in the table
    juce::String formatName, identifier;
    // Parameter ID or name -> value. Our plug-in's values are normalised; LV2 ports take their
    // own units (a number, or an enumeration's label), which JUCE's LV2 host converts.
    std::vector<std::pair<juce::String, juce::String>> settings;
};

// The same boosts and cuts everywhere: +6 dB and -4.5 dB in turn, the floor kernel's gains.
const char* boostDb (int band) { return band % 2 == 0 ? "6" : "-4.5"; }
const char* boostLinear (int band) { return band % 2 == 0 ? "1.9953" : "0.59566"; }

// Every bell and shelf of every peer switched on and away from 0 dB, so that each does the
// work of a fully engaged equaliser; high- and low-pass stages stay off, as ours has none.
std::vector<HostedPlugin> pluginsToHost()
{
    std::vector<HostedPlugin> result;

    HostedPlugin ours { "vst3/PondrelTX5148", "VST3", PONDREL_VST3_BUNDLE, {} };
    ours.settings.emplace_back ("onBypass", "1");
    ours.settings.emplace_back ("equalizerType", "0");
    for (int i = 0; i < 7; ++i)
        ours.settings.emplace_back ("freqLevel" + juce::String (i + 1), i % 2 == 0 ? "0.7" : "0.35");
    ours.settings.emplace_back ("level", "0.55");
    result.push_back (ours);

    HostedPlugin x42 { "lv2/x42-fil4", "LV2", "http://gareus.org/oss/lv2/fil4#stereo", {} };
    for (auto s : { "sec1", "sec2", "sec3", "sec4", "LSsec", "HSsec" })
        x42.settings.emplace_back ("sym:" + juce::String (s), "1");
    for (auto s : { "HighPass", "LowPass" })
        x42.settings.emplace_back ("sym:" + juce::String (s), "0");
    int band = 0;
    for (auto s : { "LSgain", "gain1", "gain2", "gain3", "gain4", "HSgain" })
        x42.settings.emplace_back ("sym:" + juce::String (s), boostDb (band++));
    result.push_back (x42);

    HostedPlugin lsp { "lv2/lsp-graph-eq-x16", "LV2", "http://lsp-plug.in/plugins/lv2/graph_equalizer_x16_stereo", {} };
    for (int i = 0; i < 16; ++i)
    {
        lsp.settings.emplace_back ("sym:xe_" + juce::String (i), "1");
        lsp.settings.emplace_back ("sym:g_" + juce::String (i), boostLinear (i));
    }
    result.push_back (lsp);

    HostedPlugin calf { "lv2/calf-eq8", "LV2", "http://calf.sourceforge.net/plugins/Equalizer8Band", {} };
    for (auto s : { "hp_active", "lp_active" })
        calf.settings.emplace_back ("sym:" + juce::String (s), " ");
    band = 0;
    for (auto s : { "ls", "p1", "p2", "p3", "p4", "hs" })
    {
        calf.settings.emplace_back ("sym:" + juce::String (s) + "_active", "ON");
        calf.settings.emplace_back ("sym:" + juce::String (s) + "_level", boostLinear (band++));
    }
    result.push_back (calf);

    return result;
}

juce::AudioPluginFormatManager& formats()
{
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
    {
        manager.addFormat (new juce::VST3PluginFormat());
        manager.addFormat (new juce::LV2PluginFormat());
    }
    return manager;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& key)
{
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == key || hosted->getName (1024) == key)
                return p;
    return nullptr;
}

struct Instance
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::String error; // empty when loaded and set up as asked
};

Instance instantiate (const HostedPlugin& plugin, double sampleRate, int blockSize)
{
    auto* format = [&]() -> juce::AudioPluginFormat* {
        for (auto* f : formats().getFormats())
            if (f->getName() == plugin.formatName)
                return f;
        return nullptr;
    }();
    if (format == nullptr)
        return { nullptr, plugin.formatName + " hosting missing" };

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, plugin.identifier);
    if (found.isEmpty())
        return { nullptr, "not installed: " + plugin.identifier };

    juce::String error;
    Instance result { formats().createPluginInstance (*found[0], sampleRate, blockSize, error), {} };
    if (result.plugin == nullptr)
        return { nullptr, "failed to load: " + error };

    result.plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    result.plugin->prepareToPlay (sampleRate, blockSize);

    // The host's bypass off. JUCE shows a plug-in's own LV2 "enabled" port as this parameter,
    // inverted, so it is not set through the settings below.
    if (auto* bypass = result.plugin->getBypassParameter())
        bypass->setValueNotifyingHost (0.0f);

    for (const auto& [key, text] : plugin.settings)
    {
        auto* p = findParameter (*result.plugin, key);
        if (p == nullptr)
            return { nullptr, "no parameter " + key };
        p->setValueNotifyingHost (plugin.formatName == "VST3" ? text.getFloatValue() : p->getValueForText (text));
    }
    return result;
}

void processFresh (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer, const BenchAudio& audio)
{
    juce::MidiBuffer midi;
    buffer.copyFrom (0, 0, audio.left.data(), buffer.getNumSamples());
    buffer.copyFrom (1, 0, audio.right.data(), buffer.getNumSamples());
    instance.processBlock (buffer, midi);
}

// Lets parameter smoothing settle, then checks that the plug-in really changes the signal.
bool settleAndCheckEngaged (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer, const BenchAudio& audio)
{
    for (int i = 0, blocks = 16384 / buffer.getNumSamples() + 8; i < blocks; ++i)
        processFresh (instance, buffer, audio);
    return std::memcmp (buffer.getReadPointer (0), audio.left.data(), (size_t) buffer.getNumSamples() * sizeof (float)) != 0;
}

void runHosted (benchmark::State& state, const HostedPlugin& plugin, BenchCase c)
{
    auto instance = instantiate (plugin, c.sampleRate, c.blockSize);
    if (instance.plugin == nullptr)
    {
        state.SkipWithError (instance.error.toRawUTF8());
        return;
    }
    BenchAudio audio (c.blockSize);
    juce::AudioBuffer<float> buffer (2, c.blockSize);
    if (! settleAndCheckEngaged (*instance.plugin, buffer, audio))
    {
        state.SkipWithError ("output equals input: the bands are not engaged");
        return;
    }
    for (auto _ : state)
    {
        processFresh (*instance.plugin, buffer, audio);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);
    instance.plugin->releaseResources();
}

void listParameters()
{
    for (const auto& plugin : pluginsToHost())
    {
        auto instance = instantiate (plugin, 48000.0, 512);
        std::printf ("%s: %s\n", plugin.row.toRawUTF8(), instance.plugin != nullptr ? "loaded" : instance.error.toRawUTF8());
        if (instance.plugin == nullptr)
            continue;
        for (auto* p : instance.plugin->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                std::printf ("  %-16s %-28s %s\n", hosted->getParameterID().toRawUTF8(),
                             hosted->getName (28).toRawUTF8(), hosted->getCurrentValueAsText().toRawUTF8());
    }
}

long residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (long) sysconf (_SC_PAGESIZE);
}

void reportInstanceMemory()
{
    const auto ours = pluginsToHost().front();
    auto first = instantiate (ours, 48000.0, 512); // loads the bundle once, outside the count
    if (first.plugin == nullptr)
        return;
    const auto before = residentBytes();
    std::vector<Instance> many;
    for (int i = 0; i < 100; ++i)
        many.push_back (instantiate (ours, 48000.0, 512));
    const auto after = residentBytes();
    std::printf ("memory: resident growth per 100 instances of %s: %.1f KiB (%.1f KiB each)\n",
                 ours.row.toRawUTF8(), (double) (after - before) / 1024.0, (double) (after - before) / 102400.0);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc > 1 && std::strcmp (argv[1], "--list-parameters") == 0)
    {
        listParameters();
        return 0;
    }
    for (const auto& c : benchCases)
    {
        const auto suffix = "/" + std::to_string ((int) c.sampleRate) + "/" + std::to_string (c.blockSize);
        benchmark::RegisterBenchmark (("floor" + suffix).c_str(), runFloor, c);
        for (const auto& plugin : pluginsToHost())
            benchmark::RegisterBenchmark ((plugin.row.toStdString() + suffix).c_str(), runHosted, plugin, c);
    }
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportInstanceMemory();
    benchmark::Shutdown();
    return 0;
}
