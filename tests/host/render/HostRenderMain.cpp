// Renders the settings table through a built bundle, for comparison with another build's files:
//   host_render render  <bundle> <folder>                 outputs and states of every case
//   host_render restore <bundle> <state folder> <folder>  outputs after restoring each state
// Exits with 0 on success; says what failed otherwise.
#include "RenderTable.h"
#include "support/ArgumentFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
int usage()
{
    std::cerr << "usage: host_render render <bundle> <folder>\n"
                 "       host_render restore <bundle> <state folder> <folder>\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String command (argc > 1 ? argv[1] : "");

    juce::String error;
    if (command == "render" && argc == 4)
        error = RenderTable::renderAll (argumentFile (argv[2]), argumentFile (argv[3]));
    else if (command == "restore" && argc == 5)
        error = RenderTable::restoreAll (argumentFile (argv[2]), argumentFile (argv[3]), argumentFile (argv[4]));
    else
        return usage();

    if (error.isNotEmpty())
    {
        std::cerr << "host_render: " << error << "\n";
        return 1;
    }

    return 0;
}
