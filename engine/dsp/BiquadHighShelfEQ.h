#pragma once

#include "engine/dsp/BiquadPeakEQ.h"

// High-shelf band (cookbook high shelf in its Q form); filters exactly like the peaking band.
class BiquadHighShelfEQ : public BiquadPeakEQ
{
public:
    BiquadHighShelfEQ();

    void update() override;
};
