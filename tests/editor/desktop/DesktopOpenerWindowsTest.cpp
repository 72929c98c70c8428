// The desktop opener on Windows: the shell call leaves the message thread free, and its outcome
// comes back on the message thread. The shell itself is given only targets that nothing can
// open, so that no program is started on the machine that runs the test.
#include "editor/desktop/DesktopOpenerWindows.h"
#include "editor/desktop/MovaraDesktopLauncher.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#if JUCE_WINDOWS
namespace
{
// Runs the message loop until the condition holds; false when it did not within the time.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

// A failure handler that notes on which thread, and how often, it ran.
struct Reported
{
    std::function<void()> handler()
    {
        return [this] {
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            ++calls;
        };
    }

    int calls = 0;
    bool onMessageThread = false;
};

class DesktopOpenerWindows : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE (pumpUntil ([] { return DesktopOpener::Windows::numPending() == 0; })) << "a launch never reported back";
        DesktopOpener::Windows::replaceShellForTesting (nullptr);
    }
};
} // namespace

TEST_F (DesktopOpenerWindows, AShellThatTakesItsTimeHoldsUpNothingAndItsOutcomeComesBackOnTheMessageThread)
{
    for (const bool opened : { false, true })
    {
        SCOPED_TRACE (opened);
        std::atomic<bool> release { false };
        std::atomic<bool> onOwnThread { false };
        juce::String seenTarget;

        DesktopOpener::Windows::replaceShellForTesting ([&] (const juce::String& target) {
            onOwnThread = ! juce::MessageManager::getInstance()->isThisTheMessageThread();
            seenTarget = target;

            // Bounded, so that a shell called on the message thread fails the test, not hangs it.
            for (const auto end = juce::Time::getMillisecondCounter() + 10000; ! release && juce::Time::getMillisecondCounter() < end;)
                std::this_thread::yield();

            return opened;
        });

        Reported reported;
        MovaraDesktopLauncher::openUrl (juce::URL ("https://movara.example/slow"), reported.handler());

        // The shell is still busy, and the call has returned.
        EXPECT_EQ (DesktopOpener::Windows::numPending(), 1);
        release = true;
        ASSERT_TRUE (pumpUntil ([] { return DesktopOpener::Windows::numPending() == 0; }));

        EXPECT_TRUE (onOwnThread.load());
        EXPECT_EQ (seenTarget, juce::String ("https://movara.example/slow"));
        EXPECT_EQ (reported.calls, opened ? 0 : 1);

        EXPECT_EQ (reported.onMessageThread, ! opened) << "a failure is reported on the message thread";
    }
}

TEST_F (DesktopOpenerWindows, WhatNothingCanOpenIsReported)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pondrel-opener-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());

    // A name the shell would read as a command line if it were given one.
    Reported missingFile;
    MovaraDesktopLauncher::openFile (folder.getChildFile ("Missing & del x.pdf"), missingFile.handler());

    Reported unknownScheme;
    MovaraDesktopLauncher::openUrl (juce::URL ("pondrel-no-such-scheme:page"), unknownScheme.handler());

    EXPECT_TRUE (pumpUntil ([&] { return missingFile.calls > 0 && unknownScheme.calls > 0; })) << "a file that is not there, an address of a kind nothing handles";
    EXPECT_TRUE (missingFile.onMessageThread);
    EXPECT_TRUE (unknownScheme.onMessageThread);

    folder.deleteRecursively();
}
#endif
