/*
 * Gives SevenBandEqModel the guitar voicing: centres doubling from 100 Hz to 6.4 kHz, their
 * parameter names and class name.
 */
#include "engine/dsp/BossGE7.h"

namespace
{
const ModelVoicing guitarVoicing {
    "BossGE7",
    { 100.0f, 200.0f, 400.0f, 800.0f, 1600.0f, 3200.0f, 6400.0f },
    { "FreqLevel100", "FreqLevel200", "FreqLevel400", "FreqLevel800",
      "FreqLevel1.6k", "FreqLevel3.2k", "FreqLevel6.4k" }
};
}

BossGE7::BossGE7() : SevenBandEqModel (guitarVoicing) {}
