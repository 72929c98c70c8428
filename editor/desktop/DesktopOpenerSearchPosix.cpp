/*
 * Looks up each known opener program in the folders of a colon-separated search path and returns,
 * in the candidates' order, the full path of the first executable file found for each. The form
 * without arguments reads PATH, with a fixed default when PATH is unset.
 */
#include "editor/desktop/DesktopOpenerSearch.h"

#include <cstdlib>
#include <unistd.h>

namespace DesktopOpenerSearch
{
namespace
{
// Used when PATH is not set at all, as the shell does.
constexpr const char* defaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool isExecutableFile (const juce::File& file)
{
    return file.existsAsFile() && access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
}
}

const juce::StringArray& candidateNames()
{
    static const juce::StringArray names { "xdg-open", "x-www-browser", "firefox", "mozilla",
                                           "google-chrome", "chromium-browser", "opera", "konqueror" };
    return names;
}

juce::StringArray findOpeners (const juce::String& searchPath)
{
    const auto folders = juce::StringArray::fromTokens (searchPath, ":", {});
    juce::StringArray found;

    for (const auto& name : candidateNames())
    {
        for (const auto& folder : folders)
        {
            // Only absolute folders: a relative one would depend on the host's working folder.
            if (! folder.startsWithChar ('/'))
                continue;

            const auto program = juce::File (folder).getChildFile (name);

            if (isExecutableFile (program))
            {
                found.add (program.getFullPathName());
                // The first folder wins, as in a shell's lookup: with firefox in /opt/bin and
                // /usr/bin, in that order, only /opt/bin/firefox is listed.
                break;
            }
        }
    }

    return found;
}

juce::StringArray findOpeners()
{
    // A PATH that is set but empty yields no folders and so no openers; the default applies only
    // when PATH is missing.
    const char* path = std::getenv ("PATH");
    return findOpeners (path != nullptr ? juce::String::fromUTF8 (path) : juce::String (defaultSearchPath));
}
}
