// The engine measured directly: the floor kernel, one model's processStereo and the
// processor's processBlock, in steady state and in each kind of transition; and the guard in
// front of the XML parser on a mebibyte of text.
#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/BenchAudio.h"
#include "bench/FloorBenchmark.h"
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/dsp/BossGE7.h"
#include "engine/patch/PatchXmlDocument.h"

namespace
{
// Band and level values away from 0.5, so that every band filters.
float benchValue (int modelParameter) { return modelParameter % 2 == 0 ? 0.7f : 0.35f; }

void prepareModel (BossGE7& model, const BenchCase& c)
{
    model.setSampleRate ((float) c.sampleRate);
    model.setBlockSize (c.blockSize, true);
    model.reset();
    model.setParameter (ModelParameterIndex::onBypass, 1.0f);
    for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::level; ++k)
        model.setParameter (k, benchValue (k));
    model.updateAll();
}

enum class ModelCase
{
    steady,
    coefficientRamp,
    ownFade
};

void runModel (benchmark::State& state, BenchCase c, ModelCase what)
{
    BossGE7 model;
    prepareModel (model, c);
    BenchAudio audio (c.blockSize);
    std::vector<float> left ((size_t) c.blockSize), right ((size_t) c.blockSize);
    bool flip = false;
    for (auto _ : state)
    {
        if (what == ModelCase::coefficientRamp)
        {
            // A new target for every band each block keeps every band ramping.
            flip = ! flip;
            for (int k = ModelParameterIndex::freqLevel1; k <= ModelParameterIndex::freqLevel7; ++k)
            {
                model.setParameter (k, flip ? 0.2f : 0.8f);
                model.updateParameter (k);
            }
        }
        else if (what == ModelCase::ownFade)
        {
            flip = ! flip;
            model.setParameter (ModelParameterIndex::onBypass, flip ? 0.0f : 1.0f);
            model.updateParameter (ModelParameterIndex::onBypass);
        }
        std::copy (audio.left.begin(), audio.left.end(), left.begin());
        std::copy (audio.right.begin(), audio.right.end(), right.begin());
        model.processStereo (left.data(), right.data(), c.blockSize);
        benchmark::DoNotOptimize (left.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);
}

enum class ProcessorCase
{
    steady,
    onOffRamp,
    modelCrossfade
};

void processFresh (PondrelTX5148AudioProcessor& processor, juce::AudioBuffer<float>& buffer, const BenchAudio& audio)
{
    juce::MidiBuffer midi;
    buffer.copyFrom (0, 0, audio.left.data(), buffer.getNumSamples());
    buffer.copyFrom (1, 0, audio.right.data(), buffer.getNumSamples());
    processor.processBlock (buffer, midi);
}

// The type timer acts typeSwitchDelayMs after the last type change. Waiting for it before every
// crossfade would make a run last minutes, so the change is dated back and the timer fired here;
// the audio thread then starts the crossfade at its next block, as it does in a host.
void armModelSwitch (PondrelTX5148AudioProcessor& processor, int type)
{
    processor.getParameters()[ParameterIndex::equalizerType]->setValueNotifyingHost ((float) type / 2.0f);
    processor.lastTypeChangeMs = juce::Time::getMillisecondCounter() - (uint32_t) PondrelTX5148AudioProcessor::typeSwitchDelayMs;
    processor.timerCallback();
}

void runProcessor (benchmark::State& state, BenchCase c, ProcessorCase what)
{
    PondrelTX5148AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, c.sampleRate, c.blockSize);
    processor.prepareToPlay (c.sampleRate, c.blockSize);
    auto& parameters = processor.getParameters();
    for (int i = ParameterIndex::freqLevel1; i <= ParameterIndex::level; ++i)
        parameters[i]->setValueNotifyingHost (benchValue (toModelParameterIndex (i)));

    BenchAudio audio (c.blockSize);
    juce::AudioBuffer<float> buffer (2, c.blockSize);
    // Long enough for every band and level ramp started above to end.
    for (int i = 0, blocks = 2 * 8192 / c.blockSize + 1; i < blocks; ++i)
        processFresh (processor, buffer, audio);

    int type = 0;
    bool on = true;
    for (auto _ : state)
    {
        if (what == ProcessorCase::onOffRamp)
        {
            // Reversing every block keeps the dry/processed ramp running.
            on = ! on;
            parameters[ParameterIndex::onBypass]->setValueNotifyingHost (on ? 1.0f : 0.0f);
        }
        else if (what == ProcessorCase::modelCrossfade && ! processor.crossfadeActive)
        {
            // The next model as soon as a crossfade ends keeps two models running throughout.
            type = (type + 1) % 3;
            armModelSwitch (processor, type);
        }
        processFresh (processor, buffer, audio);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        if (what == ProcessorCase::modelCrossfade && ! processor.crossfadeActive && processor.currentModel != type)
        {
            state.SkipWithError ("the type change started no crossfade");
            break;
        }
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);
}

