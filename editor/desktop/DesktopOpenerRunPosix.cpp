#include "editor/desktop/DesktopOpenerRun.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace DesktopOpenerRun
{
namespace
{
// Arguments: $1 the target, then the openers. Every opener is tried until one succeeds, as
// JUCE's own launcher chains them with "||"; the outcome goes to descriptor 3 as "y" or "n".
// The openers do not get descriptor 3: a viewer they leave running must not hold the pipe.
constexpr const char* backgroundScript = "{\n"
                                         "  target=$1\n"
                                         "  shift\n"
                                         "  for opener in \"$@\"; do\n"
                                         "    \"$opener\" \"$target\" 3>&- && { echo y >&3; exit 0; }\n"
                                         "  done\n"
                                         "  echo n >&3\n"
                                         "} &\n";

constexpr int outcomeDescriptor = 3;

// Watches the pipes of the launches still running. Deleted when JUCE shuts down, which closes
// the pipes: the background shells then write into nothing and end all the same.
class PendingLaunches : private juce::Timer,
                        private juce::DeletedAtShutdown
{
public:
    ~PendingLaunches() override
    {
        stopTimer();

        for (auto& launch : launches_)
            close (launch.pipe);

        clearSingletonInstance();
    }

    void add (int pipe, std::function<void()> whenAllFailed)
    {
        launches_.push_back ({ pipe, std::move (whenAllFailed) });

        if (! isTimerRunning())
            startTimer (pollIntervalMs);
    }

    int size() const { return (int) launches_.size(); }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (PendingLaunches)

private:
    struct Launch
    {
        int pipe;
        std::function<void()> whenAllFailed;
    };

    static constexpr int pollIntervalMs = 100;

    void timerCallback() override
    {
        std::vector<std::function<void()>> failures;

        for (auto it = launches_.begin(); it != launches_.end();)
        {
            char outcome = 0;
            const auto bytesRead = read (it->pipe, &outcome, 1);

            if (bytesRead < 0 && (errno == EAGAIN || errno == EINTR))
            {
                ++it;
                continue;
            }

            // "n": every opener failed. An end without an outcome (the shell was killed) tells
            // nothing, and is not reported.
            if (bytesRead == 1 && outcome == 'n' && it->whenAllFailed != nullptr)
                failures.push_back (std::move (it->whenAllFailed));

            close (it->pipe);
            it = launches_.erase (it);
        }

        if (launches_.empty())
            stopTimer();

        // Last, as a handler may show a dialog or start another launch.
        for (auto& failure : failures)
            failure();
    }

    std::vector<Launch> launches_;
};

JUCE_IMPLEMENT_SINGLETON (PendingLaunches)

struct SpawnSettings
{
    SpawnSettings()
    {
        posix_spawn_file_actions_init (&actions);
        posix_spawnattr_init (&attributes);
    }

    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Starts the short-lived shell and waits for it: it only starts the background shell and ends.
bool runLauncherShell (const juce::StringArray& openers, const juce::String& target, int outcomeWriteEnd)
{
    SpawnSettings settings;

    // The launcher and everything it starts inherit standard input, output and error, pointed at
    // /dev/null, and the outcome pipe, which the background shell keeps from the openers. Every
    // other descriptor of the host (audio devices, sockets, the write ends of its pipes) is closed:
    // a viewer left running for hours must not hold them. The pipe is moved first, so that opening
    // /dev/null cannot replace it when the host runs with a standard descriptor closed.
    if (posix_spawn_file_actions_adddup2 (&settings.actions, outcomeWriteEnd, outcomeDescriptor) != 0
        || posix_spawn_file_actions_addopen (&settings.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0
        || posix_spawn_file_actions_addopen (&settings.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) != 0
        || posix_spawn_file_actions_adddup2 (&settings.actions, STDOUT_FILENO, STDERR_FILENO) != 0
        || posix_spawn_file_actions_addclosefrom_np (&settings.actions, outcomeDescriptor + 1) != 0)
        return false;

    // The openers start in a session of their own, as JUCE's launcher starts them, with no
    // signal blocked and the signals a host commonly ignores or catches back at their defaults
    // (the shell needs SIGCHLD to wait for each opener).
    sigset_t noSignals, defaults;
    sigemptyset (&noSignals);
    sigemptyset (&defaults);

    for (int signalNumber : { SIGCHLD, SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        sigaddset (&defaults, signalNumber);

    posix_spawnattr_setsigmask (&settings.attributes, &noSignals);
    posix_spawnattr_setsigdefault (&settings.attributes, &defaults);
    posix_spawnattr_setflags (&settings.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    juce::StringArray arguments { "/bin/sh", "-c", backgroundScript, "sh", target };
    arguments.addArray (openers);

    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.toRawUTF8()));
    argv.push_back (nullptr);

    pid_t shell = 0;

    if (posix_spawn (&shell, "/bin/sh", &settings.actions, &settings.attributes, argv.data(), environ) != 0)
        return false;

    int status = 0;

    while (waitpid (shell, &status, 0) < 0)
        if (errno != EINTR)
            return errno == ECHILD; // reaped already: the host lets the system reap its children

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
}

bool start (const juce::StringArray& openers, const juce::String& target, std::function<void()> whenAllFailed)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (openers.isEmpty())
        return false;

    int ends[2];

    if (pipe2 (ends, O_CLOEXEC) != 0)
        return false;

    const int readEnd = ends[0];
    int writeEnd = ends[1];

    // Duplicating a descriptor onto itself would keep its close-on-exec flag.
    if (writeEnd == outcomeDescriptor)
    {
        writeEnd = fcntl (ends[1], F_DUPFD_CLOEXEC, outcomeDescriptor + 1);
        close (ends[1]);
    }

    const bool started = writeEnd >= 0 && runLauncherShell (openers, target, writeEnd);

    if (writeEnd >= 0)
        close (writeEnd);

    if (! started || fcntl (readEnd, F_SETFL, O_NONBLOCK) != 0)
    {
        close (readEnd);
        return false;
    }

    PendingLaunches::getInstance()->add (readEnd, std::move (whenAllFailed));
    return true;
}

int numPending()
{
    auto* pending = PendingLaunches::getInstanceWithoutCreating();
    return pending != nullptr ? pending->size() : 0;
}
}
