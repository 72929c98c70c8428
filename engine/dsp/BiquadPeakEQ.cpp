#include "engine/dsp/BiquadPeakEQ.h"

#include "engine/dsp/BiquadKernels.h"
#include "engine/dsp/RampLength.h"

#include <cmath>
#include <initializer_list>

BiquadPeakEQ::BiquadPeakEQ()
{
    sampleRate = 44100.0f;
    name = "BiquadPeakEQ";
    BiquadPeakEQ::clearState();
    BiquadPeakEQ::initialise();
}

void BiquadPeakEQ::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    run.length = rampLengthForSampleRate (newSampleRate);
    coefficientRampLengthAsDouble = static_cast<double> (run.length);
}

void BiquadPeakEQ::clearState()
{
    run.history = {};
}

void BiquadPeakEQ::initialise()
{
    firstUpdate = true;
    run.counter = 0;
    targetCoefficients = {};
    run.current = {};
    run.steps = {};
}

void BiquadPeakEQ::update()
{
    if (isCentreAtOrAboveHalfTheRate())
    {
        setPassThroughTarget();
        return;
    }

    // All of the design runs in float with the float library functions.
    const float A = std::pow (10.0f, (gain * 30.0f - 15.0f) / 40.0f);
    const float w0 = frequency * 6.2831855f / sampleRate;
    const float sn = std::sin (w0);
    const float cs = std::cos (w0);
    const float alpha = sn / (q + q);

    const float a0 = 1.0f + alpha / A;
    const float b0 = (1.0f + alpha * A) / a0;
    const float b1 = (cs * -2.0f) / a0;
    const float b2 = (1.0f - alpha * A) / a0;
    const float a1 = b1;
    const float a2 = (1.0f - alpha / A) / a0;

    setTarget (b0, b1, b2, a1, a2);
}

bool BiquadPeakEQ::isCentreAtOrAboveHalfTheRate() const
{
    // Written as "not below" so that a sample rate that is not a positive number counts too.
    return ! (frequency < 0.5f * sampleRate);
}

void BiquadPeakEQ::setPassThroughTarget()
{
    setTarget (1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void BiquadPeakEQ::setTarget (float b0, float b1, float b2, float a1, float a2)
{
    // Both poles strictly inside the unit circle (the stability triangle of a1 and a2). A centre
    // within about 0.01 % below half the rate can still round to a design that fails this; such
    // a band passes the signal unchanged like one at or above half the rate. Every design that
    // passes is used as it is.
    const double poleProduct = static_cast<double> (a2);
    const double poleSum = static_cast<double> (a1);

    if (! (std::abs (poleProduct) < 1.0 && std::abs (poleSum) < 1.0 + poleProduct))
    {
        b0 = 1.0f;
        b1 = b2 = a1 = a2 = 0.0f;
    }

    targetCoefficients.b0 = static_cast<double> (b0);
    targetCoefficients.b1 = static_cast<double> (b1);
    targetCoefficients.b2 = static_cast<double> (b2);
    targetCoefficients.a1 = static_cast<double> (a1);
    targetCoefficients.a2 = static_cast<double> (a2);

    BiquadCoefficients& current = run.current;

    if (firstUpdate)
    {
        current = targetCoefficients;
        firstUpdate = false;
    }

    run.counter = 0;

    const double stepScale = 1.0 / coefficientRampLengthAsDouble;
    run.steps.b0 = (targetCoefficients.b0 - current.b0) * stepScale;
    run.steps.b1 = (targetCoefficients.b1 - current.b1) * stepScale;
    run.steps.b2 = (targetCoefficients.b2 - current.b2) * stepScale;
    run.steps.a1 = (targetCoefficients.a1 - current.a1) * stepScale;
    run.steps.a2 = (targetCoefficients.a2 - current.a2) * stepScale;
}

void BiquadPeakEQ::advanceCoefficientRamp()
{
    if (run.counter < run.length)
    {
        ++run.counter;
        stepCoefficients (run.current, run.steps);
    }
}

void BiquadPeakEQ::process (double& left, double& right)
{
    advanceCoefficientRamp();
    PairedHistory pair = loadPairedHistory (run.history);
    const __m128d y = filterPair (_mm_set_pd (right, left), pairCoefficients (run.current), pair);
    storePairedHistory (pair, run.history);
    left = _mm_cvtsd_f64 (y);
    right = _mm_cvtsd_f64 (_mm_unpackhi_pd (y, y));
}

void BiquadPeakEQ::process (double& sample)
{
    advanceCoefficientRamp();
    SingleHistory single = loadSingleHistory (run.history);
    sample = filterSingle (sample, run.current, single);
    storeSingleHistory (single, run.history);
}

bool BiquadPeakEQ::isStateFinite() const
{
    const BiquadHistory& h = run.history;

    for (const double* delay : { h.x1, h.x2, h.y1, h.y2 })
        for (int channel = 0; channel < 2; ++channel)
            if (! std::isfinite (delay[channel]))
                return false;

    return true;
}
