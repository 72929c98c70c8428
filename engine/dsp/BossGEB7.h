#pragma once

#include "engine/dsp/SevenBandEqModel.h"

// The "Wide" voicing of the seven-band graphic equaliser.
class BossGEB7 : public SevenBandEqModel
{
public:
    BossGEB7();
};
