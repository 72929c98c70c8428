#pragma once

#include "engine/dsp/DspBase.h"

// Layer between the root and the effect interface; it only names the object while it is built.
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() { name = "FxModuleBase"; }
};
