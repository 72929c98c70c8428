#include "engine/dsp/BiquadPeakEQ.h"

#include "engine/dsp/RampLength.h"

#include <cmath>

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
    coefficientRampLength = static_cast<int16_t> (rampLengthForSampleRate (newSampleRate));
    coefficientRampLengthAsDouble = static_cast<double> (coefficientRampLength);
}

void BiquadPeakEQ::clearState()
{
    for (int channel = 0; channel < 2; ++channel)
        for (int delay = 0; delay < 2; ++delay)
        {
            inputHistory[channel][delay] = 0.0;
            outputHistory[channel][delay] = 0.0;
        }
}

void BiquadPeakEQ::initialise()
{
    firstUpdate = true;
    coefficientRampCounter = 0;
    targetCoefficients = {};
    currentCoefficients = {};
    coefficientSteps = {};
}

void BiquadPeakEQ::update()
{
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

void BiquadPeakEQ::setTarget (float b0, float b1, float b2, float a1, float a2)
{
    targetCoefficients.b0 = static_cast<double> (b0);
    targetCoefficients.b1 = static_cast<double> (b1);
    targetCoefficients.b2 = static_cast<double> (b2);
    targetCoefficients.a1 = static_cast<double> (a1);
    targetCoefficients.a2 = static_cast<double> (a2);

    if (firstUpdate)
    {
        currentCoefficients = targetCoefficients;
        firstUpdate = false;
    }

    coefficientRampCounter = 0;

    const double stepScale = 1.0 / coefficientRampLengthAsDouble;
    coefficientSteps.b0 = (targetCoefficients.b0 - currentCoefficients.b0) * stepScale;
    coefficientSteps.b1 = (targetCoefficients.b1 - currentCoefficients.b1) * stepScale;
    coefficientSteps.b2 = (targetCoefficients.b2 - currentCoefficients.b2) * stepScale;
    coefficientSteps.a1 = (targetCoefficients.a1 - currentCoefficients.a1) * stepScale;
    coefficientSteps.a2 = (targetCoefficients.a2 - currentCoefficients.a2) * stepScale;
}

void BiquadPeakEQ::advanceCoefficientRamp()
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

double BiquadPeakEQ::filterSample (double x, int channel)
{
    double* xh = inputHistory[channel];
    double* yh = outputHistory[channel];
    const BiquadCoefficients& c = currentCoefficients;

    const double y = c.b0 * x + c.b1 * xh[0] + c.b2 * xh[1] - c.a1 * yh[0] - c.a2 * yh[1];

    xh[1] = xh[0];
    xh[0] = x;
    yh[1] = yh[0];
    yh[0] = y;
    return y;
}

void BiquadPeakEQ::process (double& left, double& right)
{
    advanceCoefficientRamp();
    left = filterSample (left, 0);
    right = filterSample (right, 1);
}

void BiquadPeakEQ::process (double& sample)
{
    advanceCoefficientRamp();
    sample = filterSample (sample, 0);
}

bool BiquadPeakEQ::isStateFinite() const
{
    for (int channel = 0; channel < 2; ++channel)
        for (int delay = 0; delay < 2; ++delay)
            if (! std::isfinite (inputHistory[channel][delay]) || ! std::isfinite (outputHistory[channel][delay]))
                return false;

    return true;
}
