#include "XdoTool.h"

#include "support/MessagePumping.h"

namespace XdoTool
{
namespace
{
const char* const program = "/usr/bin/xdotool";

juce::String seconds (int milliseconds)
{
    return juce::String (milliseconds / 1000.0, 3);
}
} // namespace

bool isAvailable()
{
    return juce::File (program).existsAsFile();
}

Script& Script::click (juce::Point<int> screenPosition, int holdMs)
{
    moveTo (screenPosition);
    wait (50);
    arguments.addArray ({ "mousedown", "1" });
    wait (holdMs);
    arguments.addArray ({ "mouseup", "1" });
    return *this;
}

Script& Script::moveTo (juce::Point<int> screenPosition)
{
    arguments.addArray ({ "mousemove", juce::String (screenPosition.x), juce::String (screenPosition.y) });
    return *this;
}

Script& Script::type (const juce::String& text)
{
    arguments.addArray ({ "type", "--delay", "40", text });
    return *this;
}

Script& Script::wait (int milliseconds)
{
    arguments.addArray ({ "sleep", seconds (milliseconds) });
    return *this;
}

bool Script::run (int timeoutMs) const
{
    juce::StringArray command (program);
    command.addArray (arguments);

    juce::ChildProcess process;

    if (! process.start (command, 0))
        return false;

    const bool finished = MessagePumping::pumpUntil ([&] { return ! process.isRunning(); }, timeoutMs);

    if (! finished)
        process.kill();

    return finished && process.getExitCode() == 0;
}
} // namespace XdoTool
