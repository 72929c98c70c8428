#pragma once

#include "engine/dsp/SevenBandEqModel.h"

// The "Guitar" voicing of the seven-band graphic equaliser.
class BossGE7 : public SevenBandEqModel
{
public:
    BossGE7();
};
