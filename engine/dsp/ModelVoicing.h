#pragma once

// What distinguishes one modelled equaliser from another: its band frequencies, the names of its
// band parameters and its class name.
struct ModelVoicing
{
    const char* className;
    float bandFrequencies[7];
    const char* bandParameterNames[7];
};
