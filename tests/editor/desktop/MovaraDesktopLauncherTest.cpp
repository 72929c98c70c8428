// The desktop launcher itself, not replaced: stand-in openers (small shell scripts) in a folder
// of the test's own, which PATH is pointed at, so nothing real is opened on this machine.
// POSIX only: Windows hands targets to its shell (DesktopOpenerWindowsTest).
#ifndef _WIN32

#include "editor/desktop/MovaraDesktopLauncher.h"
#include "editor/desktop/DesktopOpenerRun.h"
#include "editor/desktop/DesktopOpenerSearch.h"
#include "support/LauncherTestSupport.h"
#include "support/MessagePumping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{
using LauncherTestSupport::zombieChildren;

class DesktopLauncher : public ::testing::Test
{
protected:
    DesktopLauncher()
    {
        bin.createDirectory();

        if (const char* path = std::getenv ("PATH"))
            previousPath = path;

        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }

    ~DesktopLauncher() override
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        MessagePumping::pumpUntil ([] { return DesktopOpenerRun::numPending() == 0; }, 5000);
        folder.deleteRecursively();
    }

    // An opener that notes what it was given (one line each) and ends with `exitCode`.
    juce::File addOpener (const juce::String& name, int exitCode, const juce::String& before = {})
    {
        const auto script = bin.getChildFile (name);
        LauncherTestSupport::writeStandInOpener (script, log, exitCode, before);
        return script;
    }

    juce::StringArray opened() { return juce::StringArray::fromLines (log.loadFileAsString().trimEnd()); }

    // Opens `target` and waits until the launch has an outcome; true when it reported failure.
    bool openAndWait (const juce::File& target)
    {
        bool failed = false;
        MovaraDesktopLauncher::openFile (target, [&failed] { failed = true; });
        EXPECT_TRUE (MessagePumping::pumpUntil ([&failed] { return failed || DesktopOpenerRun::numPending() == 0; }, 5000));
        return failed;
    }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pondrel-launcher-" + juce::Uuid().toString()) };
    const juce::File bin { folder.getChildFile ("bin") };
    const juce::File log { folder.getChildFile ("opened.txt") };
    juce::String previousPath;
};
} // namespace

TEST_F (DesktopLauncher, WithNoOpenerOnThePathTheFailureIsReportedAtOnce)
{
    bool failed = false;
    MovaraDesktopLauncher::openFile (folder, [&failed] { failed = true; });
    EXPECT_TRUE (failed);
    EXPECT_EQ (DesktopOpenerRun::numPending(), 0) << "nothing was started";

    failed = false;
    MovaraDesktopLauncher::openUrl (juce::URL ("https://www.movara.example/x"), [&failed] { failed = true; });
    EXPECT_TRUE (failed);
}

TEST_F (DesktopLauncher, AnOpenerThatGivesUpIsReportedAndLeavesNoProcessBehind)
{
    struct Case
    {
        int exitCode;
        bool reported;
    };

    // xdg-open: 3 "a required tool could not be found", 4 "the action failed".
    for (const auto& c : { Case { 3, true }, Case { 4, true }, Case { 0, false } })
    {
        addOpener ("xdg-open", c.exitCode);
        log.deleteFile();

        EXPECT_EQ (openAndWait (folder), c.reported) << "exit " << c.exitCode;
        EXPECT_EQ (opened(), juce::StringArray (folder.getFullPathName()));
        EXPECT_EQ (DesktopOpenerRun::numPending(), 0);
        EXPECT_EQ (zombieChildren(), 0) << "exit " << c.exitCode;
    }
}

TEST_F (DesktopLauncher, OpenersAreTriedInTurnUntilOneSucceeds)
{
    addOpener ("xdg-open", 3);
    addOpener ("firefox", 0);

    EXPECT_FALSE (openAndWait (folder));
    EXPECT_EQ (opened(), juce::StringArray (folder.getFullPathName(), folder.getFullPathName()));
}

TEST_F (DesktopLauncher, TheTargetReachesTheOpenerAsOneArgumentNeverAsShellCode)
{
    addOpener ("xdg-open", 0);
    const auto marker = folder.getChildFile ("ran");
    const auto tricky = folder.getChildFile ("a \"b\" 'c' $(touch " + marker.getFullPathName() + ") `touch " + marker.getFullPathName() + "`; d");

    EXPECT_FALSE (openAndWait (tricky));
    EXPECT_EQ (opened(), juce::StringArray (tricky.getFullPathName()));
    EXPECT_FALSE (marker.exists());

    log.deleteFile();
    bool failed = false;
    const juce::URL page ("https://www.movara.example/shop?a=1&b=$(touch%20" + marker.getFullPathName() + ")");
    MovaraDesktopLauncher::openUrl (page, [&failed] { failed = true; });
    ASSERT_TRUE (MessagePumping::pumpUntil ([] { return DesktopOpenerRun::numPending() == 0; }, 5000));
    EXPECT_FALSE (failed);
    EXPECT_EQ (opened(), juce::StringArray (page.toString (true)));
    EXPECT_FALSE (marker.exists());
}

