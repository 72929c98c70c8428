/*
 * Checks that a processor made for the LV2 wrapper reports every parameter value to its listeners
 * during prepareToPlay, while VST3 and undefined wrappers report nothing. makeProcessorFor sets
 * the wrapper type JUCE gives the next new processor, then puts it back. WrapperSpy stands in for
 * the format client and records what reaches it, and the processor's own valuesChanged and
 * presetChanged flags show whether its internal listener also heard the report.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace ProcessorTestSupport;

namespace
{
// What a format wrapper hears: JUCE's LV2 client learns of values through this interface only.
struct WrapperSpy : juce::AudioProcessorListener
{
    // The map keeps only the latest value per index, so a parameter reported twice still counts
    // once in the size check below.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { reported[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> reported;
};

std::unique_ptr<PondrelTX5148AudioProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<PondrelTX5148AudioProcessor>();
    // Without this reset, every processor built later in the same test binary would take on the
    // wrapper type set here.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

TEST (Lv2StartingValues, AnLv2InstanceReportsEveryValueWhenPreparedAndNothingElseChanges)
{
    auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_LV2);
    setValue (*processor, ParameterIndex::level, 0.75f);
    // Cleared after the set, so the checks below see only what prepareToPlay itself does.
    processor->valuesChanged = false;

    WrapperSpy spy;
    processor->addListener (&spy);
    processor->prepareToPlay (testSampleRate, testBlockSize);

    const auto& parameters = processor->getParameters();
    // Equal sizes with the parameter count mean each index was reported and nothing else was.
    ASSERT_EQ ((int) spy.reported.size(), parameters.size());
    for (auto* parameter : parameters)
        EXPECT_EQ (spy.reported[parameter->getParameterIndex()], parameter->getValue()) << parameter->getName (32);
    EXPECT_EQ (spy.reported[ParameterIndex::level], 0.75f);

    // The report is for the host: the processor's own listener did not hear it.
    EXPECT_FALSE (processor->valuesChanged.load());
    EXPECT_FALSE (processor->presetChanged.load());

    // Its listener is still in place: a later change reaches the program store.
    setValue (*processor, ParameterIndex::freqLevel1, 0.25f);
    EXPECT_TRUE (processor->valuesChanged.load());
    // The spy is destroyed before the processor, so it is removed here rather than left
    // registered.
    processor->removeListener (&spy);
}

TEST (Lv2StartingValues, OtherFormatsReportNothingWhenPrepared)
{
    for (auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Undefined })
    {
        auto processor = makeProcessorFor (wrapper);
        WrapperSpy spy;
        processor->addListener (&spy);
        processor->prepareToPlay (testSampleRate, testBlockSize);
        EXPECT_TRUE (spy.reported.empty()) << "wrapper " << (int) wrapper;
        processor->removeListener (&spy);
    }
}
