/*
 * Holds a scalar peaking biquad band and a high-shelf band that derives from it, which the tests
 * use as the reference the engine's bands must match bit for bit. A caller sets the rate,
 * frequency, Q and gain, then calls update(), which designs float coefficients and hands them to
 * setTarget(). setTarget() stores them as doubles and works out per-sample steps. Each process()
 * call first moves the current coefficients one step towards the target, then runs the direct-form
 * filter on the channel history. The step is taken once per call, so the left and right channels
 * share it.
 */
#pragma once

// The plain one-band-at-a-time biquad that the engine's bands started from, kept as the
// golden reference: scalar, per-sample calls, the ramp tested on every sample. The engine's
// bands must produce the same bits. Header-only so that it is compiled into the tests alone.
// Its coefficient design is the engine's own, so matching it shows only that the fast path
// runs the plain one's arithmetic: whether the design itself is right is checked apart, against
// the cookbook formulas in double precision (DspBandTests.cpp).

#include <cmath>
#include <cstdint>

namespace reference
{
// Maps the rate to a ramp length in samples: 44100 gives 1024 and 48000 gives 2048. Rates of
// 136000 and above get 8192, which still fits the int16_t counter.
inline int32_t rampLengthForSampleRate (float sampleRate)
{
    if (sampleRate < 34050.0f)
        return 1024;
    if (sampleRate < 68000.0f)
        return 2048;
    if (sampleRate < 136000.0f)
        return 4096;
    return 8192;
}

struct BiquadCoefficients
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

class BiquadPeakEQ
{
public:
    // Design fields keep their defaults until the setters are called, so a band must be updated
    // before it first processes, or every coefficient stays zero and the output is silence.
    BiquadPeakEQ()
    {
        clearState();
        initialise();
    }
    virtual ~BiquadPeakEQ() = default;

    void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        // Sets only the length; a ramp already running keeps the step worked out for the old
        // length.
        coefficientRampLength = static_cast<int16_t> (rampLengthForSampleRate (newSampleRate));
        coefficientRampLengthAsDouble = static_cast<double> (coefficientRampLength);
    }

    void clearState()
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int delay = 0; delay < 2; ++delay)
            {
                inputHistory[channel][delay] = 0.0;
                outputHistory[channel][delay] = 0.0;
            }
    }

    // Resets firstUpdate, so the next setTarget() jumps straight to its design instead of ramping
    // from the zeroed coefficients.
    void initialise()
    {
        firstUpdate = true;
        coefficientRampCounter = 0;
        targetCoefficients = {};
        currentCoefficients = {};
        coefficientSteps = {};
    }

    virtual void update()
    {
        if (passesSignalUnchanged())
            return setTarget (1.0f, 0.0f, 0.0f, 0.0f, 0.0f);

        // Gain 0..1 maps to -15..+15 dB, and A is 10^(dB/40): gain 0.5 gives 0 dB and A = 1, which
        // makes b0 = a0 and b2 = a2, a flat response.
        const float A = std::pow (10.0f, (gain * 30.0f - 15.0f) / 40.0f);
        const float w0 = frequency * 6.2831855f / sampleRate;
        const float sn = std::sin (w0);
        const float cs = std::cos (w0);
        const float alpha = sn / (q + q);

        const float a0 = 1.0f + alpha / A;
        const float b0 = (1.0f + alpha * A) / a0;
        const float b1 = (cs * -2.0f) / a0;
        const float b2 = (1.0f - alpha * A) / a0;
        // With a0 divided out, the feedforward and feedback first-order terms of a peaking design
        // are equal.
        const float a1 = b1;
        const float a2 = (1.0f - alpha / A) / a0;

        setTarget (b0, b1, b2, a1, a2);
    }

    // The ramp steps before the left sample, so both channels of a frame see the same
    // coefficients.
    void process (double& left, double& right)
    {
        advanceCoefficientRamp();
        left = filterSample (left, 0);
        right = filterSample (right, 1);
    }

    // Uses only channel 0's history, so a band that has run mono carries that history into a later
    // stereo call on its left channel.
    void process (double& sample)
    {
        advanceCoefficientRamp();
        sample = filterSample (sample, 0);
    }

    void setFrequency (float newFrequency) { frequency = newFrequency; }
    void setQ (float newQ) { q = newQ; }
    void setGain (float newGain) { gain = newGain; }

    bool isStateFinite() const
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int delay = 0; delay < 2; ++delay)
                if (! std::isfinite (inputHistory[channel][delay]) || ! std::isfinite (outputHistory[channel][delay]))
                    return false;
        return true;
    }

