/*
 * Gives SevenBandEqModel the wide voicing: seven unevenly spaced centres from 50 Hz to 10 kHz,
 * parameter names and class name.
 */
#include "engine/dsp/BossGEB7.h"

namespace
{
const ModelVoicing wideVoicing {
    "BossGEB7",
    { 50.0f, 120.0f, 400.0f, 500.0f, 800.0f, 4500.0f, 10000.0f },
    { "FreqLevel50", "FreqLevel120", "FreqLevel400", "FreqLevel500",
      "FreqLevel800", "FreqLevel4.5k", "FreqLevel10k" }
};
}

BossGEB7::BossGEB7() : SevenBandEqModel (wideVoicing) {}
