/*
 * Designs the high-shelf band's coefficients from gain, Q and centre frequency, then hands them to
 * the peaking band's setTarget, which checks stability and starts the coefficient ramp; filtering
 * is the peaking band's.
 */
#include "engine/dsp/BiquadHighShelfEQ.h"

#include <cmath>

BiquadHighShelfEQ::BiquadHighShelfEQ()
{
    name = "BiquadHighShelfEQ";
}

void BiquadHighShelfEQ::update()
{
    if (isCentreAtOrAboveHalfTheRate())
    {
        setPassThroughTarget();
        return;
    }

    // Same single-precision A, w0, sin and cos as the peaking band.
    const float A = std::pow (10.0f, (gain * 30.0f - 15.0f) / 40.0f);
    const float w0 = frequency * 6.2831855f / sampleRate;
    const float sn = std::sin (w0);
    const float cs = std::cos (w0);
    const float beta = (std::sqrt (A) / q) * sn;

    // Gain 0 to 1 maps to -15 to +15 dB; at 0.5, A = 1, each b equals its a and the shelf is flat.
    const float a0 = (A + 1.0f) - (A - 1.0f) * cs + beta;
    const float b0 = ((A - 1.0f) * cs + (A + 1.0f) + beta) * A / a0;
    const float b1 = ((A + 1.0f) * cs + (A - 1.0f)) * (A * -2.0f) / a0;
    const float b2 = ((A - 1.0f) * cs + (A + 1.0f) - beta) * A / a0;
    const float a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * cs) / a0;
    const float a2 = ((A + 1.0f) - (A - 1.0f) * cs - beta) / a0;

    setTarget (b0, b1, b2, a1, a2);
}
