#include "engine/folders/PathSyntax.h"

#if JUCE_WINDOWS

namespace PathSyntax
{
namespace
{
bool isSeparator (juce::juce_wchar c)
{
    return c == '\\' || c == '/';
}

bool isDriveLetter (juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}

// Windows itself takes "/" as well as "\", and neither can be part of a name.
const juce::String& separators()
{
    static const juce::String both ("\\/");
    return both;
}

int rootLength (const juce::String& path)
{
    // Read character by character, never past the end: indexing UTF-8 text from its start each
    // time would take time quadratic in a long path.
    auto p = path.getCharPointer();
    const auto first = *p;

    if (first == 0)
        return 0;

    const auto second = *++p;

    if (isDriveLetter (first) && second == ':')
        return isSeparator (p[1]) ? 3 : 2; // "C:" alone is read as the drive's root too

    if (! isSeparator (first))
        return 0;

    if (! isSeparator (second))
        return 1; // the current drive's root

    // "\\server\share": the share belongs to the root, as a drive letter does.
    ++p;
    int length = 2;

    for (int separatorsLeft = 2; ! p.isEmpty(); ++length)
        if (isSeparator (p.getAndAdvance()) && --separatorsLeft == 0)
            break;

    return length;
}
}

#endif
