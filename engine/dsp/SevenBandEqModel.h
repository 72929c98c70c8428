#pragma once

#include "engine/dsp/BiquadHighShelfEQ.h"
#include "engine/dsp/BiquadPeakEQ.h"
#include "engine/dsp/ModelVoicing.h"
#include "engine/dsp/ModuleModel.h"

#include <cstddef>
#include <cstdint>

// The body shared by the three modelled graphic equalisers: six peaking bands and a high shelf
// in series, a smoothed output level and an on/off switch with a short crossfade of its own.
// Parameters: 0 "OnBypass", 1 to 7 band gains, 8 "Level"; values 0 to 1 mean -15 to +15 dB.
class SevenBandEqModel : public ModuleModel
{
public:
    ~SevenBandEqModel() override;

    void setSampleRate (float newSampleRate) override;
    void clearState() override;
    void initialise() override;
    void update() override;

    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* samples, int numSamples) override;
    void setParameter (int index, float value) override;
    void updateParameter (int index) override;
    float getDefaultParameterValue (int index) override;
    const char* getParameterName (int index) override;
    void setBlockSize (int numSamples, bool reallocate) override;
    void allocateBuffers (int numSamples, bool reallocate) override;
    void updateAll() override;

    void setLevelTarget (float linearGain) { levelTarget = linearGain; }
    void setBandGain1 (float value) { setBandGain (0, value); }
    void setBandGain2 (float value) { setBandGain (1, value); }
    void setBandGain3 (float value) { setBandGain (2, value); }
    void setBandGain4 (float value) { setBandGain (3, value); }
    void setBandGain5 (float value) { setBandGain (4, value); }
    void setBandGain6 (float value) { setBandGain (5, value); }
    void setBandGain7 (float value) { setBandGain (6, value); }
    void setOnRequested (bool shouldBeOn) { onRequested = shouldBeOn; }

    static constexpr int numBands = 7;
    static constexpr int numModelParameters = 9;

    // Bands 0 to 5 are the peaking bands, 6 the shelf.
    const BiquadPeakEQ& getBand (int bandIndex) const;
    float getLevelGain() const { return levelGain; }
    float getLevelTarget() const { return levelTarget; }
    int getLevelRampLength() const { return levelRampLength; }
    int getBypassState() const { return bypassState; }
    int getBypassFadeLength() const { return bypassFadeLength; }
    int getAllocatedDryCopyLength() const { return allocatedDryCopyLength; }

protected:
    explicit SevenBandEqModel (const ModelVoicing& voicing);

private:
    void setBandGain (int bandIndex, float value);
    BiquadPeakEQ& bandAt (int bandIndex) { return bandIndex < 6 ? peakBands[bandIndex] : shelfBand; }
    void restartLevelRamp();
    void updateBypassTransition();
    // The block around the band loops, for one channel or a stereo pair: the on/off crossfade
    // mixes the dry copy back in sample by sample.
    template <std::size_t numChannels>
    void processChannels (float* const (&channels)[numChannels], int numSamples);
    // One sample's step of the on/off crossfade; it ends the fade once a weight reaches 1.
    void stepBypassFade();
    // The band loops (SevenBandEqModelBands.cpp). A block runs in two stretches: first the
    // samples during which a band's coefficients still move, each band stepping its ramp per
    // sample; then the rest with the coefficients held in registers. The level ramp runs
    // through both.
    void processBandsStereo (float* left, float* right, int numSamples);
    void processBandsMono (float* samples, int numSamples);
    int countMovingRampSamples (int numSamples) const;
    // Takes the chain by value: a local whose address does not escape stays in registers.
    template <typename Chain>
    void runChain (Chain chain, int numSamples);
    // A non-finite input sample would otherwise poison the filter memory for good.
    void clearStateIfNotFinite();
    // No infinity or NaN leaves a model, whether it came in with the input (passed on by the
    // filters or by a bypassed model) or a loud input overflowed the float output: such samples
    // become silence. Checked once per block, outside the band loops.
    template <std::size_t numChannels>
    void silenceNonFiniteOutput (float* const (&channels)[numChannels], int numSamples);
    void freeDryCopies();

    const ModelVoicing& voicing;

    BiquadPeakEQ peakBands[6];
    BiquadHighShelfEQ shelfBand;
    bool onRequested = false;
    bool onApplied = false;
    float bandGains[numBands] {};
    int32_t levelRampLength = 2048;
    float levelTarget = 0.0f;
    float levelGain = 0.0f;
    float levelStep = 0.0f;
    int32_t levelCounter = 0;
    float* dryCopyLeft = nullptr;
    float* dryCopyRight = nullptr;
    // Length the dry copies were allocated with; blockSize may differ from it.
    int32_t allocatedDryCopyLength = 0;
    int32_t bypassState = 2;
    int32_t bypassFadeLength = 198;
    float bypassFadeStep = 1.0f / 198.0f;
    float bypassWetGain = 1.0f;
    float bypassDryGain = 0.0f;
};
