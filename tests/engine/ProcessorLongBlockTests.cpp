#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace ProcessorTestSupport;

// A block longer than the prepared size is processed in sections of that size, so that nothing
// is allocated on the audio thread. Its output and the state it leaves must be those of one pass
// over the whole block, as a processor prepared for that size makes it.
namespace
{
using Signal = std::vector<float>;

bool sameCoefficients (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

bool sameHistory (const BiquadHistory& a, const BiquadHistory& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (a.x1[ch] != b.x1[ch] || a.x2[ch] != b.x2[ch] || a.y1[ch] != b.y1[ch] || a.y2[ch] != b.y2[ch])
            return false;
    return true;
}

void expectSameState (PondrelTX5148AudioProcessor& a, PondrelTX5148AudioProcessor& b)
{
    EXPECT_EQ (a.wetGain, b.wetGain);
    EXPECT_EQ (a.rampCounter, b.rampCounter);
    EXPECT_EQ (a.crossfade, b.crossfade);
    EXPECT_EQ (a.crossfadeActive.load(), b.crossfadeActive.load());
    EXPECT_EQ (a.currentModel.load(), b.currentModel.load());

    for (int m = 0; m < numModels; ++m)
    {
        SCOPED_TRACE ("model " + juce::String (m));
        auto& x = *dynamic_cast<SevenBandEqModel*> (a.getModel (m));
        auto& y = *dynamic_cast<SevenBandEqModel*> (b.getModel (m));
        for (int band = 0; band < SevenBandEqModel::numBands; ++band)
        {
            const auto& rx = x.getBand (band).getRunState();
            const auto& ry = y.getBand (band).getRunState();
            EXPECT_TRUE (sameCoefficients (rx.current, ry.current)) << band;
            EXPECT_EQ (rx.counter, ry.counter) << band;
            EXPECT_TRUE (sameHistory (rx.history, ry.history)) << band;
        }
        EXPECT_EQ (x.getLevelGain(), y.getLevelGain());
    }
}
} // namespace

TEST (ProcessorLongBlock, SectionsAddUpToOnePassOverTheBlock)
{
    struct Layout
    {
        int ins, outs;
    };
    const Layout layouts[] = { { 2, 2 }, { 1, 2 }, { 1, 3 } };
    const int leadIn = 300;

    for (const int length : { 513, 2048, 5000 })
    {
        for (const auto& layout : layouts)
        {
            SCOPED_TRACE (juce::String (length) + " samples, " + juce::String (layout.ins) + " in, "
                          + juce::String (layout.outs) + " out");

            // Prepared for 512, and a reference prepared for the whole block.
            PondrelTX5148AudioProcessor sectioned, whole;
            for (auto* p : { &sectioned, &whole })
            {
                setAudibleValues (*p);
                p->setPlayConfigDetails (layout.ins, layout.outs, testSampleRate, testBlockSize);
                p->prepareToPlay (testSampleRate, p == &whole ? length : testBlockSize);

                // Band and level ramps and a model crossfade run into the long blocks, and the
                // equaliser is switched off after a short lead-in, so that the 2048-sample ramp
                // to dry ends inside one of them.
                setValue (*p, ParameterIndex::freqLevel3, 0.95f);
                setValue (*p, ParameterIndex::level, 0.2f);
                setValue (*p, ParameterIndex::equalizerType, 0.5f);
                ASSERT_TRUE (waitForSwitchRequest (*p));
                setValue (*p, ParameterIndex::freqLevel6, 0.1f);
                setValue (*p, ParameterIndex::onBypass, 0.0f);
            }

            const int channels = juce::jmax (layout.ins, layout.outs);
            const int numBlocks = 2048 / length + 3;
            int position = 0;
            bool rampEnded = false;

            for (int block = 0; block <= numBlocks; ++block)
            {
                const int n = block == 0 ? leadIn : length;
                std::vector<Signal> input;
                for (int ch = 0; ch < channels; ++ch)
                    input.push_back (ch < layout.ins ? noise (n, 10 * block + ch) : Signal ((size_t) n, 0.25f));

                const bool heardAtStart = ! rampEnded;
                const auto a = runProcessor (sectioned, input, n);
                const auto b = runProcessor (whole, input, n);

                for (int ch = 0; ch < channels; ++ch)
                    EXPECT_EQ (a[(size_t) ch], b[(size_t) ch]) << "block " << block << ", channel " << ch;

                // Outputs beyond the second stay silent in every block that a model processed.
                if (heardAtStart)
                {
                    for (int ch = 2; ch < layout.outs; ++ch)
                        EXPECT_EQ (a[(size_t) ch], Signal ((size_t) n, 0.0f)) << "block " << block;
                }

                position += n;
                rampEnded = sectioned.wetGain == 0.0f;
                if (rampEnded && heardAtStart)
                {
                    EXPECT_GT (position, 2048);
                    EXPECT_LT (position - n, 2048);
                }

                expectSameState (sectioned, whole);
            }

            EXPECT_TRUE (rampEnded);
            EXPECT_EQ (sectioned.allocatedBlockSize, testBlockSize);
        }
    }
}
