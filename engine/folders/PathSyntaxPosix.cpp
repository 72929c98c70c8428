#include "engine/folders/PathSyntax.h"

namespace PathSyntax
{
const juce::String& separators()
{
    static const juce::String slash ("/");
    return slash;
}

// "~" is not a root here: it is a legal first character of a file name, and only JUCE's own
// path parsing reads it as a home folder.
int rootLength (const juce::String& path)
{
    return path.startsWithChar ('/') ? 1 : 0;
}
}
