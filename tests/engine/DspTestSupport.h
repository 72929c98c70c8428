#pragma once

#include "engine/ParameterIndices.h"
#include "engine/dsp/BossGE7.h"
#include "engine/dsp/BossGE7B.h"
#include "engine/dsp/BossGEB7.h"

#include <memory>

// The model of a voicing, by its index as the type parameter counts: 0 Guitar, 1 Bass, 2 Wide.
inline std::unique_ptr<SevenBandEqModel> makeModel (int voicing)
{
    if (voicing == 0)
        return std::make_unique<BossGE7>();
    if (voicing == 1)
        return std::make_unique<BossGE7B>();
    return std::make_unique<BossGEB7>();
}
