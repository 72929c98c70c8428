/*
 * Gives SevenBandEqModel the bass voicing: centres doubling from 62.5 Hz to 4 kHz, their parameter
 * names and class name.
 */
#include "engine/dsp/BossGE7B.h"

namespace
{
const ModelVoicing bassVoicing {
    "BossGE7B",
    { 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f },
    { "FreqLevel62", "FreqLevel125", "FreqLevel250", "FreqLevel500",
      "FreqLevel1k", "FreqLevel2k", "FreqLevel4k" }
};
}

BossGE7B::BossGE7B() : SevenBandEqModel (bassVoicing) {}
