#pragma once

// Root of the signal-processing class tree: every DSP object has a sample rate, a static
// class name and the same small life cycle (reset = clearState then initialise, update).
class DspBase
{
public:
    DspBase() = default;
    virtual ~DspBase() = default;

    DspBase (const DspBase&) = delete;
    DspBase& operator= (const DspBase&) = delete;

    virtual void setSampleRate (float newSampleRate);
    virtual float getSampleRate();
    virtual const char* getName();
    virtual void reset();
    virtual void clearState();
    virtual void flush();
    virtual void initialise();
    virtual void update();

protected:
    float sampleRate = 44100.0f;
    // Static string naming the most derived class built so far; not owned.
    const char* name = nullptr;
};
