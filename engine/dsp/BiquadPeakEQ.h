#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/ModuleBase.h"

#include <cstdint>

// Peaking band (cookbook peaking EQ). The coefficients are designed in single precision and
// filtered in double, Direct Form I; a new design is reached by a linear per-sample ramp of all
// five coefficients.
class BiquadPeakEQ : public ModuleBase
{
public:
    BiquadPeakEQ();

    void setSampleRate (float newSampleRate) override;
    void clearState() override;
    void initialise() override;
    void update() override;

    // Final: every band filters the same way, and the models call these per sample without
    // a virtual dispatch.
    void process (double& left, double& right) final;
    void process (double& sample) final;

    void setFrequency (float newFrequency) { frequency = newFrequency; }
    void setQ (float newQ) { q = newQ; }
    void setGain (float newGain) { gain = newGain; }

    // False once a non-finite sample has reached the filter memory.
    bool isStateFinite() const;

    const BiquadCoefficients& getTargetCoefficients() const { return targetCoefficients; }
    const BiquadCoefficients& getCurrentCoefficients() const { return currentCoefficients; }
    int getCoefficientRampLength() const { return coefficientRampLength; }

protected:
    // Stores a single-precision design as the new target and starts a ramp towards it.
    void setTarget (float b0, float b1, float b2, float a1, float a2);

    float gain = 0.5f;
    float q = 1.414f;
    float frequency = 1000.0f;
    BiquadCoefficients targetCoefficients;
    BiquadCoefficients currentCoefficients;
    BiquadCoefficients coefficientSteps;
    // [channel][delay]: channel 0 left or mono, 1 right; delay 0 is one sample back.
    double inputHistory[2][2] {};
    double outputHistory[2][2] {};
    int16_t coefficientRampCounter = 0;
    bool firstUpdate = true;
    int16_t coefficientRampLength = 2048;
    double coefficientRampLengthAsDouble = 2048.0;

private:
    // One step of the coefficient ramp; the ramp ends where the summed steps leave it.
    void advanceCoefficientRamp();
    double filterSample (double x, int channel);
};
