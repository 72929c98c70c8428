#pragma once

#include "engine/dsp/SevenBandEqModel.h"

// The "Bass" voicing of the seven-band graphic equaliser.
class BossGE7B : public SevenBandEqModel
{
public:
    BossGE7B();
};
