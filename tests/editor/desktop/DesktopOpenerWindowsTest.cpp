// The desktop launcher on Windows, through the shell itself: only targets that nothing can open,
// so that no program is started on the machine that runs the test.
#include "editor/desktop/MovaraDesktopLauncher.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
TEST (DesktopOpenerWindows, WhatNothingCanOpenIsReportedAtOnce)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pondrel-opener-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());

    // A name the shell would read as a command line if it were given one.
    const auto missing = folder.getChildFile ("Missing & del x.pdf");

    bool failed = false;
    MovaraDesktopLauncher::openFile (missing, [&failed] { failed = true; });
    EXPECT_TRUE (failed) << "a file that is not there";

    failed = false;
    MovaraDesktopLauncher::openUrl (juce::URL ("pondrel-no-such-scheme:page"), [&failed] { failed = true; });
    EXPECT_TRUE (failed) << "an address of a kind nothing handles";

    folder.deleteRecursively();
}
#endif
