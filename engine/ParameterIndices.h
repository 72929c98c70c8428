#pragma once

// Where each parameter sits. The processor's parameters come in the order the host, the
// programs and the patch XML see them; each model has its own, shorter list without the type
// switch, which the processor handles itself.
namespace ParameterIndex
{
constexpr int onBypass = 0;
constexpr int equalizerType = 1;
constexpr int freqLevel1 = 2;
constexpr int freqLevel2 = 3;
constexpr int freqLevel3 = 4;
constexpr int freqLevel4 = 5;
constexpr int freqLevel5 = 6;
constexpr int freqLevel6 = 7;
constexpr int freqLevel7 = 8;
constexpr int level = 9;
constexpr int count = 10;

// The band and level parameters, freqLevel1 to level, are the ones the models take over.
constexpr int numBandsAndLevel = level - freqLevel1 + 1;
constexpr bool isBandOrLevel (int index) noexcept { return index >= freqLevel1 && index <= level; }
} // namespace ParameterIndex

namespace ModelParameterIndex
{
constexpr int onBypass = 0;
constexpr int freqLevel1 = 1;
constexpr int freqLevel2 = 2;
constexpr int freqLevel3 = 3;
constexpr int freqLevel4 = 4;
constexpr int freqLevel5 = 5;
constexpr int freqLevel6 = 6;
constexpr int freqLevel7 = 7;
constexpr int level = 8;
} // namespace ModelParameterIndex

// The model parameter that a band or level parameter drives. The models' own on/off switch has
// no processor parameter behind it (the processor ramps on and off itself), so only band and
// level indices map.
constexpr int toModelParameterIndex (int parameterIndex) noexcept
{
    return parameterIndex - (ParameterIndex::freqLevel1 - ModelParameterIndex::freqLevel1);
}

static_assert (toModelParameterIndex (ParameterIndex::level) == ModelParameterIndex::level,
               "the bands and the level keep their order in the models");