// A mebibyte of text, made of a head, as many copies of a piece as fit and a tail.
juce::String mebibyteOf (const juce::String& head, const char* piece, const juce::String& tail)
{
    const auto pieceBytes = (int) std::strlen (piece);
    const auto copies = ((1 << 20) - (int) head.getNumBytesAsUTF8() - (int) tail.getNumBytesAsUTF8()) / pieceBytes;
    return head + juce::String::repeatedString (piece, copies) + tail;
}

// The guard's time on one text, as bytes per second and as seconds per mebibyte.
void runXmlGuard (benchmark::State& state, const juce::String& text, PatchXmlDocument::Refusal expected)
{
    if (PatchXmlDocument::check (text) != expected)
    {
        state.SkipWithError ("the guard gave another verdict than expected");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (PatchXmlDocument::check (text));

    const auto bytes = (double) text.getNumBytesAsUTF8();
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
    state.counters["s/MiB"] = benchmark::Counter (bytes / (1 << 20), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (const auto& c : benchCases)
    {
        const auto suffix = "/" + std::to_string ((int) c.sampleRate) + "/" + std::to_string (c.blockSize);
        benchmark::RegisterBenchmark (("floor" + suffix).c_str(), runFloor, c);
        benchmark::RegisterBenchmark (("model/steady" + suffix).c_str(), runModel, c, ModelCase::steady);
        benchmark::RegisterBenchmark (("model/coefficient-ramp" + suffix).c_str(), runModel, c, ModelCase::coefficientRamp);
        benchmark::RegisterBenchmark (("model/own-fade" + suffix).c_str(), runModel, c, ModelCase::ownFade);
        benchmark::RegisterBenchmark (("processor/steady" + suffix).c_str(), runProcessor, c, ProcessorCase::steady);
        benchmark::RegisterBenchmark (("processor/on-off-ramp" + suffix).c_str(), runProcessor, c, ProcessorCase::onOffRamp);
        benchmark::RegisterBenchmark (("processor/model-crossfade" + suffix).c_str(), runProcessor, c, ProcessorCase::modelCrossfade);
    }

    // '&' without ';' in element text, which the guard once searched to the end for every '&'
    // and now refuses after one pass, and a preset of a mebibyte of values, walked to its end.
    using PatchXmlDocument::Refusal;
    const auto hostile = mebibyteOf ("<movaraPatch>", "&a", {});
    const auto large = mebibyteOf ("<movaraPatch version=\"1.0\"><Properties deviceProductID=\"com.movara.PondrelTX5148\" deviceVersion=\"1.1.0\" presetVersion=\"1.0\">",
                                   "<Value property=\"level\" type=\"number\">0.25000</Value>\n", "</Properties></movaraPatch>");
    benchmark::RegisterBenchmark ("xml-guard/hostile-entities", runXmlGuard, hostile, Refusal::entityWithoutEnd);
    benchmark::RegisterBenchmark ("xml-guard/large-preset", runXmlGuard, large, Refusal::none);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
