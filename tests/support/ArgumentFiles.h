#pragma once

#include <juce_core/juce_core.h>

// A file named on a test program's command line. Relative paths are taken from the working
// folder, as a shell user means them. Under Wine, which shows the Linux file system as drive Z:,
// the harness still passes Linux paths.
inline juce::File argumentFile (const char* argument)
{
    auto path = juce::String (juce::CharPointer_UTF8 (argument));
#if JUCE_WINDOWS
    if (path.startsWithChar ('/'))
        path = "Z:" + path;
#endif
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
