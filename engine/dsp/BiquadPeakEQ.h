#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/BiquadRunState.h"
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

    // Final: every band filters the same way (the models run the same arithmetic inline).
    void process (double& left, double& right) final;
    void process (double& sample) final;

    void setFrequency (float newFrequency) { frequency = newFrequency; }
    void setQ (float newQ) { q = newQ; }
    void setGain (float newGain) { gain = newGain; }

    // False once a non-finite sample has reached the filter memory.
    bool isStateFinite() const;

    const BiquadCoefficients& getTargetCoefficients() const { return targetCoefficients; }
    const BiquadCoefficients& getCurrentCoefficients() const { return run.current; }
    int getCoefficientRampLength() const { return run.length; }

    // The ramp and the filter memory, for an owner that runs several bands in series inside one
    // loop (the models): it takes this out before a stretch of samples and puts it back after,
    // run exactly as process() would have run it.
    BiquadRunState& getRunState() { return run; }
    const BiquadRunState& getRunState() const { return run; }

protected:
    // A band has no stable design with its centre at or above half the sample rate (its poles
    // fall on or outside the unit circle, or the centre aliases): it then passes the signal
    // unchanged, whatever its gain, and a gain change ramps from pass-through to pass-through.
    bool isCentreAtOrAboveHalfTheRate() const;
    void setPassThroughTarget();
    // Stores a single-precision design as the new target and starts a ramp towards it; a design
    // with a pole on or outside the unit circle is replaced by pass-through.
    void setTarget (float b0, float b1, float b2, float a1, float a2);

    float gain = 0.5f;
    float q = 1.414f;
    float frequency = 1000.0f;
    BiquadCoefficients targetCoefficients;
    // The current coefficients, their steps, the ramp counter and length, and the histories.
    BiquadRunState run;
    bool firstUpdate = true;
    double coefficientRampLengthAsDouble = 2048.0;

private:
    // One step of the coefficient ramp; the ramp ends where the summed steps leave it.
    void advanceCoefficientRamp();
};
