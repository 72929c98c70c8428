#pragma once

// The Windows API for the Windows forms of the platform code, without the min/max macros that
// would break std::min and std::max and without the rarely used parts of windows.h.
#if JUCE_WINDOWS

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#endif
