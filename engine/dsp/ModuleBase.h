#pragma once

#include "engine/dsp/DspBase.h"

// A filter block that works one sample (or one stereo pair) at a time, in place, in double.
class ModuleBase : public DspBase
{
public:
    virtual void process (double& left, double& right) = 0;
    virtual void process (double& sample) = 0;
};