protected:
    // No stable design exists with the centre at or above half the rate: the band passes.
    bool passesSignalUnchanged() const { return ! (frequency < 0.5f * sampleRate); }

    // Every design, the passing one included, goes through here, so a design can only ever reach
    // the filter through the ramp.
    void setTarget (float b0, float b1, float b2, float a1, float a2)
    {
        // A design with a pole on or outside the unit circle passes the signal unchanged too.
        const bool stable = std::abs ((double) a2) < 1.0 && std::abs ((double) a1) < 1.0 + (double) a2;
        if (! stable)
        {
            b0 = 1.0f;
            b1 = b2 = a1 = a2 = 0.0f;
        }

        targetCoefficients.b0 = static_cast<double> (b0);
        targetCoefficients.b1 = static_cast<double> (b1);
        targetCoefficients.b2 = static_cast<double> (b2);
        targetCoefficients.a1 = static_cast<double> (a1);
        targetCoefficients.a2 = static_cast<double> (a2);

        // The first design after initialise() is applied at once; each later design starts from
        // the current coefficients, even when a ramp is still running.
        if (firstUpdate)
        {
            currentCoefficients = targetCoefficients;
            firstUpdate = false;
        }

        coefficientRampCounter = 0;

        // The steps split the remaining distance into equal parts, for example 2048 parts at 48000
        // Hz.
        const double stepScale = 1.0 / coefficientRampLengthAsDouble;
        coefficientSteps.b0 = (targetCoefficients.b0 - currentCoefficients.b0) * stepScale;
        coefficientSteps.b1 = (targetCoefficients.b1 - currentCoefficients.b1) * stepScale;
        coefficientSteps.b2 = (targetCoefficients.b2 - currentCoefficients.b2) * stepScale;
        coefficientSteps.a1 = (targetCoefficients.a1 - currentCoefficients.a1) * stepScale;
        coefficientSteps.a2 = (targetCoefficients.a2 - currentCoefficients.a2) * stepScale;
    }

    float sampleRate = 44100.0f;
    float gain = 0.5f;
    float q = 1.414f;
    float frequency = 1000.0f;
    BiquadCoefficients targetCoefficients;
    BiquadCoefficients currentCoefficients;
    BiquadCoefficients coefficientSteps;
    double inputHistory[2][2] {};
    double outputHistory[2][2] {};
    int16_t coefficientRampCounter = 0;
    bool firstUpdate = true;
    int16_t coefficientRampLength = 2048;
    double coefficientRampLengthAsDouble = 2048.0;

private:
    // The current coefficients are never snapped to the target at the end. They are a running sum
    // of steps, so the engine must add them in this same order to give the same bits.
    void advanceCoefficientRamp()
    {
        if (coefficientRampCounter < coefficientRampLength)
        {
            ++coefficientRampCounter;
            currentCoefficients.b0 += coefficientSteps.b0;
            currentCoefficients.b1 += coefficientSteps.b1;
            currentCoefficients.b2 += coefficientSteps.b2;
            currentCoefficients.a1 += coefficientSteps.a1;
            currentCoefficients.a2 += coefficientSteps.a2;
        }
    }

    double filterSample (double x, int channel)
    {
        double* xh = inputHistory[channel];
        double* yh = outputHistory[channel];
        const BiquadCoefficients& c = currentCoefficients;

        // Direct form I: past inputs and past outputs are kept separately for each channel, newest
        // first.
        const double y = c.b0 * x + c.b1 * xh[0] + c.b2 * xh[1] - c.a1 * yh[0] - c.a2 * yh[1];

        xh[1] = xh[0];
        xh[0] = x;
        yh[1] = yh[0];
        yh[0] = y;
        return y;
    }
};

class BiquadHighShelfEQ : public BiquadPeakEQ
{
public:
    // Runs in place of the peak design even when called through a BiquadPeakEQ reference, as
    // bandAt() does for the seventh band.
    void update() override
    {
        if (passesSignalUnchanged())
            return setTarget (1.0f, 0.0f, 0.0f, 0.0f, 0.0f);

        const float A = std::pow (10.0f, (gain * 30.0f - 15.0f) / 40.0f);
        const float w0 = frequency * 6.2831855f / sampleRate;
        const float sn = std::sin (w0);
        const float cs = std::cos (w0);
        // beta stands in for the peak's alpha and uses the square root of A, so Q shapes the slope
        // of the shelf rather than the width of a peak.
        const float beta = (std::sqrt (A) / q) * sn;

        const float a0 = (A + 1.0f) - (A - 1.0f) * cs + beta;
        const float b0 = ((A - 1.0f) * cs + (A + 1.0f) + beta) * A / a0;
        const float b1 = ((A + 1.0f) * cs + (A - 1.0f)) * (A * -2.0f) / a0;
        const float b2 = ((A - 1.0f) * cs + (A + 1.0f) - beta) * A / a0;
        const float a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * cs) / a0;
        const float a2 = ((A + 1.0f) - (A - 1.0f) * cs - beta) / a0;

        setTarget (b0, b1, b2, a1, a2);
    }
};
} // namespace reference