TEST_F (DesktopLauncher, AViewerThatStaysOpenDoesNotHoldUpTheMessageThread)
{
    // Like xdg-open running a viewer in the foreground and giving up when it is closed: the
    // viewer stays open until the test closes it (or 20 s have passed, so that a launcher that
    // waits for it still comes back), and writes its log line only then. PATH holds the stand-in
    // openers alone: the script names its programs in full or uses the shell's own.
    const auto closeViewer = folder.getChildFile ("close-viewer");
    addOpener ("xdg-open", 4,
               "i=0; while [ $i -lt 1000 ] && [ ! -e '" + closeViewer.getFullPathName() + "' ]; do /bin/sleep 0.02; i=$((i + 1)); done");

    bool failed = false;
    MovaraDesktopLauncher::openFile (folder, [&failed] { failed = true; });
    EXPECT_TRUE (log.loadFileAsString().isEmpty()) << "the launcher came back only once the viewer had closed";
    EXPECT_FALSE (failed);

    ASSERT_TRUE (closeViewer.create());
    EXPECT_TRUE (MessagePumping::pumpUntil ([&failed] { return failed; }, 30000));
    EXPECT_EQ (opened(), juce::StringArray (folder.getFullPathName()));
    EXPECT_EQ (zombieChildren(), 0);
}

TEST_F (DesktopLauncher, TheOpenerInheritsOnlyTheStandardDescriptorsPointedAtNothing)
{
    // What a host holds open without close-on-exec: a file (an audio device, say) and both ends of
    // a pipe.
    const auto heldFile = folder.getChildFile ("device");
    ASSERT_TRUE (heldFile.replaceWithText ("x"));
    const int fileDescriptor = ::open (heldFile.getFullPathName().toRawUTF8(), O_RDONLY);
    int pipeEnds[2];
    ASSERT_GE (fileDescriptor, 0);
    ASSERT_EQ (::pipe (pipeEnds), 0);

    char link[256] = {};
    ASSERT_GT (::readlink (("/proc/self/fd/" + juce::String (pipeEnds[0])).toRawUTF8(), link, sizeof (link) - 1), 0);
    const juce::String pipeName (link); // "pipe:[inode]", both ends alike

    // Each of the opener's descriptors as "number target", one a line.
    const auto listing = folder.getChildFile ("descriptors.txt");
    addOpener ("xdg-open", 0, "for f in /proc/$$/fd/*; do printf '%s %s\\n' \"${f##*/}\" \"$(/bin/readlink \"$f\")\" >&9; done 9> '" + listing.getFullPathName() + "'");

    EXPECT_FALSE (openAndWait (folder));
    ::close (fileDescriptor);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);

    const auto lines = juce::StringArray::fromLines (listing.loadFileAsString().trimEnd());
    ASSERT_FALSE (lines.isEmpty()) << "the opener ran";

    for (const auto& line : lines)
    {
        const auto number = line.upToFirstOccurrenceOf (" ", false, false).getIntValue();
        const auto target = line.fromFirstOccurrenceOf (" ", false, false);

        EXPECT_NE (target, heldFile.getFullPathName()) << line;
        EXPECT_FALSE (target.contains (pipeName)) << line;

        if (number <= 2)
        {
            EXPECT_EQ (target, juce::String ("/dev/null")) << line;
        }
    }
}

TEST (DesktopOpenerSearch, FindsTheCandidatesInTheirOrderInAbsoluteFoldersOnly)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pondrel-openers-" + juce::Uuid().toString());
    const auto first = base.getChildFile ("first"), second = base.getChildFile ("second");
    first.createDirectory();
    second.createDirectory();

    auto make = [] (const juce::File& file, bool executable) {
        file.replaceWithText ("#!/bin/sh\n", false, false, "\n");
        file.setExecutePermission (executable);
    };

    make (second.getChildFile ("firefox"), true);
    make (second.getChildFile ("xdg-open"), true);
    make (first.getChildFile ("xdg-open"), false);   // not executable: passed over
    make (first.getChildFile ("some-viewer"), true); // not a candidate

    const auto path = first.getFullPathName() + "::relative:" + second.getFullPathName();
    EXPECT_EQ (DesktopOpenerSearch::findOpeners (path),
               juce::StringArray (second.getChildFile ("xdg-open").getFullPathName(), second.getChildFile ("firefox").getFullPathName()));

    make (first.getChildFile ("xdg-open"), true);
    EXPECT_EQ (DesktopOpenerSearch::findOpeners (path)[0], first.getChildFile ("xdg-open").getFullPathName()) << "the first folder wins";
    base.deleteRecursively();
}

#endif
